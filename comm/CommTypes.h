#pragma once
// The component's value types and constants, apart from the component: line settings,
// timeouts, the flags its events carry, and the error StartComm throws. Plain C++, so the
// rules and the device interface use them without the component's QObject.
#include <cstdint>
#include <stdexcept>

namespace comm {

class ECommsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class TParity { None, Odd, Even, Mark, Space };
enum class TStopBits { _1, _1_5, _2 };
enum class TByteSize { _5, _6, _7, _8 };
enum class TDtrControl { DtrEnable, DtrDisable, DtrHandshake };
enum class TRtsControl { RtsEnable, RtsDisable, RtsHandshake, RtsTransmissionAvailable };

// Line error flags as the Windows program reports them.
inline constexpr std::uint32_t CE_RXOVER = 0x1, CE_OVERRUN = 0x2, CE_RXPARITY = 0x4, CE_FRAME = 0x8,
                               CE_BREAK = 0x10;
inline constexpr std::uint32_t MODEM_EVENT_RING = 4, MODEM_EVENT_RLSD = 8;
// GetModemState bits.
inline constexpr std::uint32_t MS_CTS_ON = 0x10, MS_DSR_ON = 0x20, MS_RING_ON = 0x40, MS_RLSD_ON = 0x80;

// The line settings the component's properties describe (a device-control block).
struct LineSettings {
    std::uint32_t baudRate = 9600;
    bool parityCheck = false;
    bool outxCtsFlow = true;
    bool outxDsrFlow = true;
    TDtrControl dtrControl = TDtrControl::DtrEnable;
    bool dsrSensitivity = false;
    bool txContinueOnXoff = true;
    bool outxXonXoffFlow = false;
    bool inxXonXoffFlow = false;
    bool replaceWhenParityError = false;
    bool ignoreNullChar = false;
    TRtsControl rtsControl = TRtsControl::RtsEnable;
    std::uint16_t xonLimit = 10;
    std::uint16_t xoffLimit = 10;
    TByteSize byteSize = TByteSize::_8;
    TParity parity = TParity::None;
    TStopBits stopBits = TStopBits::_1;
    char xonChar = 17;
    char xoffChar = 19;
    char replacedChar = 0;
};

// Read and write timeouts in milliseconds, with the meaning serial drivers give them:
// a read completes when its buffer is full, when the line stays quiet for longer than the
// interval after a byte arrived, or when multiplier x bytes requested + constant passed.
struct CommTimeouts {
    std::uint32_t readInterval = 10;
    std::uint32_t readTotalMultiplier = 0;
    std::uint32_t readTotalConstant = 0;
    std::uint32_t writeTotalMultiplier = 0;
    std::uint32_t writeTotalConstant = 0;
};

} // namespace comm
