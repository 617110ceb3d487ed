#pragma once
// The reader's side every device shares around the chunk assembler: the chunk being
// collected, whether the device hung up, the zero bytes it drops, and what a wait for input
// means for the chunk. The device does the reading and the waiting; one read round of its
// own at a time, until a round has something to hand on.
//
// Threading: the reader's alone, but for setDropNulls (the component's thread).
#include "comm/ChunkAssembler.h"
#include "comm/CommTypes.h"
#include "comm/PollWait.h"
#include "comm/SerialDevice.h"

#include <atomic>
#include <cstddef>
#include <optional>

namespace comm {

// A result that carries nothing but its status.
inline ReadResult OnlyStatus(ReadStatus status) {
    return ReadResult{status, {}, 0, 0, {}, std::nullopt};
}

class ChunkReader {
public:
    explicit ChunkReader(const MonotonicClock& clock) : m_assembler(clock) {}

    // readChunk: HungUp once the device hung up; otherwise the chunk being collected goes on
    // (or one starts under `timeouts`), and `round` runs until it returns a result.
    template <typename Round>
    ReadResult read(const CommTimeouts& timeouts, std::size_t chunkSize, Round&& round) {
        if (m_hungUp)
            return OnlyStatus(ReadStatus::HungUp);
        if (!m_assembler.collecting())
            m_assembler.startChunk(timeouts, chunkSize);
        for (;;) {
            if (std::optional<ReadResult> result = round())
                return *result;
        }
    }

    // What the round does next (ChunkAssembler): read into readBuffer, then bytesRead or
    // driverEmpty.
    ChunkAssembler::Step nextStep() { return m_assembler.nextStep(); }
    std::span<char> readBuffer() { return m_assembler.readBuffer(); }
    void bytesRead(std::size_t count) {
        m_assembler.bytesRead(count, m_dropNulls.load(std::memory_order_relaxed));
    }
    ChunkAssembler::Step driverEmpty() { return m_assembler.driverEmpty(); }

    ReadResult deliver() {
        return ReadResult{ReadStatus::Data, m_assembler.takeChunk(), 0, 0, {}, std::nullopt};
    }
    // The device went away: the bytes in hand are handed on first, then every read is HungUp.
    ReadResult hangUp();
    bool hungUp() const { return m_hungUp; }
    void setHungUp(bool hungUp) { m_hungUp = hungUp; }

    // After a wait for input: Stopped when the close event ended it, Gone when the descriptor
    // was closed under the thread, hangUp() when the device failed, the chunk when the wait
    // ran out at its time; nullopt: go round again.
    std::optional<ReadResult> afterWait(WaitOutcome outcome);

    void setDropNulls(bool drop) { m_dropNulls.store(drop); }

private:
    ChunkAssembler m_assembler;
    bool m_hungUp = false;
    std::atomic<bool> m_dropNulls{false};
};

} // namespace comm
