#pragma once
// The two worker threads of an open port. They touch nothing of the component but the
// device, their own state and the FSendDataEmpty flag; everything else travels as messages
// through the component's mailbox.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace comm {

class ChunkCredit;
class MessageMailbox;
class SerialDevice;

// Each read asks for this much; OnReceiveData sees chunks of 1 to this many bytes.
inline constexpr std::size_t kReadChunkSize = 1024;

// Waits for chunks and line events and hands them to the receiver until the close event,
// a hang-up or the end of the device. Each chunk takes its charge of the credit first: while
// the receiver has the bound of undelivered bytes, the reader waits and leaves the bytes in
// the driver.
class TReadThread {
public:
    // Starts the thread; throws std::system_error when it cannot be created.
    TReadThread(SerialDevice& device, MessageMailbox& mailbox, std::shared_ptr<ChunkCredit> credit);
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
    std::thread m_thread;
};

struct WriteRequest {
    std::unique_ptr<char[]> block; // size bytes and a zero byte
    std::uint16_t size = 0;
};

// The writer's own queue: requests leave it in the order they came.
class WriteQueue {
public:
    bool push(WriteRequest request); // false once closed
    std::optional<WriteRequest> tryTake();
    // Blocks until a request is queued (true) or the queue is closed (false).
    bool waitForRequest();
    void requestDone(); // the request taken last is written or dropped
    void close();       // refuses new requests and wakes the writer
    void discard();     // closes and drops what is still queued
    bool closed() const;
    int pending() const { return m_pending.load(std::memory_order_acquire); }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<WriteRequest> m_requests;
    bool m_closed = false;
    std::atomic<int> m_pending{0}; // queued or being written
};

// Writes queued requests one at a time, in order, and reports each time the queue drains.
class TWriteThread {
public:
    TWriteThread(SerialDevice& device, MessageMailbox& mailbox, std::atomic<bool>& sendDataEmpty);
    ~TWriteThread();
    TWriteThread(const TWriteThread&) = delete;
    TWriteThread& operator=(const TWriteThread&) = delete;

    // Hands a request to the thread; false once the thread has ended or is stopping.
    bool post(WriteRequest request) { return m_queue.push(std::move(request)); }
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
    std::thread m_thread;
};

} // namespace comm
