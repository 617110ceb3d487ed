#pragma once
// Terminal settings through the kernel's struct termios2 (TCGETS2 / TCSETS2), which carries
// any baud rate (BOTHER) and the rates themselves. The kernel header that defines it,
// <asm/termbits.h>, clashes with the C library's <termios.h>, so only LinuxTermios2.cpp
// includes it and this header exposes plain types.
#include <cstdint>
#include <optional>

namespace comm::linux_tty {

// A copy of every terminal setting of one port, kept to put them back on close.
struct SavedTermios {
    alignas(8) unsigned char bytes[64] = {};
};

bool SaveTermios(int fd, SavedTermios& saved);
bool RestoreTermios(int fd, const SavedTermios& saved);

// Sets input and output speed to any rate the driver accepts; false when refused.
bool SetCustomBaudRate(int fd, std::uint32_t baud);

// The speeds the driver holds now, in bits per second.
struct BaudRates {
    std::uint32_t input = 0;
    std::uint32_t output = 0;
};
std::optional<BaudRates> ReadBaudRates(int fd);

} // namespace comm::linux_tty
