#include "comm/ChunkCredit.h"

#include <algorithm>

namespace comm {

ChunkCredit::ChunkCredit(int limit)
    : m_limit(std::max(1, limit)), m_resumeAt(std::max(m_limit / 2, m_limit - kResumeBatchBytes)) {}

bool ChunkCredit::tryTake(int charge) noexcept {
    // Only the reader adds, so the count cannot pass the limit between the test and the add.
    if (m_outstanding.load(std::memory_order_acquire) >= m_limit)
        return false;
    const int now = m_outstanding.fetch_add(charge, std::memory_order_acq_rel) + charge;
    if (now > m_peak.load(std::memory_order_relaxed))
        m_peak.store(now, std::memory_order_relaxed);
    return true;
}

bool ChunkCredit::mayResume() const noexcept {
    return m_outstanding.load(std::memory_order_acquire) <= m_resumeAt;
}

void ChunkCredit::giveBack(int charge) noexcept {
    // The reader waits only after it saw the limit, and nothing adds while it waits, so the
    // outstanding charge falls past the resuming mark exactly once before the reader may go
    // on: signal then. Passing it at other times gives a spurious wake-up, which the reader
    // checks for.
    const int before = m_outstanding.fetch_sub(charge, std::memory_order_acq_rel);
    if (before > m_resumeAt && before - charge <= m_resumeAt)
        m_wake.signal();
}

} // namespace comm
