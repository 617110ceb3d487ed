#include "app/PortSetup.h"

#include "comm/SerialComm.h"
#include "core/Conversions.h"
#include "crc/HexText.h"

#include <algorithm>

namespace app {
namespace {

// A negative number (only possible by pasting) is taken as 0 rather than wrapping round to
// an enormous unsigned value.
std::uint32_t NonNegative(int value) { return static_cast<std::uint32_t>(std::max(value, 0)); }

} // namespace

void ConfigurePort(comm::TComm& port, const PortControls& controls) {
    port.SetCommName(crc::TrimBlanks(controls.portName));
    port.SetBaudRate(NonNegative(core::StrToInt(crc::TrimBlanks(controls.baudRate))));
    if (controls.parityIndex >= 0 && controls.parityIndex <= static_cast<int>(comm::TParity::Space))
        port.SetParity(static_cast<comm::TParity>(controls.parityIndex));
    if (controls.byteSizeIndex >= 0 && controls.byteSizeIndex <= static_cast<int>(comm::TByteSize::_8))
        port.SetByteSize(static_cast<comm::TByteSize>(controls.byteSizeIndex));
    if (controls.stopBitsIndex >= 0 && controls.stopBitsIndex <= static_cast<int>(comm::TStopBits::_2))
        port.SetStopBits(static_cast<comm::TStopBits>(controls.stopBitsIndex));
    port.SetReadIntervalTimeout(NonNegative(core::StrToInt(controls.readInterval)));
}

} // namespace app
