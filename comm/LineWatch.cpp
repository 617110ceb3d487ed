/*
 * Polls the driver's error counters and modem lines on a fixed period while the reader runs. start
 * takes the first snapshots and decides which of the two is watched; checkIfDue runs check once
 * m_nextCheck has passed and sets the next one, and wakeBy bounds the reader's waits. Each check
 * compares fresh snapshots with the stored ones through the LineEvents functions and keeps the
 * fresh ones.
 */
#include "comm/LineWatch.h"

#include <algorithm>

namespace comm {

namespace {

// A refused query: what the device does not have stops being asked for, a passing failure is
// asked again next time, and a device that is gone or hung up ends the reading.
std::optional<ReadStatus> Refused(SystemError error, bool& watching) {
    // Every SystemError shown has a case; the return after the switch covers any other value.
    switch (error) {
    case SystemError::NotSupported:
        // Clears the caller's watch flag, so that query is not made again.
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

// One query of a check: what moved since the last snapshot goes into `moved`; a refusal may
// end the reading.
template <typename Snapshot>
std::optional<ReadStatus> Compare(const DriverAnswer<Snapshot>& answer, Snapshot& last, bool& watching,
                                  std::uint32_t& moved,
                                  std::uint32_t (*between)(const Snapshot&, const Snapshot&)) {
    if (!answer.snapshot)
        return Refused(answer.error, watching);
    // The move is measured from the stored snapshot, which the fresh one then replaces, so each
    // move is reported once.
    moved = between(last, *answer.snapshot);
    last = *answer.snapshot;
    return std::nullopt;
}

} // namespace

void LineWatch::start() {
    const DriverAnswer<LineErrorCounters> counters = m_source.errorCounters();
    // A query refused here is never retried, whatever the error: nothing sets the flags back to
    // true.
    m_watchCounters = counters.snapshot.has_value();
    if (m_watchCounters)
        m_counters = *counters.snapshot;
    const DriverAnswer<ModemLines> lines = m_source.modemLines();
    m_watchModem = lines.snapshot.has_value();
    if (m_watchModem)
        m_lines = *lines.snapshot;
    // The first check is due one period after start.
    m_nextCheck = m_clock.now() + kLineCheckPeriod;
}

std::optional<ReadResult> LineWatch::checkIfDue() {
    // With neither query watched, no check ever runs.
    if (!watching() || m_clock.now() < m_nextCheck)
        return std::nullopt;
    const ReadResult result = check();
    // The next check is timed from the end of this one, not from when it was due.
    m_nextCheck = m_clock.now() + kLineCheckPeriod;
    // A check that found nothing is dropped; an ending status always gets through.
    if (result.status == ReadStatus::LineEvents && result.errors == 0 && result.modemEvents == 0 &&
        !result.modemLines)
        return std::nullopt;
    return result;
}

std::optional<MonotonicClock::time_point>
LineWatch::wakeBy(std::optional<MonotonicClock::time_point> until) const {
    if (!watching())
        return until;
    // Example: `until` 30 ms away and the next check 50 ms away give 30 ms; without `until` the
    // next check alone bounds the wait.
    return until ? std::min(*until, m_nextCheck) : m_nextCheck;
}

ReadResult LineWatch::check() {
    ReadResult result{ReadStatus::LineEvents, {}, 0, 0, {}, std::nullopt};
    if (m_watchCounters) {
        const LineErrorCounters before = m_counters;
        // An ending refusal drops whatever this check found and reports only the end.
        if (const std::optional<ReadStatus> end = Compare(m_source.errorCounters(), m_counters,
                                                          m_watchCounters, result.errors, LineErrorsBetween))
            return ReadResult{*end, {}, 0, 0, {}, std::nullopt};
        // After a refusal that does not end the reading, m_counters is unchanged, so every move
        // here is zero.
        result.errorCounts = CounterMoves(before, m_counters);
    }
    if (m_watchModem) {
        const std::uint32_t before = ModemStatusBits(m_lines);
        if (const std::optional<ReadStatus> end =
                Compare(m_source.modemLines(), m_lines, m_watchModem, result.modemEvents, ModemEventsBetween))
            return ReadResult{*end, {}, 0, 0, {}, std::nullopt};
        // The lines are reported whenever a status bit changed, including a ring that switched on,
        // which raises no modem event.
        if (ModemStatusBits(m_lines) != before)
            result.modemLines = ModemStatusBits(m_lines);
    }
    return result;
}

} // namespace comm
