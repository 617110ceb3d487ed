/*
 * Keeps each timeout field in an atomic of its own, read and written one field at a time, and
 * turns the write fields into a deadline on the given clock.
 */
#include "comm/DeviceTimeouts.h"

#include <chrono>

namespace comm {

void DeviceTimeouts::store(const CommTimeouts& timeouts) {
    m_readInterval.store(timeouts.readInterval);
    m_readTotalMultiplier.store(timeouts.readTotalMultiplier);
    m_readTotalConstant.store(timeouts.readTotalConstant);
    m_writeTotalMultiplier.store(timeouts.writeTotalMultiplier);
    m_writeTotalConstant.store(timeouts.writeTotalConstant);
}

CommTimeouts DeviceTimeouts::load() const {
    return CommTimeouts{m_readInterval.load(), m_readTotalMultiplier.load(), m_readTotalConstant.load(),
                        m_writeTotalMultiplier.load(), m_writeTotalConstant.load()};
}

std::optional<MonotonicClock::time_point> DeviceTimeouts::writeDeadline(std::size_t size,
                                                                        const MonotonicClock& clock) const {
    // The multiplier is widened to 64 bits before multiplying: multiplier 10, 100 bytes and
    // constant 50 give 1050 ms.
    const std::uint64_t limitMs =
        std::uint64_t{m_writeTotalMultiplier.load()} * size + m_writeTotalConstant.load();
    // Zero when the constant is zero and either the multiplier or the size is zero, so an empty
    // write under a multiplier alone also gets no deadline.
    if (limitMs == 0)
        return std::nullopt;
    return clock.now() + std::chrono::milliseconds(static_cast<std::chrono::milliseconds::rep>(limitMs));
}

} // namespace comm
