/*
 * Wraps a QTimer that calls a send body on each period, and learns what that body did from the
 * port's counters. On each tick it compares the port's newest write request and refused-send count
 * before and after the body. A request number that changed becomes this sender's outstanding
 * request. A refused count that changed stops the timer and emits sendRefused.
 */
#include "core/AutoSender.h"

#include "core/MainWindowAccess.h"

namespace core {

AutoSender::AutoSender(MainWindowAccess& port, std::function<void()> send, const QString& timerName,
                       QObject* parent)
    : QObject(parent), m_port(port), m_send(std::move(send)), m_timer(this) {
    m_timer.setObjectName(timerName);
    connect(&m_timer, &QTimer::timeout, this, &AutoSender::tick);
}

void AutoSender::start(int periodMs) {
    if (periodMs <= 0) {
        m_timer.stop();
        return;
    }
    m_timer.start(periodMs);
}

void AutoSender::stop() {
    m_timer.stop();
}

void AutoSender::tick() {
    // While the last request from this sender is unfinished, the tick only counts a skip.
    if (m_ownRequest != 0 && !m_port.WriteRequestFinished(m_ownRequest)) {
        ++m_skippedTicks;
        return;
    }
    const std::uint64_t before = m_port.LastWriteRequest();
    const std::uint64_t refusedBefore = m_port.RefusedSendCount();
    m_send();
    const std::uint64_t after = m_port.LastWriteRequest();
    // Zero means this tick queued nothing, so the next tick sends without waiting.
    m_ownRequest = after != before ? after : 0;
    if (m_port.RefusedSendCount() != refusedBefore) {
        m_timer.stop();
        emit sendRefused();
    }
}

} // namespace core
