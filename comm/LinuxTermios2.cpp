/*
 * Reads and writes a port's whole terminal settings as a kernel struct termios2 through the
 * TCGETS2 and TCSETS2 ioctls. SavedTermios carries them as raw bytes, so callers never need the
 * kernel type. The speed functions each read the current settings first, then change or report
 * only the rates.
 */
#include "comm/LinuxTermios2.h"

#include <asm/termbits.h>
#include <cstring>
#include <sys/ioctl.h>

namespace comm::linux_tty {

// The saved bytes must hold a whole termios2, or the memcpy calls below would run past the buffer.
static_assert(sizeof(termios2) <= sizeof(SavedTermios::bytes));

namespace {

bool Get(int fd, termios2& settings) {
    return ::ioctl(fd, TCGETS2, &settings) == 0;
}
bool Set(int fd, const termios2& settings) {
    return ::ioctl(fd, TCSETS2, &settings) == 0;
}

} // namespace

bool SaveTermios(int fd, SavedTermios& saved) {
    termios2 settings{};
    if (!Get(fd, settings))
        return false;
    std::memcpy(saved.bytes, &settings, sizeof settings);
    return true;
}

bool RestoreTermios(int fd, const SavedTermios& saved) {
    termios2 settings{};
    std::memcpy(&settings, saved.bytes, sizeof settings);
    return Set(fd, settings);
}

bool SetCustomBaudRate(int fd, std::uint32_t baud) {
    termios2 settings{};
    if (!Get(fd, settings))
        return false;
    // Clears the output speed code and the input code shifted by IBSHIFT, then marks both BOTHER,
    // so the driver takes c_ispeed and c_ospeed as plain rates.
    settings.c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT));
    settings.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
    settings.c_ispeed = baud;
    settings.c_ospeed = baud;
    return Set(fd, settings);
}

std::optional<BaudRates> ReadBaudRates(int fd) {
    termios2 settings{};
    if (!Get(fd, settings))
        return std::nullopt;
    return BaudRates{settings.c_ispeed, settings.c_ospeed};
}

} // namespace comm::linux_tty
