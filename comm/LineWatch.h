#pragma once
// Line errors and modem events while the port is read. Modem-line changes cannot be waited
// for together with the data, so the reader looks at the driver's error counters and modem
// lines every kLineCheckPeriod and reports what moved since the last look. What the device
// does not have (a pseudo-terminal has neither) is not asked for again: that is no failure.
//
// Threading: start runs on the component's thread before the reader starts; checkIfDue and
// wakeBy are the reader's.
#include "comm/LineEvents.h"
#include "comm/MonotonicClock.h"
#include "comm/SerialDevice.h"
#include "comm/SystemErrors.h"

#include <chrono>
#include <optional>

namespace comm {

// A modem-line lamp is at most one period and one delivery late: well under the 100 ms a
// user still takes for at once.
inline constexpr auto kLineCheckPeriod = std::chrono::milliseconds(50);

// One answer of the driver: a snapshot, or why it gave none.
template <typename Snapshot> struct DriverAnswer {
    std::optional<Snapshot> snapshot;
    SystemError error = SystemError::DeviceFailed; // when there is no snapshot
};

// Where the snapshots come from: the driver (TerminalLines on Linux), or a test's double.
class LineSource {
public:
    virtual ~LineSource() = default;
    virtual DriverAnswer<LineErrorCounters> errorCounters() = 0;
    virtual DriverAnswer<ModemLines> modemLines() = 0;
};

class LineWatch {
public:
    LineWatch(LineSource& source, const MonotonicClock& clock) : m_source(source), m_clock(clock) {}

    // Takes the first snapshots; what the driver does not answer now is not watched.
    void start();
    // Once a check is due: LineEvents with what moved since the last check (the error
    // flags and counts, the modem events, and all four lines when any changed), or the end
    // of reading (HungUp, Gone). nullopt while no check is due, and when nothing moved.
    std::optional<ReadResult> checkIfDue();
    // The earlier of `until` and the next check: a wait of the reader ends by then.
    std::optional<MonotonicClock::time_point> wakeBy(std::optional<MonotonicClock::time_point> until) const;

private:
    bool watching() const { return m_watchCounters || m_watchModem; }
    ReadResult check();

    LineSource& m_source;
    const MonotonicClock& m_clock;
    bool m_watchCounters = false;
    bool m_watchModem = false;
    LineErrorCounters m_counters;
    ModemLines m_lines;
    MonotonicClock::time_point m_nextCheck;
};

} // namespace comm
