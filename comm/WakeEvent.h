#pragma once
// An event one thread signals and another waits on, together with the port's close event,
// through SerialDevice::waitForWake. It stays signalled until cleared, so a signal given
// before the waiter arrives is not lost. One implementation per platform (WakeEvent_linux.cpp).
#include "core/UniqueFd.h"

namespace comm {

class WakeEvent {
public:
    WakeEvent(); // throws std::system_error when the event cannot be created
    WakeEvent(const WakeEvent&) = delete;
    WakeEvent& operator=(const WakeEvent&) = delete;

    void signal() noexcept; // any thread
    void clear() noexcept;  // the waiting thread, before it checks what it waits for
    int handle() const noexcept { return m_event.get(); }

private:
    core::UniqueFd m_event;
};

} // namespace comm
