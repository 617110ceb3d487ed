#include "comm/CloseEvent.h"

#include <system_error>

namespace comm {

bool CloseEvent::create() {
    m_signalled.store(false);
    try {
        m_event.emplace();
    } catch (const std::system_error&) {
        m_event.reset();
        return false;
    }
    return true;
}

void CloseEvent::signal() {
    // The flag first: a thread woken by the event then finds it set.
    m_signalled.store(true, std::memory_order_release);
    if (m_event)
        m_event->signal(); // never cleared, like a manual-reset event
}

} // namespace comm
