#pragma once
// The timeouts a device is given, set on the component's thread and read by its workers: the
// reader starts each chunk under them, the writer takes each request's deadline from them.
//
// Threading: store on the component's thread; the rest on any thread.
#include "comm/CommTypes.h"
#include "comm/MonotonicClock.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace comm {

class DeviceTimeouts {
public:
    void store(const CommTimeouts& timeouts);
    CommTimeouts load() const;
    // When a write of `size` bytes started now has to be out: multiplier x size + constant
    // milliseconds; nullopt when both are 0 (no limit).
    std::optional<MonotonicClock::time_point> writeDeadline(std::size_t size,
                                                            const MonotonicClock& clock) const;

private:
    std::atomic<std::uint32_t> m_readInterval{CommTimeouts{}.readInterval};
    std::atomic<std::uint32_t> m_readTotalMultiplier{0};
    std::atomic<std::uint32_t> m_readTotalConstant{0};
    std::atomic<std::uint32_t> m_writeTotalMultiplier{0};
    std::atomic<std::uint32_t> m_writeTotalConstant{0};
};

} // namespace comm
