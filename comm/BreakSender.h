#pragma once
// Sends a break on a thread of its own, one at a time, so that the thread that asked for it
// never waits out its length, and reports its end through the component's mailbox
// (CommMessage::BreakSent, the value 1 when the device sent it).
//
// Threading: start, busy and wait are called from the component's thread; the break thread
// touches only the device (SerialDevice::sendBreak) and the mailbox.
#include <atomic>
#include <chrono>
#include <thread>

namespace comm {

class MessageMailbox;
class SerialDevice;

class BreakSender {
public:
    BreakSender() = default;
    ~BreakSender() { wait(); }
    BreakSender(const BreakSender&) = delete;
    BreakSender& operator=(const BreakSender&) = delete;

    // False while a break is under way; throws std::system_error when no thread can be made.
    bool start(SerialDevice& device, MessageMailbox& mailbox, std::chrono::milliseconds length);
    bool busy() const { return m_busy.load(std::memory_order_acquire); }
    // Waits for the break under way to end; the device's close event ends it early.
    void wait();

private:
    std::atomic<bool> m_busy{false};
    std::thread m_thread;
};

} // namespace comm
