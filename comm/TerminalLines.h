#pragma once
// A terminal's modem lines and error counters through its ioctls: the port's LineSource on
// Linux, and its outputs DTR and RTS. A pseudo-terminal has none of them and answers ENOTTY.
//
// Threading: no state of its own; modemLines may run on the component's thread while the
// reader watches the lines.
#include "comm/LineWatch.h"
#include "core/UniqueFd.h"

namespace comm {

class TerminalLines final : public LineSource {
public:
    // Follows whatever descriptor `port` holds, across closing and opening.
    explicit TerminalLines(const core::UniqueFd& port) : m_port(port) {}

    DriverAnswer<LineErrorCounters> errorCounters() override;
    DriverAnswer<ModemLines> modemLines() override;

    // Raises (on) or drops an output line; a terminal without it is left as it is.
    void setDtr(bool on);
    void setRts(bool on);

private:
    const core::UniqueFd& m_port;
};

} // namespace comm
