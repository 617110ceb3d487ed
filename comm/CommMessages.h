#pragma once
// What the port's threads hand to the thread that created the component. The numbers are
// those of the window messages the component's threads have always posted; each message
// carries a count and a value, and a received chunk its heap block and its credit
// (ChunkCredit.h): the block is freed and the credit given back once the message has been
// dispatched, or when it is dropped undelivered.
//
// Messages queue in a mailbox in posting order. The receiving thread is woken by one posted
// event for any number of queued messages, and while chunks stream in it looks on its own
// every kPollIntervalMs instead of being woken for each: at 1000 chunks a second that is a
// fifth of the wake-ups of both threads, and a chunk of the stream waits at most that long.
// A message after a quiet spell wakes the receiver at once.
#include "comm/ChunkCredit.h"

#include <QObject>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace comm {

enum class CommMessage : int {
    ReceiveData = 1025,
    ReceiveError = 1026,
    RequestHangup = 1027,
    ModemStateChange = 1028,
    SendDataEmpty = 1029,
    WriteStalled = 1030, // value 1: a write has stalled; 0: it moves again
    // Beyond the Windows program's five: all four modem lines when any changed (the value:
    // MS_ bits), and the end of a break (the value: 1 when it was sent).
    ModemLinesChange = 1040,
    BreakSent = 1041,
    Connected = 1042, // a network port reached its server
};

struct PostedMessage {
    CommMessage message = CommMessage::ReceiveData;
    std::uint32_t count = 0;
    std::uint32_t value = 0;
    std::unique_ptr<char[]> block;
    ChunkCreditToken credit;
};
// A queued chunk is charged kChunkOverheadBytes for its message and its block's bookkeeping.
static_assert(sizeof(PostedMessage) + 32 <= kChunkOverheadBytes);

// While messages keep coming, the receiver looks this often rather than being woken for each.
inline constexpr int kPollIntervalMs = 5;
// Messages keep coming while a turn finds the last delivery less than this ago. Twice the
// poll, and as long as the default frame interval: a device that answers each request it is
// sent is not taken for a stream, and its replies are delivered at once.
inline constexpr std::chrono::milliseconds kStreamGap{2 * kPollIntervalMs};
// At most this many messages are dispatched before the receiving thread's event loop gets a
// turn: a flood never holds a click or a repaint for longer than that many handler calls.
inline constexpr int kMessagesPerTurn = 32;

// The queue between the port's threads and the receiving thread. Thread-safe.
class MessageMailbox {
public:
    using Clock = std::chrono::steady_clock;

    // `wake` is called on the posting thread, outside the lock, when the receiver must be
    // woken; false when it could not be (no memory).
    explicit MessageMailbox(std::function<bool()> wake) : m_wake(std::move(wake)) {}

    // Any thread. False when there was no memory for the message (its credit is given back
    // then) or for waking the receiver (the message waits for the next wake-up).
    bool post(CommMessage message, std::uint32_t count = 0, std::uint32_t value = 0,
              std::unique_ptr<char[]> block = nullptr, ChunkCreditToken credit = {}) noexcept;

    // Receiving thread: a wake-up (or a poll) is being handled; messages posted until the
    // turn ends wake the receiver only once a turn's share waits.
    void beginTurn() noexcept;
    std::optional<PostedMessage> take() noexcept;
    enum class Next { Idle, Woken, Poll };
    // Receiving thread, after a turn that dispatched `delivered` messages: Woken when messages
    // wait and a wake-up is on its way; Poll while messages stream in (a turn soon after a
    // delivery), when the receiver should look again after kPollIntervalMs (meanwhile
    // posting wakes it only once a turn's share waits); Idle when it may sleep until woken.
    Next endTurn(int delivered, Clock::time_point now) noexcept;

private:
    std::function<bool()> m_wake;
    std::mutex m_mutex;
    std::deque<PostedMessage> m_messages;
    bool m_wakePending = false;                      // a wake-up is on its way to the receiver
    bool m_polling = false;                          // the receiver will look by itself
    bool m_inTurn = false;                           // the receiver is taking messages
    std::optional<Clock::time_point> m_lastDelivery; // the end of the last turn that delivered
};

// Lives on the thread that created the component and dispatches the mailbox's messages
// there, in posting order.
class MessageReceiver final : public QObject {
public:
    explicit MessageReceiver(std::function<void(const PostedMessage&)> dispatch);
    ~MessageReceiver() override;

    MessageMailbox& mailbox() noexcept { return m_mailbox; }

    bool event(QEvent* event) override;

private:
    void deliver();

    std::function<void(const PostedMessage&)> m_dispatch;
    MessageMailbox m_mailbox;
    QTimer m_poll;
};

} // namespace comm
