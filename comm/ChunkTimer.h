#pragma once
// When a chunk being collected is complete, by the read-timeout rule of serial drivers:
//   - at the chunk's size limit (the caller checks that);
//   - once a byte has arrived, when the line has been quiet for longer than the interval;
//   - when the total time, multiplier x bytes requested + constant, has passed since the
//     chunk started (a multiplier and a constant of 0 mean no total time).
// An interval of 0 means no interval. Two special forms return as soon as data is in hand:
// interval 0xFFFFFFFF with both totals 0, and interval and multiplier 0xFFFFFFFF with a
// constant below that (then the constant bounds the wait for the first byte).
// The clock is passed in, so the rule is tested without waiting.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace comm {

struct CommTimeouts;

class ChunkTimer {
public:
    using Clock = std::chrono::steady_clock;

    ChunkTimer(const CommTimeouts& timeouts, std::size_t chunkSize, Clock::time_point start);

    // Bytes of the chunk arrived at `when`.
    void bytesArrived(Clock::time_point when);
    bool haveBytes() const { return m_lastArrival.has_value(); }

    // The moment the chunk completes if nothing more arrives; nullopt for never. When it
    // passes with no byte in hand, the caller starts over with restart().
    std::optional<Clock::time_point> deadline() const;
    void restart(Clock::time_point start);

private:
    std::optional<std::chrono::milliseconds> m_interval; // nullopt: no interval rule
    std::optional<std::chrono::milliseconds> m_total;    // nullopt: no total time
    bool m_returnAtOnce = false;
    Clock::time_point m_start;
    std::optional<Clock::time_point> m_lastArrival;
};

} // namespace comm
