#pragma once
// The two worker threads of an open port. They touch nothing of the component but the
// device, their own state and two flags (FSendDataEmpty, the device gone); everything else
// travels as messages through the component's mailbox.
#include "comm/WriteQueue.h"
#include "comm/WriteStall.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <thread>
#include <vector>

namespace comm {

class ChunkCredit;
class MessageMailbox;
class SerialDevice;

// Each read asks for this much; OnReceiveData sees chunks of 1 to this many bytes.
inline constexpr std::size_t kReadChunkSize = 1024;

// Waits for chunks and line events and hands them to the receiver until the close event,
// a hang-up or the end of the device. Each chunk takes its charge of the credit first: while
// the receiver has the bound of undelivered bytes, the reader waits and leaves the bytes in
// the driver. When the device fails or goes away it sets deviceGone before it reports the
// hang-up, so the component refuses writes from then on instead of queuing them for a dead port.
class TReadThread {
public:
    // Starts the thread; throws std::system_error when it cannot be created.
    TReadThread(SerialDevice& device, MessageMailbox& mailbox, std::shared_ptr<ChunkCredit> credit,
                std::atomic<bool>& deviceGone);
    ~TReadThread();
    TReadThread(const TReadThread&) = delete;
    TReadThread& operator=(const TReadThread&) = delete;

    // Signals the close event, purges the receive side and waits for the thread to end.
    void stop();

private:
    void run() noexcept;
    bool handOn(const char* data, std::size_t size) noexcept;
    enum class Credit { Taken, Stopped, Failed };
    Credit takeCredit(int charge) noexcept;

    SerialDevice& m_device;
    MessageMailbox& m_mailbox;
    std::shared_ptr<ChunkCredit> m_credit;
    std::atomic<bool>& m_deviceGone;
    std::thread m_thread;
};

// Writes queued requests one at a time, in order, and reports each time the queue drains,
// and each time a write stalls or moves again (kWriteStallTimeout, WriteStall.h).
class TWriteThread {
public:
    TWriteThread(SerialDevice& device, MessageMailbox& mailbox, std::atomic<bool>& sendDataEmpty);
    ~TWriteThread();
    TWriteThread(const TWriteThread&) = delete;
    TWriteThread& operator=(const TWriteThread&) = delete;

    // Hands requests to the thread, all or none: PortFailed once the thread has ended or is
    // stopping, Full or TooLarge past the queue's bounds.
    WriteQueueStatus post(std::vector<WriteRequest> requests) { return m_queue.push(std::move(requests)); }
    int pendingCount() const { return m_queue.pending(); }

    // Signals the close event, purges the transmit side and waits for the thread to end.
    void stop();

private:
    void run() noexcept;
    void loop();

    SerialDevice& m_device;
    MessageMailbox& m_mailbox;
    std::atomic<bool>& m_sendDataEmpty;
    WriteQueue m_queue;
    WriteWatch m_watch;
    std::thread m_thread;
};

} // namespace comm
