#pragma once
// What a failed system call on the port means to the component: the one place that reads
// the platform's error codes. Each caller decides what the kind means for what it was doing
// (a read that would block waits; a modem-line query that is not supported stops asking).
namespace comm {

enum class SystemError {
    Interrupted,  // a signal came first: do it again
    WouldBlock,   // nothing to do now: wait for the port to be ready
    NotSupported, // the device has no such thing (a pseudo-terminal's modem lines)
    Closed,       // the port was closed under the calling thread
    DeviceFailed, // the device failed or went away
};

// errno after a call on a terminal, an eventfd or poll (SystemErrors_linux.cpp).
SystemError ClassifyErrno(int error);

// Why a port cannot be opened, as the user is told it.
enum class PortAccess {
    Available,
    Absent, // no such device, or its node is left without a device behind it
    Denied, // the user lacks the rights (on Debian: not in the "dialout" group)
    Busy,   // another program holds it (its lock, or the terminal's exclusive mode)
    Failed, // anything else: the error number tells
};

// errno after opening or locking a port.
PortAccess ClassifyOpenErrno(int error);

} // namespace comm
