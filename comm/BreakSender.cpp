#include "comm/BreakSender.h"

#include "comm/CommMessages.h"
#include "comm/SerialDevice.h"

namespace comm {

bool BreakSender::start(SerialDevice& device, MessageMailbox& mailbox, std::chrono::milliseconds length) {
    if (busy())
        return false;
    wait(); // the last break's thread has ended or is about to
    m_busy.store(true, std::memory_order_release);
    try {
        m_thread = std::thread([this, &device, &mailbox, length] {
            const bool sent = device.sendBreak(length);
            // Not busy before the end is told: its handler may start the next break.
            m_busy.store(false, std::memory_order_release);
            mailbox.post(CommMessage::BreakSent, 0, sent ? 1u : 0u); // no memory: nobody to tell
        });
    } catch (...) {
        m_busy.store(false, std::memory_order_release);
        throw;
    }
    return true;
}

void BreakSender::wait() {
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace comm
