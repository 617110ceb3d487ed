#include "comm/TermiosSettings.h"

#include <algorithm>
#include <array>

namespace comm {

namespace {

struct StandardRate {
    std::uint32_t baud;
    speed_t speed;
};

constexpr std::array kStandardRates{
    StandardRate{50, B50},           StandardRate{75, B75},           StandardRate{110, B110},
    StandardRate{134, B134},         StandardRate{150, B150},         StandardRate{200, B200},
    StandardRate{300, B300},         StandardRate{600, B600},         StandardRate{1200, B1200},
    StandardRate{1800, B1800},       StandardRate{2400, B2400},       StandardRate{4800, B4800},
    StandardRate{9600, B9600},       StandardRate{19200, B19200},     StandardRate{38400, B38400},
    StandardRate{57600, B57600},     StandardRate{115200, B115200},   StandardRate{230400, B230400},
    StandardRate{460800, B460800},   StandardRate{500000, B500000},   StandardRate{576000, B576000},
    StandardRate{921600, B921600},   StandardRate{1000000, B1000000}, StandardRate{1152000, B1152000},
    StandardRate{1500000, B1500000}, StandardRate{2000000, B2000000}, StandardRate{2500000, B2500000},
    StandardRate{3000000, B3000000}, StandardRate{3500000, B3500000}, StandardRate{4000000, B4000000},
};

tcflag_t CharacterSize(TByteSize size) {
    switch (size) {
    case TByteSize::_5:
        return CS5;
    case TByteSize::_6:
        return CS6;
    case TByteSize::_7:
        return CS7;
    case TByteSize::_8:
        break;
    }
    return CS8;
}

TByteSize ByteSizeOf(tcflag_t cflag) {
    switch (cflag & CSIZE) {
    case CS5:
        return TByteSize::_5;
    case CS6:
        return TByteSize::_6;
    case CS7:
        return TByteSize::_7;
    default:
        return TByteSize::_8;
    }
}

TParity ParityOf(tcflag_t cflag) {
    if ((cflag & PARENB) == 0)
        return TParity::None;
    const bool odd = (cflag & PARODD) != 0;
    if ((cflag & CMSPAR) != 0)
        return odd ? TParity::Mark : TParity::Space;
    return odd ? TParity::Odd : TParity::Even;
}

tcflag_t ParityFlags(TParity parity) {
    switch (parity) {
    case TParity::None:
        break;
    case TParity::Odd:
        return PARENB | PARODD;
    case TParity::Even:
        return PARENB;
    case TParity::Mark:
        return PARENB | CMSPAR | PARODD; // stick parity: the parity bit always 1
    case TParity::Space:
        return PARENB | CMSPAR; // stick parity: the parity bit always 0
    }
    return 0;
}

} // namespace

std::optional<speed_t> StandardSpeed(std::uint32_t baud) {
    const auto* found = std::find_if(kStandardRates.begin(), kStandardRates.end(),
                                     [baud](const StandardRate& rate) { return rate.baud == baud; });
    if (found == kStandardRates.end())
        return std::nullopt;
    return found->speed;
}

bool NeedsCustomBaudRate(std::uint32_t baud) {
    return baud != 0 && !StandardSpeed(baud);
}

termios LineTermios(const termios& current, const LineSettings& settings) {
    termios t = current;
    cfmakeraw(&t);
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    t.c_cflag |= CharacterSize(settings.byteSize) | ParityFlags(settings.parity);
    // Linux has no separate one-and-a-half stop bits: CSTOPB gives 1.5 with 5 data bits on
    // UARTs that support it and 2 otherwise, so _1_5 and _2 both set it.
    if (settings.stopBits != TStopBits::_1)
        t.c_cflag |= CSTOPB;
    // The kernel's CTS/RTS handshake covers both directions.
    if (WantsHardwareFlow(settings))
        t.c_cflag |= CRTSCTS;
    t.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK);
    if (settings.outxXonXoffFlow)
        t.c_iflag |= IXON;
    if (settings.inxXonXoffFlow)
        t.c_iflag |= IXOFF;
    if (settings.parityCheck)
        t.c_iflag |= INPCK;
    t.c_cc[VSTART] = static_cast<cc_t>(settings.xonChar);
    t.c_cc[VSTOP] = static_cast<cc_t>(settings.xoffChar);
    // VMIN 1: with VMIN 0 poll() would report the port readable when it is empty.
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    // Linux terminals have no counterpart for these, which stay without effect: DSR flow
    // control and DSR sensitivity, continuing after XOFF, the XON/XOFF limits, replacing
    // bytes with parity errors, DTR handshake and RTS toggling.
    if (const std::optional<speed_t> speed = StandardSpeed(settings.baudRate)) {
        cfsetispeed(&t, *speed);
        cfsetospeed(&t, *speed);
    }
    return t;
}

HeldLineSettings HeldFromTermios(const termios& held, std::uint32_t baud) {
    HeldLineSettings settings;
    settings.baudRate = baud;
    settings.byteSize = ByteSizeOf(held.c_cflag);
    settings.parity = ParityOf(held.c_cflag);
    settings.extraStopBits = (held.c_cflag & CSTOPB) != 0;
    settings.hardwareFlow = (held.c_cflag & CRTSCTS) != 0;
    settings.outxXonXoffFlow = (held.c_iflag & IXON) != 0;
    settings.inxXonXoffFlow = (held.c_iflag & IXOFF) != 0;
    settings.parityCheck = (held.c_iflag & INPCK) != 0;
    return settings;
}

} // namespace comm
