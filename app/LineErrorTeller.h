#pragma once
// Line errors told in the system pane at most once per gap: the errors counted within the gap
// wait and are told together once it has passed, so a noisy line gives one line a second,
// not one per error, and no count is lost.
//
// Threading: the thread that owns it (the main window's).
#include "comm/LineEvents.h"
#include "core/Throttle.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>

namespace app {

inline constexpr std::chrono::milliseconds kLineErrorGap{1000};

class LineErrorTeller : public QObject {
public:
    using Clock = std::chrono::steady_clock;

    // `tell` takes the text; `now` is the time (tests hand in their own).
    explicit LineErrorTeller(std::function<void(const QString&)> tell, QObject* parent = nullptr,
                             std::function<Clock::time_point()> now = &Clock::now);

    // The port component's error totals (TComm::ReceiveErrorTotals): what moved since the
    // last note is told now, or once the gap has passed.
    void Note(const comm::LineErrorCounters& totals);
    // Tells what waited, if the gap has passed (the timer calls it); else waits on.
    void TellWaiting();
    bool Waiting() const; // errors wait to be told

private:
    std::function<void(const QString&)> m_tell;
    std::function<Clock::time_point()> m_now;
    core::Throttle m_throttle{kLineErrorGap};
    comm::LineErrorCounters m_noted;   // the totals at the last note
    comm::LineErrorCounters m_waiting; // counted, not yet told
    QTimer m_timer;
};

} // namespace app
