#include "comm/DeviceWaits.h"

namespace comm {

WakeStatus WaitForWake(const WakeEvent& wake, const CloseEvent& closeEvent, const MonotonicClock& clock) {
    for (;;) {
        if (closeEvent.signalled())
            return WakeStatus::Stopped;
        switch (WaitForPort(wake.handle(), WaitFor::Input, closeEvent.handle(), std::nullopt, clock)) {
        case WaitOutcome::Ready:
            return WakeStatus::Woken;
        case WaitOutcome::Closed:
            return WakeStatus::Stopped;
        case WaitOutcome::Retry:
        case WaitOutcome::TimedOut:
            break;
        case WaitOutcome::HungUp:
        case WaitOutcome::Gone:
            return WakeStatus::Failed;
        }
    }
}

void PauseUntil(MonotonicClock::time_point until, const CloseEvent& closeEvent, const MonotonicClock& clock) {
    // No descriptor but the close event: the wait ends at `until` or when the port closes.
    while (WaitForPort(-1, WaitFor::Input, closeEvent.handle(), until, clock) == WaitOutcome::Retry) {
    }
}

std::optional<WriteStatus> AfterOutputWait(WaitOutcome outcome,
                                           std::optional<MonotonicClock::time_point> deadline,
                                           const MonotonicClock& clock) {
    switch (outcome) {
    case WaitOutcome::Closed:
        return WriteStatus::Stopped;
    case WaitOutcome::Gone:
        return WriteStatus::Gone;
    case WaitOutcome::HungUp:
        return WriteStatus::Failed;
    case WaitOutcome::TimedOut:
        if (deadline && clock.now() >= *deadline)
            return WriteStatus::Failed; // the write timeout passed with the request not out
        break;                          // time to look at the stall rule
    case WaitOutcome::Ready:
    case WaitOutcome::Retry:
        break;
    }
    return std::nullopt;
}

} // namespace comm
