#include "comm/CommMessages.h"

#include <QCoreApplication>
#include <QEvent>
#include <atomic>
#include <new>

namespace comm {

namespace {

QEvent::Type WakeEventType() {
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

// Qt's event queue hands an event to the receiving thread under its own lock, which a race
// detector cannot see into (Qt is built without instrumentation). Publishing every wake-up
// through this counter as well (a release by the poster, an acquire by the receiver) makes
// the handover of the event explicit, for one atomic operation each.
std::atomic<unsigned> g_postedWakeUps{0};

} // namespace

// ---- mailbox ----

bool MessageMailbox::post(CommMessage message, std::uint32_t count, std::uint32_t value,
                          std::unique_ptr<char[]> block, ChunkCreditToken credit) noexcept {
    bool wake = false;
    try {
        const std::lock_guard lock(m_mutex);
        m_messages.push_back(PostedMessage{message, count, value, std::move(block), std::move(credit)});
        // A turn under way, or a poll to come, finds the message without a wake-up; but once
        // a turn's share waits the receiver is woken all the same, so a fast stream is not
        // held to one turn per poll, nor stopped by a handler's nested event loop.
        const bool lookingAnyway = m_inTurn || m_polling;
        wake = !m_wakePending &&
               (!lookingAnyway || m_messages.size() >= static_cast<std::size_t>(kMessagesPerTurn));
        m_wakePending = m_wakePending || wake;
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (wake && !m_wake()) {
        const std::lock_guard lock(m_mutex);
        m_wakePending = false; // the message stays queued; the next turn or post delivers it
        return false;
    }
    return true;
}

void MessageMailbox::beginTurn() noexcept {
    const std::lock_guard lock(m_mutex);
    m_wakePending = false;
    m_polling = false;
    m_inTurn = true;
}

std::optional<PostedMessage> MessageMailbox::take() noexcept {
    const std::lock_guard lock(m_mutex);
    if (m_messages.empty())
        return std::nullopt;
    PostedMessage message = std::move(m_messages.front());
    m_messages.pop_front();
    return message;
}

MessageMailbox::Next MessageMailbox::endTurn(int delivered, Clock::time_point now) noexcept {
    bool wake = false;
    {
        const std::lock_guard lock(m_mutex);
        m_inTurn = false;
        // Messages stream in while turns keep finding some; a lone reply after a quiet spell
        // is not followed by polls.
        const bool streaming = m_lastDelivery && now - *m_lastDelivery < kStreamGap;
        if (delivered > 0)
            m_lastDelivery = now;
        if (m_messages.empty()) {
            if (m_wakePending)
                return Next::Woken;
            if (!streaming)
                return Next::Idle;
            m_polling = true;
            return Next::Poll;
        }
        wake = !m_wakePending;
        m_wakePending = true;
    }
    if (wake && !m_wake()) {
        // No memory for the wake-up: look again by the poll instead.
        const std::lock_guard lock(m_mutex);
        m_wakePending = false;
        m_polling = true;
        return Next::Poll;
    }
    return Next::Woken;
}

// ---- receiver ----

MessageReceiver::MessageReceiver(std::function<void(const PostedMessage&)> dispatch)
    : m_dispatch(std::move(dispatch)), m_mailbox([this]() noexcept {
          try {
              auto wakeUp = std::make_unique<QEvent>(WakeEventType());
              g_postedWakeUps.fetch_add(1, std::memory_order_release);
              QCoreApplication::postEvent(this, wakeUp.release());
              return true;
          } catch (const std::bad_alloc&) {
              return false;
          }
      }) {
    m_poll.setSingleShot(true);
    m_poll.setTimerType(Qt::PreciseTimer);
    connect(&m_poll, &QTimer::timeout, this, &MessageReceiver::deliver);
}

// Messages still queued go with the mailbox, and give their credits back.
MessageReceiver::~MessageReceiver() = default;

bool MessageReceiver::event(QEvent* event) {
    (void)g_postedWakeUps.load(std::memory_order_acquire);
    if (event->type() != WakeEventType())
        return QObject::event(event);
    deliver();
    return true;
}

// A handler that runs a nested event loop lets the messages after its own be delivered from
// there, still in order: each is taken from the mailbox just before it is dispatched.
void MessageReceiver::deliver() {
    m_mailbox.beginTurn();
    int delivered = 0;
    while (delivered < kMessagesPerTurn) {
        std::optional<PostedMessage> message = m_mailbox.take();
        if (!message)
            break;
        ++delivered;
        m_dispatch(*message);
    }
    if (m_mailbox.endTurn(delivered, MessageMailbox::Clock::now()) == MessageMailbox::Next::Poll)
        m_poll.start(kPollIntervalMs);
}

} // namespace comm
