/*
 * Turns a hang-up or the end of a wait for input into a read result, handing on any bytes in hand
 * before the hang-up status.
 */
#include "comm/ChunkReader.h"

namespace comm {

ReadResult ChunkReader::hangUp() {
    // Set before delivering, so the next read returns HungUp at once.
    m_hungUp = true;
    if (m_assembler.haveBytes())
        return deliver();
    return OnlyStatus(ReadStatus::HungUp);
}

std::optional<ReadResult> ChunkReader::afterWait(WaitOutcome outcome) {
    switch (outcome) {
    case WaitOutcome::Closed:
        return OnlyStatus(ReadStatus::Stopped);
    case WaitOutcome::Gone:
        return OnlyStatus(ReadStatus::Gone);
    case WaitOutcome::HungUp:
        return hangUp();
    case WaitOutcome::TimedOut:
        if (m_assembler.overdue())
            return deliver();
        break;
    case WaitOutcome::Ready:
    case WaitOutcome::Retry:
        break;
    }
    return std::nullopt;
}

} // namespace comm
