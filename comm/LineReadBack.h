#pragma once
// Line settings read back from the driver after they were applied: what it holds, and which
// settings it did not take (a baud rate the adapter cannot do, data bits or parity a
// pseudo-terminal does not have). Drivers refuse a setting without a word, or round it to
// what they can do, so only reading back tells. Pure, so the comparison is tested apart
// from any driver.
#include "comm/CommTypes.h"

#include <cstdint>
#include <vector>

namespace comm {

// What a driver holds, in the settings' own terms, for the settings a driver can tell.
struct HeldLineSettings {
    std::uint32_t baudRate = 0;
    TByteSize byteSize = TByteSize::_8;
    TParity parity = TParity::None;
    bool extraStopBits = false; // 1.5 or 2 stop bits: a terminal has one flag for both
    bool hardwareFlow = false;  // the CTS/RTS handshake, both directions
    bool outxXonXoffFlow = false;
    bool inxXonXoffFlow = false;
    bool parityCheck = false;
};

enum class LineField {
    BaudRate,
    ByteSize,
    Parity,
    StopBits,
    HardwareFlow,
    OutxXonXoffFlow,
    InxXonXoffFlow,
    ParityCheck,
};

// The CTS/RTS handshake the settings ask for: CTS watched on output or RTS as the handshake.
bool WantsHardwareFlow(const LineSettings& settings);

// The settings `wanted` asks for that `held` does not have, in the order of LineField.
std::vector<LineField> FieldsNotTaken(const LineSettings& wanted, const HeldLineSettings& held);

} // namespace comm
