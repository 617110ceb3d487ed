#pragma once
// The wire of a simulated device: how long a character takes at the line settings, and the
// bytes on their way to the program, each with the moment it has arrived. A real device's
// answer comes in at the pace of its baud rate, not all at once, and so does a simulated
// one's: the program's read timeouts and frame splitting see what they would see on a cable.
// Pure: the times are handed in.
//
// Threading: none of its own; the demo device guards it.
#include "comm/CommTypes.h"
#include "comm/MonotonicClock.h"

#include <QByteArray>
#include <QByteArrayView>
#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>
#include <span>

namespace comm {

// One character on the line: a start bit, the data bits, the parity bit if any and the stop
// bits, at the baud rate.
std::chrono::nanoseconds CharacterTime(const LineSettings& settings);

class DemoLine {
public:
    using time_point = MonotonicClock::time_point;

    // Sends `bytes` behind whatever is still on its way, the first leaving no earlier than
    // `from`; each byte arrives one character time after it leaves.
    void send(QByteArrayView bytes, time_point from, std::chrono::nanoseconds characterTime);
    // Copies the bytes that have arrived by `now` into `into`, as many as fit; their count.
    std::size_t take(std::span<char> into, time_point now);
    // When the next byte arrives; nullopt while nothing is on its way.
    std::optional<time_point> nextArrival() const;
    // When the last byte on its way has arrived (`now` when none is).
    time_point quietFrom(time_point now) const;
    bool empty() const { return m_bursts.empty(); }
    void clear() { m_bursts.clear(); }

private:
    // Bytes sent back to back: byte i arrives at first + i x characterTime.
    struct Burst {
        QByteArray bytes;
        time_point first;
        std::chrono::nanoseconds characterTime;
        qsizetype taken = 0;
        time_point arrival(qsizetype index) const { return first + index * characterTime; }
    };
    std::deque<Burst> m_bursts;
};

} // namespace comm
