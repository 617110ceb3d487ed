/*
 * Supplies a single shared steady_clock-based clock, created on first call and returned to every
 * caller.
 */
#include "comm/MonotonicClock.h"

namespace comm {

namespace {

class Steady final : public MonotonicClock {
public:
    time_point now() const override { return std::chrono::steady_clock::now(); }
};

} // namespace

std::shared_ptr<const MonotonicClock> SteadyClock() {
    static const auto clock = std::make_shared<const Steady>();
    return clock;
}

} // namespace comm
