#include "comm/SystemErrors.h"

#include <cerrno>

namespace comm {

SystemError ClassifyErrno(int error) {
    switch (error) {
    case EINTR:
        return SystemError::Interrupted;
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    case EWOULDBLOCK:
#endif
        return SystemError::WouldBlock;
    // A device without modem lines or error counters (a pseudo-terminal, some USB adapters)
    // refuses their ioctls with one of these.
    case ENOTTY:
    case EINVAL:
    case ENOSYS:
        return SystemError::NotSupported;
    case EBADF:
        return SystemError::Closed;
    default:
        return SystemError::DeviceFailed; // EIO, ENXIO, ENODEV and anything unexpected
    }
}

PortAccess ClassifyOpenErrno(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENODEV:
    case ENXIO:
        return PortAccess::Absent;
    case EACCES:
    case EPERM:
        return PortAccess::Denied;
    case EBUSY:
    case EAGAIN: // flock(LOCK_NB) on a port another descriptor holds
#if EWOULDBLOCK != EAGAIN
    case EWOULDBLOCK:
#endif
        return PortAccess::Busy;
    default:
        return PortAccess::Failed;
    }
}

} // namespace comm
