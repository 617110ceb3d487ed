#pragma once
// Line errors and modem events from two snapshots of what the driver reports: its error
// counters and its modem lines. Pure functions, so the rules are tested without hardware.
#include <cstdint>

namespace comm {

// The driver's running counts of receive errors.
struct LineErrorCounters {
    std::uint32_t frame = 0;
    std::uint32_t parity = 0;
    std::uint32_t overrun = 0; // the UART's own receive register overran
    std::uint32_t brk = 0;
    std::uint32_t bufferOverrun = 0; // the driver's input buffer overflowed

    friend bool operator==(const LineErrorCounters&, const LineErrorCounters&) = default;
};

struct ModemLines {
    bool cts = false;
    bool dsr = false;
    bool ring = false;
    bool carrier = false;
};

// CE_ flags for every counter that moved since `before`.
std::uint32_t LineErrorsBetween(const LineErrorCounters& before, const LineErrorCounters& after);

// How far each counter moved since `before` (the driver's counters wrap round).
LineErrorCounters CounterMoves(const LineErrorCounters& before, const LineErrorCounters& after);

// The errors of one report: how far each counter moved, and at least one of each kind in
// `flags` (CE_) for a device that reports the kinds without counting them.
LineErrorCounters ReportedErrorCounts(std::uint32_t flags, const LineErrorCounters& moved);

// `total` with `more` added to each counter.
LineErrorCounters AddErrorCounts(const LineErrorCounters& total, const LineErrorCounters& more);

// MODEM_EVENT_RLSD when carrier detect changed; MODEM_EVENT_RING on the trailing edge of
// the ring indicator (it was on and is off), which is when serial drivers report a ring.
std::uint32_t ModemEventsBetween(const ModemLines& before, const ModemLines& after);

// MS_CTS_ON | MS_DSR_ON | MS_RING_ON | MS_RLSD_ON.
std::uint32_t ModemStatusBits(const ModemLines& lines);

} // namespace comm
