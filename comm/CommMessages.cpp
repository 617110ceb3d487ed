#include "comm/CommMessages.h"

#include <QCoreApplication>
#include <atomic>
#include <new>

namespace comm {

namespace {

// Qt's event queue hands an event to the receiving thread under its own lock, which a race
// detector cannot see into (Qt is built without instrumentation). Publishing every message
// through this counter as well (a release by the poster, an acquire by the receiver) makes
// the handover of the event and its data block explicit, for one atomic operation each.
std::atomic<unsigned> g_postedMessages{0};

} // namespace

void AcquirePostedMessages() noexcept { (void)g_postedMessages.load(std::memory_order_acquire); }

CommMessageEvent::CommMessageEvent(CommMessage message, std::uint32_t count, std::uint32_t value,
                                   std::unique_ptr<char[]> block, ChunkCreditToken credit)
    : QEvent(eventType()), m_message(message), m_count(count), m_value(value), m_block(std::move(block)),
      m_credit(std::move(credit)) {}

QEvent::Type CommMessageEvent::eventType() {
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

bool PostCommMessage(QObject* receiver, CommMessage message, std::uint32_t count, std::uint32_t value,
                     std::unique_ptr<char[]> block, ChunkCreditToken credit) noexcept {
    try {
        auto event = std::make_unique<CommMessageEvent>(message, count, value, std::move(block), std::move(credit));
        g_postedMessages.fetch_add(1, std::memory_order_release);
        // postEvent takes ownership; events to one receiver keep their posting order.
        QCoreApplication::postEvent(receiver, event.release());
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

} // namespace comm
