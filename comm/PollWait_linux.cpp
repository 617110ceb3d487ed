/*
 * Waits with one ppoll call over two descriptors, the close event first and the port second. The
 * deadline, read on the port's clock, becomes a relative timeout, and the call's result becomes a
 * WaitOutcome. Each call polls once and returns, so waiting again after Retry or TimedOut is up to
 * the caller.
 */
#include "comm/PollWait.h"

#include "comm/SystemErrors.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <poll.h>

namespace comm {

namespace {

// What is left until `until`, as ppoll() takes it; never negative.
timespec TimeLeft(MonotonicClock::time_point until, const MonotonicClock& clock) {
    // Clamped at zero, so a deadline already past makes ppoll check once and return at once.
    // Example: 1.5 s left gives tv_sec 1 and tv_nsec 500000000.
    const auto left = std::max(MonotonicClock::time_point::duration::zero(), until - clock.now());
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
    timespec timeout{};
    timeout.tv_sec = static_cast<time_t>(seconds.count());
    timeout.tv_nsec =
        static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(left - seconds).count());
    return timeout;
}

WaitOutcome PollFailed(int error) {
    switch (ClassifyErrno(error)) {
    case SystemError::Interrupted:
    case SystemError::WouldBlock:
        return WaitOutcome::Retry;
    case SystemError::Closed:
        return WaitOutcome::Gone;
    case SystemError::NotSupported:
    case SystemError::DeviceFailed:
        break;
    }
    // NotSupported and DeviceFailed both count as a hang-up.
    return WaitOutcome::HungUp;
}

} // namespace

WaitOutcome WaitForPort(int fd, WaitFor wanted, int closeEvent,
                        std::optional<MonotonicClock::time_point> until, const MonotonicClock& clock) {
    const short events = wanted == WaitFor::Input ? POLLIN : POLLOUT;
    std::array<pollfd, 2> fds{pollfd{closeEvent, POLLIN, 0}, pollfd{fd, events, 0}};
    timespec timeout{};
    if (until)
        timeout = TimeLeft(*until, clock);
    // A null timeout waits with no limit; a null signal mask leaves the thread's mask unchanged.
    const int ready = ::ppoll(fds.data(), fds.size(), until ? &timeout : nullptr, nullptr);
    if (ready < 0)
        return PollFailed(errno);
    if (ready == 0)
        return WaitOutcome::TimedOut;
    if (fds[0].revents != 0)
        return WaitOutcome::Closed;
    const short seen = fds[1].revents;
    if (seen & POLLNVAL)
        return WaitOutcome::Gone;
    if (seen & events)
        return WaitOutcome::Ready;
    if (seen & (POLLHUP | POLLERR))
        return WaitOutcome::HungUp;
    return WaitOutcome::Retry;
}

} // namespace comm
