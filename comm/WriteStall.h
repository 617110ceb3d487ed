#pragma once
// A write that makes no progress: with no write timeouts the writer would wait for ever on a
// line that takes nothing (handshake on an adapter whose CTS is not wired, a wedged driver).
// The device watches each write by this rule and tells the writer, which tells the user.
// Times are handed in, so the rule is tested without waiting.
#include "comm/MonotonicClock.h"

#include <chrono>
#include <functional>
#include <optional>

namespace comm {

// Long enough that a line paused by flow control for a moment, or a slow baud rate taking a
// large request, is not taken for a stall (any byte taken restarts it); short enough that a
// user looking at a silent device learns why within a few seconds.
inline constexpr std::chrono::seconds kWriteStallTimeout{3};

// What a write tells while it waits on the driver, on the writer thread, from inside
// SerialDevice::write.
struct WriteWatch {
    MonotonicClock::time_point::duration stallAfter = kWriteStallTimeout;
    // true: the driver has taken no byte for stallAfter; false: it takes bytes again.
    std::function<void(bool stalled)> stallChanged;
};

// The rule for one write: stalled once no byte was taken for stallAfter, told once; moving
// again at the next byte taken, told once.
class WriteStallWatch {
public:
    WriteStallWatch(const WriteWatch& watch, MonotonicClock::time_point start)
        : m_watch(watch), m_lastProgress(start) {}

    void bytesTaken(MonotonicClock::time_point now);
    // The driver takes nothing at the moment: tells the stall when it is due.
    void nothingTaken(MonotonicClock::time_point now);
    // When the waiting write should look again to tell a stall in time; nullopt once told.
    std::optional<MonotonicClock::time_point> nextLook() const;
    bool stalled() const { return m_stalled; }

private:
    void tell(bool stalled);

    const WriteWatch& m_watch;
    MonotonicClock::time_point m_lastProgress;
    bool m_stalled = false;
};

// The earlier of two optional moments; nullopt when both are.
std::optional<MonotonicClock::time_point> Earliest(std::optional<MonotonicClock::time_point> a,
                                                   std::optional<MonotonicClock::time_point> b);

} // namespace comm
