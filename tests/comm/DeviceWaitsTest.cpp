// What the local, demo and network devices share: the close event, the reader's wait for the
// wake event, the end of a write's wait, and the reader around the chunk assembler.
#include "comm/DeviceWaits.h"
#include "comm/ChunkReader.h"
#include "comm/CloseEvent.h"
#include "tests/comm/CommTestHelpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string_view>

using namespace std::chrono_literals;
using comm::ReadResult;
using comm::ReadStatus;
using comm::WaitOutcome;
using comm::WakeStatus;
using comm::WriteStatus;
using commtest::TestClock;

namespace {

// One row holds whether the close event is created, which events are signalled before the wait,
// and the status WaitForWake must return.
struct WakeCase {
    const char* name;
    bool createClose;
    bool wake;
    bool close;
    WakeStatus expected;
};

} // namespace

TEST(DeviceWaits, TheCloseEventWinsOverAWakeAndANewOneStartsUnsignalled) {
    const WakeCase cases[] = {
        {"wake alone", true, true, false, WakeStatus::Woken},
        {"close alone", true, false, true, WakeStatus::Stopped},
        {"both: close wins", true, true, true, WakeStatus::Stopped},
        {"no close event made", false, true, false, WakeStatus::Woken},
    };
    // A frozen clock, since nothing in these waits depends on time passing.
    const TestClock clock;
    for (const WakeCase& c : cases) {
        // Fresh events for each row, so no signal carries over.
        comm::CloseEvent closeEvent;
        comm::WakeEvent wake;
        if (c.createClose) {
            ASSERT_TRUE(closeEvent.create()) << c.name;
        }
        if (c.wake)
            wake.signal();
        if (c.close)
            closeEvent.signal();
        EXPECT_EQ(comm::WaitForWake(wake, closeEvent, clock), c.expected) << c.name;
        // The wait leaves the close signal as it found it: set after a close, unset otherwise.
        EXPECT_EQ(closeEvent.signalled(), c.close) << c.name;
    }

    // The component makes the event anew for every session: the last session's close is over.
    comm::CloseEvent closeEvent;
    comm::WakeEvent wake;
    ASSERT_TRUE(closeEvent.create());
    closeEvent.signal();
    // Creating again clears the earlier signal, so a wake now counts as a wake.
    ASSERT_TRUE(closeEvent.create());
    EXPECT_FALSE(closeEvent.signalled());
    wake.signal();
    EXPECT_EQ(comm::WaitForWake(wake, closeEvent, clock), WakeStatus::Woken);
}

TEST(DeviceWaits, AWriteEndsAtItsDeadlineButNotAtALookForAStall) {
    const TestClock clock;
    // The frozen clock never moves, so now stays the current time for every case.
    const auto now = clock.now();
    struct Case {
        const char* name;
        std::optional<comm::MonotonicClock::time_point> deadline;
        std::optional<WriteStatus> expected;
    };
    const Case cases[] = {
        {"deadline passed", now, WriteStatus::Failed},
        {"stall look before the deadline", now + 1ms, std::nullopt},
        {"no write timeout", std::nullopt, std::nullopt},
    };
    // A timed-out wait fails the write only when its deadline has come, and a deadline equal to
    // now counts as come. nullopt means the wait gives no result yet.
    for (const Case& c : cases)
        EXPECT_EQ(comm::AfterOutputWait(WaitOutcome::TimedOut, c.deadline, clock), c.expected) << c.name;
}

TEST(ChunkReader, AHangUpHandsOnTheBytesInHandFirstAndThenEndsEveryRead) {
    const TestClock clock;
    comm::ChunkReader reader(clock);
    // Null bytes are dropped, so the three bytes read become "ab".
    reader.setDropNulls(true);
    int rounds = 0;
    // A device that reads three bytes, then finds the device gone.
    const auto readThenGone = [&]() -> std::optional<ReadResult> {
        // Each call is one round of the device, and from the second call on it reports a hang-up.
        ++rounds;
        reader.nextStep();
        if (rounds > 1)
            return reader.hangUp();
        constexpr std::string_view bytes("a\0b", 3);
        std::memcpy(reader.readBuffer().data(), bytes.data(), bytes.size());
        reader.bytesRead(bytes.size());
        return std::nullopt;
    };

    const ReadResult first = reader.read(comm::CommTimeouts{}, 16, readThenGone);
    ASSERT_EQ(first.status, ReadStatus::Data);
    EXPECT_EQ(std::string_view(first.data.data(), first.data.size()), "ab");
    // There are two rounds in all across both reads, and any further step after the hang-up would
    // fail the count below.
    EXPECT_EQ(reader.read(comm::CommTimeouts{}, 16, readThenGone).status, ReadStatus::HungUp);
    EXPECT_EQ(rounds, 2) << "a hung-up device is not read again";
}
