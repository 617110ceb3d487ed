#include "comm/LineWatch.h"

#include <algorithm>

namespace comm {

void LineWatch::start() {
    const DriverAnswer<LineErrorCounters> counters = m_source.errorCounters();
    m_watchCounters = counters.snapshot.has_value();
    if (m_watchCounters)
        m_counters = *counters.snapshot;
    const DriverAnswer<ModemLines> lines = m_source.modemLines();
    m_watchModem = lines.snapshot.has_value();
    if (m_watchModem)
        m_lines = *lines.snapshot;
    m_nextCheck = m_clock.now() + kLineCheckPeriod;
}

std::optional<ReadResult> LineWatch::checkIfDue() {
    if (!watching() || m_clock.now() < m_nextCheck)
        return std::nullopt;
    const ReadResult result = check();
    m_nextCheck = m_clock.now() + kLineCheckPeriod;
    if (result.status == ReadStatus::LineEvents && result.errors == 0 && result.modemEvents == 0)
        return std::nullopt;
    return result;
}

std::optional<MonotonicClock::time_point>
LineWatch::wakeBy(std::optional<MonotonicClock::time_point> until) const {
    if (!watching())
        return until;
    return until ? std::min(*until, m_nextCheck) : m_nextCheck;
}

ReadResult LineWatch::check() {
    ReadResult result;
    result.status = ReadStatus::LineEvents;
    if (m_watchCounters) {
        const DriverAnswer<LineErrorCounters> counters = m_source.errorCounters();
        if (counters.snapshot) {
            result.errors = LineErrorsBetween(m_counters, *counters.snapshot);
            m_counters = *counters.snapshot;
        } else if (const std::optional<ReadStatus> end = refused(counters.error, m_watchCounters)) {
            return ReadResult{*end, {}, 0, 0};
        }
    }
    if (m_watchModem) {
        const DriverAnswer<ModemLines> lines = m_source.modemLines();
        if (lines.snapshot) {
            result.modemEvents = ModemEventsBetween(m_lines, *lines.snapshot);
            m_lines = *lines.snapshot;
        } else if (const std::optional<ReadStatus> end = refused(lines.error, m_watchModem)) {
            return ReadResult{*end, {}, 0, 0};
        }
    }
    return result;
}

// A refused query: what the device does not have stops being asked for, a passing failure is
// asked again next time, and a device that is gone or hung up ends the reading.
std::optional<ReadStatus> LineWatch::refused(SystemError error, bool& watching) {
    switch (error) {
    case SystemError::NotSupported:
        watching = false;
        return std::nullopt;
    case SystemError::Interrupted:
    case SystemError::WouldBlock:
        return std::nullopt;
    case SystemError::Closed:
        return ReadStatus::Gone;
    case SystemError::DeviceFailed:
        return ReadStatus::HungUp;
    }
    return std::nullopt;
}

} // namespace comm
