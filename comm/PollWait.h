#pragma once
// How the port's threads block on Linux: ppoll() on one descriptor (the port, or the
// reader's wake event) together with the port's close event, until a time of the port's
// clock. The close event wins over everything else; readiness wins over a hang-up reported
// with it, so the data still in the driver is read first.
//
// Threading: any thread; each call waits on its own.
#include "comm/MonotonicClock.h"

#include <optional>

namespace comm {

enum class WaitFor { Input, Output };

enum class WaitOutcome {
    Ready,    // the descriptor is ready for what was asked
    Closed,   // the close event is signalled
    TimedOut, // `until` passed
    Retry,    // woken for nothing to act on (a signal, say): look again
    HungUp,   // the device failed or went away
    Gone,     // the descriptor was closed under the thread
};

// No limit when `until` is nullopt.
WaitOutcome WaitForPort(int fd, WaitFor wanted, int closeEvent,
                        std::optional<MonotonicClock::time_point> until, const MonotonicClock& clock);

} // namespace comm
