#pragma once
// The waits every device's threads make in the same way, in the terms of SerialDevice.h, on
// top of WaitForPort (PollWait.h).
//
// Threading: any thread; each call waits on its own.
#include "comm/CloseEvent.h"
#include "comm/MonotonicClock.h"
#include "comm/PollWait.h"
#include "comm/SerialDevice.h"

#include <optional>

namespace comm {

// SerialDevice::waitForWake: without a timeout, until `wake` or the close event is
// signalled; the close event wins.
WakeStatus WaitForWake(const WakeEvent& wake, const CloseEvent& closeEvent, const MonotonicClock& clock);

// Holds the calling thread until `until` or the close event, whichever comes first.
void PauseUntil(MonotonicClock::time_point until, const CloseEvent& closeEvent, const MonotonicClock& clock);

// The writer, after a wait for room on the port: how the write ends (the close event, the
// descriptor closed under it, the device failed, the write timeout passed), or nullopt to
// try again.
std::optional<WriteStatus> AfterOutputWait(WaitOutcome outcome,
                                           std::optional<MonotonicClock::time_point> deadline,
                                           const MonotonicClock& clock);

} // namespace comm
