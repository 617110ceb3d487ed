#pragma once
// A device's close event: the event its threads wait on together with their descriptor, and
// the flag they look at between waits. Once signalled it stays so until the next create, so
// every thread sees it, whenever it comes to wait.
//
// Threading: create and reset run on the component's thread while no worker runs; signal on
// the component's thread at any time; signalled and handle on any thread.
#include "comm/WakeEvent.h"

#include <atomic>
#include <optional>

namespace comm {

class CloseEvent {
public:
    // A fresh, unsignalled event; false when it cannot be created.
    bool create();
    void signal();
    void reset() { m_event.reset(); }

    bool signalled() const { return m_signalled.load(std::memory_order_acquire); }
    // What a wait watches; -1 before create, which a wait passes over.
    int handle() const { return m_event ? m_event->handle() : -1; }

private:
    std::optional<WakeEvent> m_event;
    std::atomic<bool> m_signalled{false};
};

} // namespace comm
