/*
 * Accumulates how the port's error totals changed between notes and passes that text to the tell
 * callback no more often than the throttle allows; a single-shot timer retries once the gap has
 * passed.
 */
#include "app/LineErrorTeller.h"

#include "app/LineTexts.h"

namespace app {

LineErrorTeller::LineErrorTeller(std::function<void(const QString&)> tell, QObject* parent,
                                 std::function<Clock::time_point()> now)
    : QObject(parent), m_tell(std::move(tell)), m_now(std::move(now)) {
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer); // a coarse timer may fire early, and wait a whole gap more
    connect(&m_timer, &QTimer::timeout, this, &LineErrorTeller::TellWaiting);
}

void LineErrorTeller::Note(const comm::LineErrorCounters& totals) {
    m_waiting = comm::AddErrorCounts(m_waiting, comm::CounterMoves(m_noted, totals));
    m_noted = totals;
    TellWaiting();
}

void LineErrorTeller::TellWaiting() {
    if (!Waiting())
        return;
    if (!m_throttle.allow(m_now())) {
        // The timer is started only once, so repeated notes within a gap do not push the retry
        // further back.
        if (!m_timer.isActive())
            m_timer.start(kLineErrorGap);
        return;
    }
    m_timer.stop();
    const QString text = LineErrorText(m_waiting);
    m_waiting = {};
    m_tell(text);
}

bool LineErrorTeller::Waiting() const {
    return m_waiting != comm::LineErrorCounters{};
}

} // namespace app
