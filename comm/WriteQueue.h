#pragma once
// The writer's queue of requests, with its bounds, and what a caller is told when a write
// is not queued.
//
// Threading: the component's thread pushes; the writer thread takes, waits and marks done;
// close and discard may come from either. pending() may be read from any thread.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace comm {

// The queue's bounds, counting the request being written as well as those queued. A sender
// faster than the line must meet a refusal it can report, never memory without limit.
//  - Bytes: 1 MiB is sixteen of the largest requests (65535 bytes), so a sender streaming a
//    large file in such requests keeps the line busy while it waits for room, and it is
//    already 10 s of line time at 1 Mbaud and 91 s at 115200 baud: more would buy nothing but
//    memory and a longer wait for whatever is sent next.
//  - Requests: the main window sends hexadecimal commands one request per byte, so a command
//    as long as the byte bound (a pasted 1 MB hex line holds 512 KiB) must fit whole. Each
//    queued request costs about 50 bytes beside its data, so a full count stays near 50 MiB:
//    bounded, and only reached by a command that size.
inline constexpr std::size_t kMaxQueuedWriteBytes = 1024 * 1024;
inline constexpr std::size_t kMaxQueuedWriteRequests = kMaxQueuedWriteBytes;

struct WriteQueueBounds {
    std::size_t bytes = kMaxQueuedWriteBytes;
    std::size_t requests = kMaxQueuedWriteRequests;
};

// What became of a write handed to the component.
enum class WriteQueueStatus {
    Queued,     // every request of the call is queued
    Invalid,    // no request, or one empty or longer than 65535 bytes: nothing is queued
    PortClosed, // the port is not open
    PortFailed, // the device failed or went away, or the writer ended: only StopComm leaves this
    Full,       // there is no room now for all of the call's requests: none is queued
    TooLarge,   // the call's requests are more than the queue ever holds: none is queued
};

struct WriteRequest {
    std::unique_ptr<char[]> block; // size bytes and a zero byte
    std::uint16_t size = 0;
};

// Requests leave in the order they came; a call's requests are queued all together or not
// at all, so no command goes out in part because the queue filled under it.
class WriteQueue {
public:
    explicit WriteQueue(WriteQueueBounds bounds = {}) : m_bounds(bounds) {}

    // Queued, PortFailed once closed, Full or TooLarge past a bound, Invalid for no request.
    WriteQueueStatus push(std::vector<WriteRequest> requests);
    std::optional<WriteRequest> tryTake();
    // Blocks until a request is queued (true) or the queue is closed (false).
    bool waitForRequest();
    void requestDone(); // the request taken last is written or dropped
    void close();       // refuses new requests and wakes the writer
    void discard();     // closes and drops what is still queued
    bool closed() const;
    int pending() const { return m_pending.load(std::memory_order_acquire); } // queued or being written
    std::size_t pendingBytes() const;

private:
    const WriteQueueBounds m_bounds;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<WriteRequest> m_requests;
    bool m_closed = false;
    std::size_t m_pendingBytes = 0; // of the requests queued or being written
    std::size_t m_takenBytes = 0;   // of the request being written
    std::atomic<int> m_pending{0};
};

} // namespace comm
