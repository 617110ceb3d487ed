// The wake event on Linux: an eventfd, readable while signalled.
#include "comm/WakeEvent.h"

#include <cerrno>
#include <cstdint>
#include <sys/eventfd.h>
#include <system_error>
#include <unistd.h>

namespace comm {

WakeEvent::WakeEvent() : m_event(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    if (!m_event)
        throw std::system_error(errno, std::generic_category(), "eventfd");
}

void WakeEvent::signal() noexcept {
    const std::uint64_t one = 1;
    // Only a counter at its maximum refuses (EAGAIN), and that one is signalled already.
    [[maybe_unused]] const ssize_t written = ::write(m_event.get(), &one, sizeof one);
}

void WakeEvent::clear() noexcept {
    std::uint64_t count = 0;
    // Reading resets the counter; EAGAIN means it was clear already.
    [[maybe_unused]] const ssize_t read = ::read(m_event.get(), &count, sizeof count);
}

} // namespace comm
