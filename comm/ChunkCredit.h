#pragma once
// Back-pressure on the receive path. Every received chunk the reader queues takes one
// credit; the credit comes back when the chunk has been dispatched (or dropped with its
// receiver). While kMaxUndeliveredChunks are out, the reader stops taking bytes from the
// port, so the driver's buffer holds them and a device with flow control (or the writer of a
// pseudo-terminal) is held up: nothing is lost, and the receiving thread never has more
// chunks queued than it can work off quickly.
//
// Threading: take and the waiting side are the reader's; giveBack runs on whichever thread
// dispatches or drops the chunk. The credit is shared (std::shared_ptr) by the component,
// its reader and every undelivered chunk, so a chunk delivered after the reader has ended
// returns its credit to a live object.
#include "comm/WakeEvent.h"

#include <atomic>
#include <memory>

namespace comm {

// At most this many received chunks (of at most 1024 bytes each, so at most 256 KiB) are
// queued and not yet delivered. The receiving thread dispatches them kMessagesPerTurn at a
// time between its other events (CommMessages.h); the bound is what a receiver that falls
// behind holds in memory before the driver's buffer has to. Measured with comm_bench (a
// 50 us handler under a pty flood), bounds of 64 to 1024 gave the same throughput.
inline constexpr int kMaxUndeliveredChunks = 256;

class ChunkCredit {
public:
    // Throws std::system_error when the wake event cannot be created.
    explicit ChunkCredit(int limit = kMaxUndeliveredChunks);

    // Reader: takes one credit; false while `limit` chunks are undelivered.
    bool tryTake() noexcept;
    // Reader, after tryTake failed: true once the receiving side has delivered half of the
    // bound. Resuming then rather than at the first returned credit lets the reader post in
    // batches instead of being woken for every delivered chunk.
    bool mayResume() const noexcept;
    // Signalled when the count falls to the resuming mark; the reader clears it before it
    // checks mayResume, then waits on it.
    WakeEvent& wakeEvent() noexcept { return m_wake; }

    // Any thread: returns one credit.
    void giveBack() noexcept;

    int limit() const noexcept { return m_limit; }
    int outstanding() const noexcept { return m_outstanding.load(std::memory_order_acquire); }
    int peak() const noexcept { return m_peak.load(std::memory_order_relaxed); } // since creation

private:
    const int m_limit;
    const int m_resumeAt; // the reader resumes at this many undelivered chunks or fewer
    std::atomic<int> m_outstanding{0};
    std::atomic<int> m_peak{0}; // written by the reader only
    WakeEvent m_wake;
};

// One credit taken: given back when the token goes, with the event that carries it.
class ChunkCreditToken {
public:
    ChunkCreditToken() = default;
    explicit ChunkCreditToken(std::shared_ptr<ChunkCredit> credit) noexcept : m_credit(std::move(credit)) {}
    ~ChunkCreditToken() {
        if (m_credit)
            m_credit->giveBack();
    }
    ChunkCreditToken(ChunkCreditToken&&) noexcept = default;
    ChunkCreditToken& operator=(ChunkCreditToken&& other) noexcept {
        if (this != &other) {
            if (m_credit)
                m_credit->giveBack();
            m_credit = std::move(other.m_credit);
        }
        return *this;
    }
    ChunkCreditToken(const ChunkCreditToken&) = delete;
    ChunkCreditToken& operator=(const ChunkCreditToken&) = delete;

private:
    std::shared_ptr<ChunkCredit> m_credit;
};

} // namespace comm
