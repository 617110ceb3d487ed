/*
 * Each byte taken records the moment and ends a stall that was told; a look with nothing taken
 * tells a stall once stallAfter has passed since then, and tell keeps m_stalled and the callback
 * in step.
 */
#include "comm/WriteStall.h"

#include <algorithm>

namespace comm {

void WriteStallWatch::bytesTaken(MonotonicClock::time_point now) {
    m_lastProgress = now;
    if (m_stalled)
        tell(false);
}

void WriteStallWatch::nothingTaken(MonotonicClock::time_point now) {
    // With stallAfter 3 s and the last byte at 10 s, a look at 13 s tells the stall and one at
    // 12.9 s does not.
    if (!m_stalled && now - m_lastProgress >= m_watch.stallAfter)
        tell(true);
}

std::optional<MonotonicClock::time_point> WriteStallWatch::nextLook() const {
    if (m_stalled)
        return std::nullopt; // the next byte taken wakes the write anyway
    return m_lastProgress + m_watch.stallAfter;
}

void WriteStallWatch::tell(bool stalled) {
    m_stalled = stalled;
    if (m_watch.stallChanged)
        m_watch.stallChanged(stalled);
}

std::optional<MonotonicClock::time_point> Earliest(std::optional<MonotonicClock::time_point> a,
                                                   std::optional<MonotonicClock::time_point> b) {
    if (!a)
        return b;
    if (!b)
        return a;
    return std::min(*a, *b);
}

} // namespace comm
