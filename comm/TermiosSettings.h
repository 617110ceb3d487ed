#pragma once
// The Linux terminal flags that realise the component's line settings: raw mode, data bits,
// parity, stop bits, flow control and the speed when it is a standard one. Pure, so the
// flags are tested apart from any driver (a pseudo-terminal, for one, forces CS8 and drops
// PARENB whatever it is asked).
#include "comm/CommTypes.h"
#include "comm/LineReadBack.h"

#include <cstdint>
#include <optional>
#include <termios.h>

namespace comm {

// The speed constant of a standard rate; nullopt for any other rate (and for 0).
std::optional<speed_t> StandardSpeed(std::uint32_t baud);

// A rate only termios2 can set (BOTHER). 0 is no rate at all: B0 would hang up the line,
// so it is refused like any invalid rate and the line keeps its speed.
bool NeedsCustomBaudRate(std::uint32_t baud);

// `current` changed to the settings; the speed is left as it is when not a standard rate.
termios LineTermios(const termios& current, const LineSettings& settings);

// What the terminal flags `held` and the speed `baud` (from termios2: any rate) say the
// driver holds.
HeldLineSettings HeldFromTermios(const termios& held, std::uint32_t baud);

} // namespace comm
