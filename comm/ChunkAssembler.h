#pragma once
// Cuts what the reader takes from the driver into chunks by the read-timeout rule
// (ChunkTimer). It keeps the bytes of the last read, fills the chunk being collected from
// them, and tells the reader what to do next: hand the chunk on, read the driver, or wait
// for input until a time. The reader does the reading and the waiting, and the clock is
// handed in, so the rules are tested without a port and without waiting.
//
// Every byte is timed by the read that took it from the driver. A chunk's time starts when
// the reader starts it, also after a wait between two chunks (for the receiver to catch up):
// that wait neither cuts nor ends a chunk. So bytes left over from a read before such a wait
// end their chunk at once if the driver handed over nothing since (the line was quiet all
// along), while what the driver collected meanwhile continues it, as bytes read back to back
// always do.
//
// Threading: the reader's alone.
#include "comm/ChunkTimer.h"
#include "comm/MonotonicClock.h"

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace comm {

struct CommTimeouts;

class ChunkAssembler {
public:
    using time_point = MonotonicClock::time_point;

    // One read takes what the driver holds, up to this much; chunks are cut from it.
    static constexpr std::size_t kDefaultReadSize = 64 * 1024;

    enum class Action {
        Deliver, // the chunk is complete: takeChunk
        Read,    // read the driver into readBuffer, then call bytesRead or driverEmpty
        Wait,    // wait for input until `until` (none: no limit); after a timeout ask overdue
    };
    struct Step {
        Action action = Action::Read;
        std::optional<time_point> until; // Wait only
    };

    explicit ChunkAssembler(const MonotonicClock& clock, std::size_t readSize = kDefaultReadSize);

    // True from startChunk until takeChunk: a chunk being collected survives anything the
    // reader reports in between (line events).
    bool collecting() const { return m_timer.has_value(); }
    // Starts a chunk of at most chunkSize bytes under the timeouts; bytes left over from the
    // last read go into it first.
    void startChunk(const CommTimeouts& timeouts, std::size_t chunkSize);

    // What the reader does next while collecting.
    Step nextStep();
    // Read: where the read puts the bytes; then one of these two.
    std::span<char> readBuffer() { return m_staging; }
    void bytesRead(std::size_t count, bool dropNulls);
    Step driverEmpty(); // the read found nothing: Deliver or Wait

    // After a wait that timed out: true when the chunk is due now (then Deliver).
    bool overdue() const;
    // Bytes in the chunk being collected: what a hang-up hands on before it is reported.
    bool haveBytes() const { return collecting() && m_length > 0; }
    // Ends the chunk; the bytes stay valid until the next startChunk.
    std::span<const char> takeChunk();

private:
    void takeStaged();
    bool full() const { return m_length == m_chunkSize; }

    const MonotonicClock& m_clock;
    std::vector<char> m_staging; // the last read's bytes
    std::size_t m_stagedBegin = 0;
    std::size_t m_stagedEnd = 0;
    time_point m_stagedAt;
    bool m_driverEmptied = false; // the last read took less than it asked for
    std::vector<char> m_chunk;
    std::size_t m_chunkSize = 0;
    std::size_t m_length = 0;
    std::optional<ChunkTimer> m_timer;
};

} // namespace comm
