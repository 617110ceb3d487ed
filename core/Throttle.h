#pragma once
// Telling the user about a fault that repeats (refused writes, line errors) at most once per
// gap instead of once per event. The caller hands in the time, so tests need no sleeps.
#include <chrono>
#include <optional>

namespace core {

class Throttle {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    explicit Throttle(std::chrono::milliseconds gap) : m_gap(gap) {}

    // True when nothing was allowed yet, or the gap has passed since the last allowed time.
    bool allow(TimePoint now) {
        if (m_last && now - *m_last < m_gap)
            return false;
        m_last = now;
        return true;
    }
    // The next event is allowed at once (a burst has ended).
    void reset() { m_last.reset(); }

private:
    std::chrono::milliseconds m_gap;
    std::optional<TimePoint> m_last;
};

} // namespace core
