#pragma once
// What the port's threads post to the component's hidden receiver. The numbers are those of
// the window messages the component's threads have always posted; each message carries a
// count and a value, and a received chunk its heap block and its credit (ChunkCredit.h),
// owned by the event: the block is freed and the credit given back with the event, after it
// was delivered or when it is discarded undelivered.
#include "comm/ChunkCredit.h"

#include <QEvent>
#include <QObject>
#include <cstdint>
#include <memory>

namespace comm {

enum class CommMessage : int {
    ReceiveData = 1025,
    ReceiveError = 1026,
    RequestHangup = 1027,
    ModemStateChange = 1028,
    SendDataEmpty = 1029,
};

class CommMessageEvent final : public QEvent {
public:
    CommMessageEvent(CommMessage message, std::uint32_t count, std::uint32_t value,
                     std::unique_ptr<char[]> block = nullptr, ChunkCreditToken credit = {});

    static QEvent::Type eventType();

    CommMessage message() const { return m_message; }
    std::uint32_t count() const { return m_count; }
    std::uint32_t value() const { return m_value; }
    const char* block() const { return m_block.get(); }

private:
    CommMessage m_message;
    std::uint32_t m_count;
    std::uint32_t m_value;
    std::unique_ptr<char[]> m_block;
    ChunkCreditToken m_credit;
};

// The receiver calls this before it touches a posted message (see CommMessages.cpp).
void AcquirePostedMessages() noexcept;

// Posts from any thread; events reach the receiver on its own thread in posting order.
// False when the message could not be posted (no memory); the credit is given back then.
bool PostCommMessage(QObject* receiver, CommMessage message, std::uint32_t count = 0, std::uint32_t value = 0,
                     std::unique_ptr<char[]> block = nullptr, ChunkCreditToken credit = {}) noexcept;

} // namespace comm
