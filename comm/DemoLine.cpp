/*
 * Times a simulated wire: CharacterTime turns line settings into the length of one character, send
 * queues bytes as a burst behind what is still on its way, and take hands out the bytes whose
 * arrival time has passed. Arrivals are read from the front burst and its taken count, and
 * quietness from the back burst's last byte.
 */
#include "comm/DemoLine.h"

#include <algorithm>
#include <cstring>

namespace comm {

// Example: a character of 20 half bits at 9600 baud lasts 20 x 500,000,000 / 9600 = 1,041,666 ns,
// the division truncating.
std::chrono::nanoseconds CharacterTime(const LineSettings& settings) {
    // In half bits, so that 1.5 stop bits count exactly.
    int halfBits = 2 * (1 + 5 + static_cast<int>(settings.byteSize));
    if (settings.parity != TParity::None)
        halfBits += 2;
    halfBits += settings.stopBits == TStopBits::_1 ? 2 : settings.stopBits == TStopBits::_1_5 ? 3 : 4;
    // A baud rate of 0 counts as 1, so the division never divides by zero.
    const std::uint64_t baud = std::max<std::uint32_t>(settings.baudRate, 1);
    return std::chrono::nanoseconds(static_cast<std::int64_t>(halfBits * 500'000'000ULL / baud));
}

void DemoLine::send(QByteArrayView bytes, time_point from, std::chrono::nanoseconds characterTime) {
    if (bytes.isEmpty())
        return;
    // A byte leaves once the one before it has arrived: the wire carries one at a time.
    const time_point leaves = std::max(from, quietFrom(from));
    m_bursts.push_back(Burst{bytes.toByteArray(), leaves + characterTime, characterTime});
}

std::size_t DemoLine::take(std::span<char> into, time_point now) {
    std::size_t count = 0;
    while (!m_bursts.empty() && count < into.size()) {
        Burst& burst = m_bursts.front();
        // The front burst's first byte has not arrived yet, and later bursts arrive later still.
        if (now < burst.first)
            break;
        const qsizetype arrived =
            std::min<qsizetype>(burst.bytes.size(), (now - burst.first) / burst.characterTime + 1);
        const qsizetype n =
            std::min<qsizetype>(arrived - burst.taken, static_cast<qsizetype>(into.size() - count));
        std::memcpy(into.data() + count, burst.bytes.constData() + burst.taken, static_cast<std::size_t>(n));
        count += static_cast<std::size_t>(n);
        burst.taken += n;
        // A burst left partly taken means either `into` is full or its next byte has not arrived,
        // so the bursts behind it cannot be read yet.
        if (burst.taken < burst.bytes.size())
            break;
        m_bursts.pop_front();
    }
    return count;
}

std::optional<DemoLine::time_point> DemoLine::nextArrival() const {
    if (m_bursts.empty())
        return std::nullopt;
    const Burst& burst = m_bursts.front();
    // The next byte is the first one of the front burst not yet taken.
    return burst.arrival(burst.taken);
}

DemoLine::time_point DemoLine::quietFrom(time_point now) const {
    if (m_bursts.empty())
        return now;
    const Burst& last = m_bursts.back();
    return last.arrival(last.bytes.size() - 1);
}

} // namespace comm
