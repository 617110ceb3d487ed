/*
 * Reads the terminal's modem-line and error-counter snapshots and drives DTR, RTS and the break,
 * each through one ioctl on whatever descriptor the port holds at the moment of the call. A failed
 * read gives an answer without a snapshot, carrying errno as ClassifyErrno sorts it; the setters
 * report only success or failure.
 */
#include "comm/TerminalLines.h"

#include <cerrno>
#include <linux/serial.h>
#include <sys/ioctl.h>

namespace comm {

namespace {

template <typename Snapshot> DriverAnswer<Snapshot> Refused() {
    // Must run straight after the failing ioctl, before any other call can change errno.
    return DriverAnswer<Snapshot>{std::nullopt, ClassifyErrno(errno)};
}

bool SetModemLine(int fd, int line, bool on) {
    // A pseudo-terminal answers ENOTTY: it has no such line.
    return ::ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &line) == 0;
}

} // namespace

DriverAnswer<LineErrorCounters> TerminalLines::errorCounters() {
    serial_icounter_struct counts{};
    if (::ioctl(m_port.get(), TIOCGICOUNT, &counts) != 0)
        return Refused<LineErrorCounters>();
    const auto count = [](int value) { return static_cast<std::uint32_t>(value); };
    return {LineErrorCounters{count(counts.frame), count(counts.parity), count(counts.overrun),
                              count(counts.brk), count(counts.buf_overrun)}};
}

DriverAnswer<ModemLines> TerminalLines::modemLines() {
    int bits = 0;
    if (::ioctl(m_port.get(), TIOCMGET, &bits) != 0)
        return Refused<ModemLines>();
    // Only the four input lines are reported; the DTR and RTS bits in the same word are ignored.
    return {ModemLines{(bits & TIOCM_CTS) != 0, (bits & TIOCM_DSR) != 0, (bits & TIOCM_RNG) != 0,
                       (bits & TIOCM_CAR) != 0}};
}

bool TerminalLines::setDtr(bool on) {
    return SetModemLine(m_port.get(), TIOCM_DTR, on);
}

bool TerminalLines::setRts(bool on) {
    return SetModemLine(m_port.get(), TIOCM_RTS, on);
}

bool TerminalLines::setBreak(bool on) {
    return ::ioctl(m_port.get(), on ? TIOCSBRK : TIOCCBRK) == 0;
}

} // namespace comm
