#pragma once
// The clock the port's timeouts are measured with: monotonic, so a change of the wall clock
// neither cuts a chunk short nor stretches a wait. Handed in, so that tests move the time
// instead of waiting for it.
//
// Threading: now() may be called from any thread.
#include <chrono>
#include <memory>

namespace comm {

class MonotonicClock {
public:
    using time_point = std::chrono::steady_clock::time_point;

    virtual ~MonotonicClock() = default;
    virtual time_point now() const = 0;
};

// std::chrono::steady_clock.
std::shared_ptr<const MonotonicClock> SteadyClock();

} // namespace comm
