#pragma once
// A terminal's modem lines and error counters through its ioctls: the port's LineSource on
// Linux, and its outputs DTR and RTS and the break. A pseudo-terminal has no modem lines
// and no counters and answers ENOTTY; it takes a break and ignores it.
//
// Threading: no state of its own; modemLines and the outputs may run on the component's
// thread while the reader watches the lines, setBreak on the component's break thread.
#include "comm/LineWatch.h"
#include "core/UniqueFd.h"

namespace comm {

class TerminalLines final : public LineSource {
public:
    // Follows whatever descriptor `port` holds, across closing and opening.
    explicit TerminalLines(const core::UniqueFd& port) : m_port(port) {}

    DriverAnswer<LineErrorCounters> errorCounters() override;
    DriverAnswer<ModemLines> modemLines() override;

    // Raises (on) or drops an output line; false when the terminal has no such line.
    bool setDtr(bool on);
    bool setRts(bool on);
    // Starts (on) or ends a break on the output; false when the terminal refuses.
    bool setBreak(bool on);

private:
    const core::UniqueFd& m_port;
};

} // namespace comm
