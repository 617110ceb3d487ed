/*
 * Turns driver-style read timeouts into one chunk's deadline: the constructor picks the rules
 * once, bytesArrived and restart move their start times, and deadline takes the earliest.
 */
#include "comm/ChunkTimer.h"

#include "comm/CommTypes.h"

#include <algorithm>

namespace comm {

namespace {
constexpr std::uint32_t kMaxDword = 0xFFFFFFFFu;
}

ChunkTimer::ChunkTimer(const CommTimeouts& timeouts, std::size_t chunkSize, Clock::time_point start)
    : m_start(start) {
    const std::uint32_t interval = timeouts.readInterval;
    const std::uint32_t multiplier = timeouts.readTotalMultiplier;
    const std::uint32_t constant = timeouts.readTotalConstant;
    // Both special forms skip the interval rule; the second keeps the constant alone as the total,
    // so the first byte is awaited at most that long.
    if (interval == kMaxDword && multiplier == 0 && constant == 0) {
        m_returnAtOnce = true;
        return;
    }
    if (interval == kMaxDword && multiplier == kMaxDword && constant > 0 && constant < kMaxDword) {
        m_returnAtOnce = true;
        m_total = std::chrono::milliseconds(constant);
        return;
    }
    if (interval != 0)
        m_interval = std::chrono::milliseconds(interval);
    if (multiplier != 0 || constant != 0) {
        // 64 bits: 0xFFFFFFFF x 1024 + 0xFFFFFFFF does not overflow.
        const std::uint64_t total = std::uint64_t{multiplier} * chunkSize + constant;
        m_total = std::chrono::milliseconds(static_cast<std::chrono::milliseconds::rep>(total));
    }
}

void ChunkTimer::bytesArrived(Clock::time_point when) {
    m_lastArrival = when;
}

void ChunkTimer::restart(Clock::time_point start) {
    m_start = start;
    m_lastArrival.reset();
}

std::optional<ChunkTimer::Clock::time_point> ChunkTimer::deadline() const {
    std::optional<Clock::time_point> result;
    const auto consider = [&result](Clock::time_point candidate) {
        result = result ? std::min(*result, candidate) : candidate;
    };
    // Return-at-once and the interval count only after a byte is in hand, so before any arrival
    // only the total bounds the wait: multiplier 10, constant 100 and chunk 64 give start + 740
    // ms.
    if (m_lastArrival && m_returnAtOnce)
        consider(*m_lastArrival);
    if (m_lastArrival && m_interval)
        consider(*m_lastArrival + *m_interval);
    if (m_total)
        consider(m_start + *m_total);
    return result;
}

} // namespace comm
