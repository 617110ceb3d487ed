#include "comm/ChunkAssembler.h"

#include "comm/CommTypes.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace comm {

ChunkAssembler::ChunkAssembler(const MonotonicClock& clock, std::size_t readSize)
    : m_clock(clock), m_staging(std::max<std::size_t>(readSize, 1)) {}

void ChunkAssembler::startChunk(const CommTimeouts& timeouts, std::size_t chunkSize) {
    if (m_chunk.size() < chunkSize)
        m_chunk.resize(chunkSize);
    m_chunkSize = chunkSize;
    m_length = 0;
    m_timer.emplace(timeouts, chunkSize, m_clock.now());
}

ChunkAssembler::Step ChunkAssembler::nextStep() {
    takeStaged();
    if (full())
        return Step{Action::Deliver, std::nullopt};
    // A chunk that starts with nothing in hand, right after a read that left the driver
    // empty, waits before it reads: that saves a read that finds nothing on every chunk of a
    // stream. Anything in hand has a time that the next read may move on, so it is always
    // read after.
    const bool startsEmptyHanded = m_length == 0 && m_stagedBegin == m_stagedEnd;
    if (std::exchange(m_driverEmptied, false) && startsEmptyHanded)
        return driverEmpty();
    return Step{Action::Read, std::nullopt};
}

void ChunkAssembler::bytesRead(std::size_t count, bool dropNulls) {
    count = std::min(count, m_staging.size());
    m_driverEmptied = count < m_staging.size();
    m_stagedAt = m_clock.now();
    if (dropNulls) {
        const auto end =
            std::remove(m_staging.begin(), m_staging.begin() + static_cast<std::ptrdiff_t>(count), '\0');
        count = static_cast<std::size_t>(end - m_staging.begin());
    }
    m_stagedBegin = 0;
    m_stagedEnd = count;
}

ChunkAssembler::Step ChunkAssembler::driverEmpty() {
    // Everything the driver held is in hand: complete the chunk by time, or wait.
    std::optional<time_point> deadline = m_timer->deadline();
    if (deadline && m_clock.now() >= *deadline) {
        if (m_length > 0)
            return Step{Action::Deliver, std::nullopt};
        // The total time passed with nothing received: start over rather than hand on an
        // empty chunk.
        m_timer->restart(m_clock.now());
        deadline = m_timer->deadline();
    }
    return Step{Action::Wait, deadline};
}

bool ChunkAssembler::overdue() const {
    // Nothing arrived until the deadline: complete now, before bytes that come in after it
    // could be read into this chunk.
    if (!haveBytes())
        return false;
    const std::optional<time_point> deadline = m_timer->deadline();
    return deadline && m_clock.now() >= *deadline;
}

std::span<const char> ChunkAssembler::takeChunk() {
    m_timer.reset();
    return std::span<const char>(m_chunk.data(), m_length);
}

void ChunkAssembler::takeStaged() {
    const std::size_t take = std::min(m_chunkSize - m_length, m_stagedEnd - m_stagedBegin);
    if (take == 0)
        return;
    std::memcpy(m_chunk.data() + m_length, m_staging.data() + m_stagedBegin, take);
    m_length += take;
    m_stagedBegin += take;
    m_timer->bytesArrived(m_stagedAt);
}

} // namespace comm
