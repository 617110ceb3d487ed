/*
 * Turns two driver snapshots into what the reader reports: error counters become CE_ flags and
 * per-kind moves, and modem lines become MODEM_EVENT_ and MS_ bits. ReportedErrorCounts then
 * counts each flagged kind at least once, and AddErrorCounts sums reports into a running total.
 */
#include "comm/LineEvents.h"

#include "comm/CommTypes.h"

namespace comm {

std::uint32_t LineErrorsBetween(const LineErrorCounters& before, const LineErrorCounters& after) {
    std::uint32_t flags = 0;
    // A flag is set on any difference, not only on an increase, so a counter that wrapped still
    // raises its flag.
    if (after.bufferOverrun != before.bufferOverrun)
        flags |= CE_RXOVER;
    if (after.overrun != before.overrun)
        flags |= CE_OVERRUN;
    if (after.parity != before.parity)
        flags |= CE_RXPARITY;
    if (after.frame != before.frame)
        flags |= CE_FRAME;
    if (after.brk != before.brk)
        flags |= CE_BREAK;
    return flags;
}

LineErrorCounters CounterMoves(const LineErrorCounters& before, const LineErrorCounters& after) {
    // Unsigned subtraction wraps modulo 2^32: a counter going from 0xFFFFFFFF to 1 moved by 2.
    return LineErrorCounters{after.frame - before.frame, after.parity - before.parity,
                             after.overrun - before.overrun, after.brk - before.brk,
                             after.bufferOverrun - before.bufferOverrun};
}

LineErrorCounters ReportedErrorCounts(std::uint32_t flags, const LineErrorCounters& moved) {
    const auto atLeastOnce = [flags](std::uint32_t flag, std::uint32_t count) {
        // A flagged kind with no counted move becomes 1; a counted move is kept as it is, flagged
        // or not.
        return (flags & flag) != 0 && count == 0 ? 1u : count;
    };
    return LineErrorCounters{atLeastOnce(CE_FRAME, moved.frame), atLeastOnce(CE_RXPARITY, moved.parity),
                             atLeastOnce(CE_OVERRUN, moved.overrun), atLeastOnce(CE_BREAK, moved.brk),
                             atLeastOnce(CE_RXOVER, moved.bufferOverrun)};
}

LineErrorCounters AddErrorCounts(const LineErrorCounters& total, const LineErrorCounters& more) {
    // Each sum wraps modulo 2^32 when it overflows.
    return LineErrorCounters{total.frame + more.frame, total.parity + more.parity,
                             total.overrun + more.overrun, total.brk + more.brk,
                             total.bufferOverrun + more.bufferOverrun};
}

std::uint32_t ModemEventsBetween(const ModemLines& before, const ModemLines& after) {
    std::uint32_t events = 0;
    // Carrier is reported on both edges, the ring only as it goes from on to off.
    if (before.carrier != after.carrier)
        events |= MODEM_EVENT_RLSD;
    if (before.ring && !after.ring)
        events |= MODEM_EVENT_RING;
    return events;
}

std::uint32_t ModemStatusBits(const ModemLines& lines) {
    // An all-off snapshot gives 0.
    return (lines.cts ? MS_CTS_ON : 0u) | (lines.dsr ? MS_DSR_ON : 0u) | (lines.ring ? MS_RING_ON : 0u) |
           (lines.carrier ? MS_RLSD_ON : 0u);
}

} // namespace comm
