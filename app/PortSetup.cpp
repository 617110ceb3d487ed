#include "app/PortSetup.h"

#include "comm/SerialComm.h"
#include "core/Conversions.h"
#include "crc/HexText.h"

#include <algorithm>

namespace app {
namespace {

// A negative number (only possible by pasting) is taken as 0 rather than wrapping round to
// an enormous unsigned value.
std::uint32_t NonNegative(int value) {
    return static_cast<std::uint32_t>(std::max(value, 0));
}

} // namespace

void ApplyMainWindowPortDefaults(comm::TComm& port) {
    // A new component watches CTS and DSR and raises DTR and RTS: with a three-wire cable,
    // whose CTS is never asserted, nothing would ever be sent.
    port.SetBaudRate(9600);
    port.SetParityCheck(false);
    port.SetOutx_CtsFlow(false);
    port.SetOutx_DsrFlow(false);
    port.SetDtrControl(comm::TDtrControl::DtrDisable);
    port.SetDsrSensitivity(false);
    port.SetTxContinueOnXoff(false);
    port.SetOutx_XonXoffFlow(false);
    port.SetInx_XonXoffFlow(false);
    port.SetReplaceWhenParityError(false);
    port.SetIgnoreNullChar(false);
    port.SetRtsControl(comm::TRtsControl::RtsDisable);
    port.SetXonLimit(500);
    port.SetXoffLimit(500);
    port.SetByteSize(comm::TByteSize::_8);
    port.SetParity(comm::TParity::None);
    port.SetStopBits(comm::TStopBits::_1);
    port.SetXonChar(17);
    port.SetXoffChar(19);
    port.SetReplacedChar(0);
    port.SetReadIntervalTimeout(10);
    port.SetReadTotalTimeoutMultiplier(0);
    port.SetReadTotalTimeoutConstant(0);
    port.SetWriteTotalTimeoutMultiplier(0);
    port.SetWriteTotalTimeoutConstant(0);
}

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
