#pragma once
// Back-pressure on the receive path. Every received chunk the reader queues is charged its
// size and a fixed overhead for its message; the charge comes back when the chunk has been
// dispatched (or dropped with its receiver). While kMaxUndeliveredBytes are out, the reader
// stops taking bytes from the port, so the driver's buffer holds them and a device with flow
// control (or the writer of a pseudo-terminal) is held up: nothing is lost, and the memory
// the queued chunks take stays bounded.
//
// Threading: take and the waiting side are the reader's; giveBack runs on whichever thread
// dispatches or drops the chunk. The credit is shared (std::shared_ptr) by the component,
// its reader and every undelivered chunk, so a chunk delivered after the reader has ended
// returns its charge to a live object.
#include "comm/WakeEvent.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>

namespace comm {

// The fastest line an adapter on the bench runs: 12 Mbaud, ten bits a byte with start and
// stop bit.
inline constexpr int kFastestLineBytesPerSecond = 1'200'000;
// A receiving thread held up this long (a modal dialog, a slow disk under the log, a window
// being dragged) must not make the reader stop: an adapter without flow control overruns in
// its driver within milliseconds once nobody reads the port, and loses bytes unseen.
inline constexpr std::chrono::seconds kStallRiddenOut{10};
// What a queued chunk costs beyond its bytes: its message in the queue and the heap block's
// own bookkeeping (CommMessages.h checks the message's size), so many small chunks cannot
// take much more memory than the bound says.
inline constexpr int kChunkOverheadBytes = 128;
// At most this much is queued and not yet delivered, charged as above: about 14 s of a
// 12 Mbaud line in full chunks (CommThreads.cpp checks it against kStallRiddenOut), and the
// most the undelivered chunks hold in memory. The receiving thread dispatches them
// kMessagesPerTurn at a time between its other events (CommMessages.h), however many wait.
inline constexpr int kMaxUndeliveredBytes = 16 * 1024 * 1024;

// The charge of a chunk of `size` bytes.
constexpr int ChunkCharge(std::size_t size) {
    return static_cast<int>(size) + kChunkOverheadBytes;
}

// A reader held at the bound goes on once this much has been delivered (or half the bound,
// if that is less): 128 full chunks. Batches this small keep the reader and a slow receiving
// thread taking turns finely, as they did under a bound of 256 chunks; refilling megabytes at
// once would keep a core busy in one stretch and make the receiving thread's timers late.
inline constexpr int kResumeBatchBytes = 128 * ChunkCharge(1024);

class ChunkCredit {
public:
    // Throws std::system_error when the wake event cannot be created.
    explicit ChunkCredit(int limit = kMaxUndeliveredBytes);

    // Reader: takes `charge`; false while `limit` or more is out. The chunk that reaches the
    // limit is still taken, so a chunk larger than the limit cannot be held for ever.
    bool tryTake(int charge) noexcept;
    // Reader, after tryTake failed: true once the receiving side has delivered a batch
    // (kResumeBatchBytes, or half the bound if that is less). Resuming then rather than at the
    // first returned charge lets the reader post in batches instead of being woken for every
    // delivered chunk.
    bool mayResume() const noexcept;
    // Signalled when the outstanding charge falls to the resuming mark; the reader clears it
    // before it checks mayResume, then waits on it.
    WakeEvent& wakeEvent() noexcept { return m_wake; }

    // Any thread: returns what one chunk was charged.
    void giveBack(int charge) noexcept;

    int limit() const noexcept { return m_limit; }
    int outstanding() const noexcept { return m_outstanding.load(std::memory_order_acquire); }
    int peak() const noexcept { return m_peak.load(std::memory_order_relaxed); } // since creation

private:
    const int m_limit;
    const int m_resumeAt; // the reader resumes at this much outstanding or less
    std::atomic<int> m_outstanding{0};
    std::atomic<int> m_peak{0}; // written by the reader only
    WakeEvent m_wake;
};

// One chunk's charge taken: given back when the token goes, with the event that carries it.
class ChunkCreditToken {
public:
    ChunkCreditToken() = default;
    ChunkCreditToken(std::shared_ptr<ChunkCredit> credit, int charge) noexcept
        : m_credit(std::move(credit)), m_charge(charge) {}
    ~ChunkCreditToken() { release(); }
    ChunkCreditToken(ChunkCreditToken&& other) noexcept
        : m_credit(std::move(other.m_credit)), m_charge(other.m_charge) {}
    ChunkCreditToken& operator=(ChunkCreditToken&& other) noexcept {
        if (this != &other) {
            release();
            m_credit = std::move(other.m_credit);
            m_charge = other.m_charge;
        }
        return *this;
    }
    ChunkCreditToken(const ChunkCreditToken&) = delete;
    ChunkCreditToken& operator=(const ChunkCreditToken&) = delete;

private:
    void release() noexcept {
        if (m_credit)
            m_credit->giveBack(m_charge);
        m_credit.reset();
    }

    std::shared_ptr<ChunkCredit> m_credit;
    int m_charge = 0;
};

} // namespace comm
