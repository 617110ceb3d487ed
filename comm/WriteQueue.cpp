/*
 * Keeps write requests in a mutex-guarded deque, with a byte total and an atomic request count
 * that both include the request being written. push checks a whole batch, queues it and wakes the
 * writer. The writer waits, takes one request with tryTake and must call requestDone for it before
 * taking the next, since only the size taken last is remembered. close wakes every waiter; discard
 * also drops what is queued.
 */
#include "comm/WriteQueue.h"

namespace comm {

WriteQueueStatus WriteQueue::push(std::vector<WriteRequest> requests) {
    std::size_t bytes = 0;
    for (const WriteRequest& request : requests) {
        if (request.size == 0 || !request.block)
            return WriteQueueStatus::Invalid;
        bytes += request.size;
    }
    if (requests.empty())
        return WriteQueueStatus::Invalid;
    // Checked before locking: a batch over the bounds could not fit even in an empty queue, so it
    // is TooLarge rather than Full.
    if (bytes > m_bounds.bytes || requests.size() > m_bounds.requests)
        return WriteQueueStatus::TooLarge;
    {
        const std::lock_guard lock(m_mutex);
        if (m_closed)
            return WriteQueueStatus::PortFailed;
        const auto pending = static_cast<std::size_t>(m_pending.load(std::memory_order_relaxed));
        // With the default bounds, 1,000,000 bytes pending plus a 60,000-byte batch passes
        // 1,048,576, so the answer is Full and nothing of the batch is queued.
        if (m_pendingBytes + bytes > m_bounds.bytes || pending + requests.size() > m_bounds.requests)
            return WriteQueueStatus::Full;
        for (WriteRequest& request : requests)
            m_requests.push_back(std::move(request));
        m_pendingBytes += bytes;
        m_pending.fetch_add(static_cast<int>(requests.size()), std::memory_order_acq_rel);
    }
    m_wake.notify_one();
    return WriteQueueStatus::Queued;
}

std::optional<WriteRequest> WriteQueue::tryTake() {
    const std::lock_guard lock(m_mutex);
    if (m_requests.empty())
        return std::nullopt;
    WriteRequest request = std::move(m_requests.front());
    m_requests.pop_front();
    m_takenBytes = request.size;
    return request;
}

bool WriteQueue::waitForRequest() {
    std::unique_lock lock(m_mutex);
    m_wake.wait(lock, [this] { return m_closed || !m_requests.empty(); });
    return !m_closed;
}

void WriteQueue::requestDone() {
    const std::lock_guard lock(m_mutex);
    m_pendingBytes -= m_takenBytes;
    m_takenBytes = 0;
    m_pending.fetch_sub(1, std::memory_order_acq_rel);
}

void WriteQueue::close() {
    {
        const std::lock_guard lock(m_mutex);
        m_closed = true;
    }
    m_wake.notify_all();
}

void WriteQueue::discard() {
    const std::lock_guard lock(m_mutex);
    m_closed = true;
    for (const WriteRequest& request : m_requests)
        m_pendingBytes -= request.size;
    m_pending.fetch_sub(static_cast<int>(m_requests.size()), std::memory_order_acq_rel);
    m_requests.clear();
}

bool WriteQueue::closed() const {
    const std::lock_guard lock(m_mutex);
    return m_closed;
}

std::size_t WriteQueue::pendingBytes() const {
    const std::lock_guard lock(m_mutex);
    return m_pendingBytes;
}

} // namespace comm
