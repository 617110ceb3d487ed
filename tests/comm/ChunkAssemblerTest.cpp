// How received bytes become chunks: the reader's steps over a driver double, on a clock that
// moves only while the reader waits, so a quiet hour takes no time.
#include "comm/ChunkAssembler.h"
#include "comm/CommTypes.h"
#include "tests/comm/CommTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using comm::ChunkAssembler;
using comm::CommTimeouts;
using Action = ChunkAssembler::Action;
using Ms = std::chrono::milliseconds;

namespace {

// The size every chunk is started with; rows holding more bytes than this are cut at it.
constexpr std::size_t kChunkSize = 1024;
// The largest 32-bit value, used as a timeout; in the rows it makes a chunk go at once with
// whatever has arrived.
constexpr std::uint32_t kMaxDword = 0xFFFFFFFFu;

struct Arrival {
    Ms at;
    std::string bytes;
};

struct Delivery {
    std::string bytes;
    Ms at;
};

// Only an arrival's count matters to the table, so its bytes are all alike.
Arrival Bytes(Ms at, std::size_t count) {
    return Arrival{at, std::string(count, 'x')};
}

// Plays the reader (PosixSerialDevice::readChunk) against a driver that receives `arrivals`
// at their times. A read takes everything that has arrived; a wait ends at the next arrival
// or at its deadline, and moves the clock there; bytes that arrive just as the deadline
// passes find the wait timed out. Between two chunks the reader may pause, as
// when it waits for the receiver to catch up.
class ReaderDouble {
public:
    // Arrivals keep the given order and only the front is ever looked at, so each list must be
    // sorted by time.
    ReaderDouble(CommTimeouts timeouts, std::vector<Arrival> arrivals, Ms pauseBetweenChunks = 0ms)
        : m_timeouts(timeouts), m_arrivals(arrivals.begin(), arrivals.end()), m_pause(pauseBetweenChunks) {}

    // Every chunk until nothing more can complete.
    std::vector<Delivery> play(bool dropNulls = false) {
        std::vector<Delivery> delivered;
        while (std::optional<std::string> chunk = nextChunk(dropNulls)) {
            delivered.push_back(Delivery{*chunk, elapsed()});
            // The pause moves the clock after each delivery, so the next chunk starts that much
            // later.
            m_clock.advance(m_pause);
        }
        return delivered;
    }

private:
    std::optional<std::string> nextChunk(bool dropNulls) {
        m_assembler.startChunk(m_timeouts, kChunkSize);
        for (;;) {
            ChunkAssembler::Step step = m_assembler.nextStep();
            // A read that finds bytes reports them and asks again; one that finds none hands the
            // choice to driverEmpty, which may deliver or wait.
            if (step.action == Action::Read) {
                if (const std::size_t count = read(); count > 0) {
                    m_assembler.bytesRead(count, dropNulls);
                    continue;
                }
                step = m_assembler.driverEmpty();
            }
            if (step.action == Action::Deliver)
                return take();
            // When nothing can arrive and no chunk can time out, the play ends with no further
            // chunk.
            if (!wait(step.until))
                return std::nullopt;
            // A wait that ended at its deadline delivers only if the assembler calls the chunk
            // overdue; otherwise the loop reads again. Bytes arriving exactly at the deadline are
            // not read first: with interval 10, three bytes at 0 ms and four at 10 ms, the three
            // go at 10 ms and the four go at 20 ms.
            if (m_timedOut && m_assembler.overdue())
                return take();
        }
    }

    std::size_t read() {
        std::string held;
        // Takes every arrival whose time has come, several at once if they piled up during a wait
        // or a pause.
        while (!m_arrivals.empty() && m_start + m_arrivals.front().at <= m_clock.now()) {
            held += m_arrivals.front().bytes;
            m_arrivals.pop_front();
        }
        const std::span<char> buffer = m_assembler.readBuffer();
        EXPECT_LE(held.size(), buffer.size()) << "rows keep each read within the buffer";
        std::memcpy(buffer.data(), held.data(), std::min(held.size(), buffer.size()));
        return held.size();
    }

    // False when nothing can happen any more: no arrival to come and no chunk to time out.
    bool wait(std::optional<comm::MonotonicClock::time_point> until) {
        const std::optional<comm::MonotonicClock::time_point> next =
            m_arrivals.empty() ? std::nullopt : std::optional(m_start + m_arrivals.front().at);
        // With no arrival left, the wait goes on only if there is a deadline and bytes in hand for
        // it to deliver.
        if (!next && (!until || !m_assembler.haveBytes()))
            return false;
        // A tie goes to the deadline: a deadline equal to the next arrival counts as timed out.
        m_timedOut = !next || (until && *until <= *next);
        moveTo(m_timedOut ? *until : *next);
        return true;
    }

    std::string take() {
        const std::span<const char> chunk = m_assembler.takeChunk();
        return std::string(chunk.begin(), chunk.end());
    }

    void moveTo(comm::MonotonicClock::time_point when) {
        // Never moves backward: an arrival that came during a pause already lies behind the clock,
        // so the step is zero.
        m_clock.advance(std::max(when - m_clock.now(), {}));
    }
    Ms elapsed() const { return std::chrono::duration_cast<Ms>(m_clock.now() - m_start); }

    commtest::TestClock m_clock;
    // Declared after m_clock and before m_assembler, since both are initialised from the clock and
    // member order makes it ready first.
    const comm::MonotonicClock::time_point m_start = m_clock.now();
    ChunkAssembler m_assembler{m_clock};
    CommTimeouts m_timeouts;
    std::deque<Arrival> m_arrivals;
    Ms m_pause;
    // Whether the last wait ended at its deadline rather than at an arrival.
    bool m_timedOut = false;
};

struct ChunkCase {
    const char* name;
    CommTimeouts timeouts;
    std::vector<Arrival> arrivals;
    Ms pause;                                       // between chunks
    std::vector<std::pair<std::size_t, Ms>> chunks; // size, and when it completes
};

// Lets gtest print a case by its name.
void PrintTo(const ChunkCase& c, std::ostream* out) {
    *out << c.name;
}

class ChunkAssemblerTest : public ::testing::TestWithParam<ChunkCase> {};

} // namespace

TEST_P(ChunkAssemblerTest, ChunksAndTheirTimes) {
    const ChunkCase& c = GetParam();
    std::vector<std::pair<std::size_t, Ms>> chunks;
    // Only each chunk's size and completion time are compared, not its bytes.
    for (const Delivery& delivery : ReaderDouble(c.timeouts, c.arrivals, c.pause).play())
        chunks.emplace_back(delivery.bytes.size(), delivery.at);
    EXPECT_EQ(chunks, c.chunks);
}

// The rows bear out the first three timeouts as interval, per-byte multiplier and constant in ms:
// with {0, 2, 100} a byte at 5 ms completes at 2 × 1024 + 100 = 2148 ms; with interval 10 and
// constant 100, bytes every 8 ms never leave a 10 ms gap, so the total cuts 13 bytes at 100 ms and
// the last two wait until 112 + 10 = 122 ms; after a 1 h pause 76 leftover bytes go at once, but
// 50 more arriving mid-pause end at 1 h + 10 ms.
INSTANTIATE_TEST_SUITE_P(
    Table, ChunkAssemblerTest,
    ::testing::Values(
        ChunkCase{"interval_cuts_at_a_quiet_line",
                  {10, 0, 0, 0, 0},
                  {Bytes(0ms, 3), Bytes(50ms, 4)},
                  0ms,
                  {{3, 10ms}, {4, 60ms}}},
        ChunkCase{"bytes_arriving_as_the_interval_passes_start_the_next_chunk",
                  {10, 0, 0, 0, 0},
                  {Bytes(0ms, 3), Bytes(10ms, 4)},
                  0ms,
                  {{3, 10ms}, {4, 20ms}}},
        ChunkCase{"bytes_closer_than_the_interval_join",
                  {10, 0, 0, 0, 0},
                  {Bytes(0ms, 3), Bytes(8ms, 4), Bytes(16ms, 2)},
                  0ms,
                  {{9, 26ms}}},
        ChunkCase{"interval_zero_ignores_a_quiet_hour",
                  {0, 0, 0, 0, 0},
                  {Bytes(0ms, 1000), Bytes(1h, 1048)},
                  0ms,
                  {{1024, 1h}, {1024, 1h}}},
        ChunkCase{"size_cuts_a_burst_and_the_rest_waits_for_the_interval",
                  {50, 0, 0, 0, 0},
                  {Bytes(0ms, 2500)},
                  0ms,
                  {{1024, 0ms}, {1024, 0ms}, {452, 50ms}}},
        ChunkCase{"total_time_cuts_a_trickle",
                  {10, 0, 100, 0, 0},
                  {Bytes(0ms, 1), Bytes(8ms, 1), Bytes(16ms, 1), Bytes(24ms, 1), Bytes(32ms, 1),
                   Bytes(40ms, 1), Bytes(48ms, 1), Bytes(56ms, 1), Bytes(64ms, 1), Bytes(72ms, 1),
                   Bytes(80ms, 1), Bytes(88ms, 1), Bytes(96ms, 1), Bytes(104ms, 1), Bytes(112ms, 1)},
                  0ms,
                  {{13, 100ms}, {2, 122ms}}},
        ChunkCase{"total_time_passing_with_nothing_starts_over",
                  {0, 0, 100, 0, 0},
                  {Bytes(250ms, 3)},
                  0ms,
                  {{3, 300ms}}},
        ChunkCase{
            "total_time_grows_with_the_chunk_size", {0, 2, 100, 0, 0}, {Bytes(5ms, 1)}, 0ms, {{1, 2148ms}}},
        ChunkCase{"at_once_when_data",
                  {kMaxDword, 0, 0, 0, 0},
                  {Bytes(0ms, 3), Bytes(5ms, 2)},
                  0ms,
                  {{3, 0ms}, {2, 5ms}}},
        ChunkCase{"at_once_or_after_the_constant_starting_over",
                  {kMaxDword, kMaxDword, 300, 0, 0},
                  {Bytes(400ms, 2)},
                  0ms,
                  {{2, 400ms}}},
        ChunkCase{"a_remainder_left_before_a_pause_ends_at_once_when_the_line_stayed_quiet",
                  {10, 0, 0, 0, 0},
                  {Bytes(0ms, 1100)},
                  1h,
                  {{1024, 0ms}, {76, 1h}}},
        ChunkCase{"bytes_received_during_a_pause_continue_the_remainder",
                  {10, 0, 0, 0, 0},
                  {Bytes(0ms, 1100), Bytes(30min, 50)},
                  1h,
                  {{1024, 0ms}, {126, 1h + 10ms}}}),
    [](const ::testing::TestParamInfo<ChunkCase>& info) { return std::string(info.param.name); });

TEST(ChunkAssembler, DroppedZeroBytesNeitherCountNorStartTheInterval) {
    // The two zero bytes at 0 ms are dropped and start no 10 ms interval, so the chunk waits for
    // the data at 50 ms and closes at 60 ms with its zeros removed.
    const std::vector<Delivery> chunks =
        ReaderDouble({10, 0, 0, 0, 0},
                     {Arrival{0ms, std::string("\0\0", 2)}, Arrival{50ms, std::string("a\0b\0\0c", 6)}})
            .play(/*dropNulls=*/true);
    ASSERT_EQ(chunks.size(), 1u);
    EXPECT_EQ(chunks[0].bytes, "abc");
    EXPECT_EQ(chunks[0].at, 60ms);
}

// A stream of whole chunks costs no read that finds nothing: after a read that emptied the
// driver, a chunk that starts with nothing in hand waits for input first.
TEST(ChunkAssembler, AChunkStartingEmptyHandedAfterTheDriverWasEmptiedWaitsBeforeItReads) {
    commtest::TestClock clock;
    for (const bool readFilledTheBuffer : {false, true}) {
        SCOPED_TRACE(readFilledTheBuffer ? "the read filled the buffer" : "the read emptied the driver");
        // The second argument is the read size. When it equals the chunk size, a 1024-byte read
        // filled the buffer and more may be waiting, so the next chunk reads first; with the
        // default size the same read counts as having emptied the driver, so the next chunk waits.
        ChunkAssembler assembler(clock, readFilledTheBuffer ? kChunkSize : ChunkAssembler::kDefaultReadSize);
        assembler.startChunk({10, 0, 0, 0, 0}, kChunkSize);
        ASSERT_EQ(assembler.nextStep().action, Action::Read);
        assembler.bytesRead(kChunkSize, false);
        ASSERT_EQ(assembler.nextStep().action, Action::Deliver);
        EXPECT_EQ(assembler.takeChunk().size(), kChunkSize);

        assembler.startChunk({10, 0, 0, 0, 0}, kChunkSize);
        const ChunkAssembler::Step next = assembler.nextStep();
        EXPECT_EQ(next.action, readFilledTheBuffer ? Action::Read : Action::Wait);
        EXPECT_EQ(next.until, std::nullopt); // nothing in hand: no interval runs
    }
}
