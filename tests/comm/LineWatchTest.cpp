// The reader's watch over line errors and modem lines, over a double of the driver and a
// clock the test moves: what it reports and when, and what a refused query means.
#include "comm/LineWatch.h"
#include "tests/comm/CommTestHelpers.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::chrono_literals;
using comm::DriverAnswer;
using comm::kLineCheckPeriod;
using comm::LineErrorCounters;
using comm::ModemLines;
using comm::ReadStatus;
using comm::SystemError;

namespace {

// Answers every query with what the test last set, and counts the queries.
class DriverLines final : public comm::LineSource {
public:
    DriverAnswer<LineErrorCounters> errorCounters() override {
        ++counterQueries;
        return counters;
    }
    DriverAnswer<ModemLines> modemLines() override {
        ++modemQueries;
        return modem;
    }

    DriverAnswer<LineErrorCounters> counters{LineErrorCounters{}, SystemError::DeviceFailed};
    DriverAnswer<ModemLines> modem{ModemLines{}, SystemError::DeviceFailed};
    int counterQueries = 0;
    int modemQueries = 0;
};

template <typename Snapshot> DriverAnswer<Snapshot> Answer(const Snapshot& snapshot) {
    return {snapshot, SystemError::DeviceFailed};
}
DriverAnswer<LineErrorCounters> RefusedCounters(SystemError error) {
    return {std::nullopt, error};
}
DriverAnswer<ModemLines> RefusedLines(SystemError error) {
    return {std::nullopt, error};
}

class LineWatchTest : public ::testing::Test {
protected:
    commtest::TestClock clock;
    DriverLines driver;
    comm::LineWatch watch{driver, clock};
};

} // namespace

TEST_F(LineWatchTest, ReportsWhatMovedOncePerPeriod) {
    watch.start();
    driver.counters = Answer(LineErrorCounters{1, 0, 0, 0, 0});               // a framing error
    driver.modem = Answer(ModemLines{false, false, false, /*carrier=*/true}); // carrier came up
    clock.advance(kLineCheckPeriod - 1ms);
    EXPECT_EQ(watch.checkIfDue(), std::nullopt); // not yet due: the driver is not asked
    EXPECT_EQ(driver.counterQueries, 1);
    EXPECT_EQ(watch.wakeBy(std::nullopt), clock.now() + 1ms);
    EXPECT_EQ(watch.wakeBy(clock.now()), clock.now()); // an earlier deadline stays

    clock.advance(1ms);
    const std::optional<comm::ReadResult> moved = watch.checkIfDue();
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->status, ReadStatus::LineEvents);
    EXPECT_EQ(moved->errors, comm::CE_FRAME);
    EXPECT_EQ(moved->errorCounts, (LineErrorCounters{1, 0, 0, 0, 0}));
    EXPECT_EQ(moved->modemEvents, comm::MODEM_EVENT_RLSD);
    EXPECT_EQ(moved->modemLines, comm::MS_RLSD_ON);

    // The next look is a period later, and sees nothing new.
    EXPECT_EQ(watch.wakeBy(std::nullopt), clock.now() + kLineCheckPeriod);
    clock.advance(kLineCheckPeriod);
    EXPECT_EQ(watch.checkIfDue(), std::nullopt);
    EXPECT_EQ(driver.counterQueries, 3);
    EXPECT_EQ(driver.modemQueries, 3);
}

// CTS and DSR raise no modem event of their own, but a lamp must follow them all the same.
TEST_F(LineWatchTest, AnyLineThatChangedBringsAllFourAndCountsComeWithTheirFlags) {
    driver.counters = Answer(LineErrorCounters{0, 0, 7, 0, 0});
    driver.modem = Answer(ModemLines{});
    watch.start();
    driver.counters = Answer(LineErrorCounters{0, 0, 10, 0, 0}); // three overruns
    driver.modem = Answer(ModemLines{/*cts=*/true, /*dsr=*/true, false, false});
    clock.advance(kLineCheckPeriod);
    const std::optional<comm::ReadResult> moved = watch.checkIfDue();
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->errors, comm::CE_OVERRUN);
    EXPECT_EQ(moved->errorCounts, (LineErrorCounters{0, 0, 3, 0, 0}));
    EXPECT_EQ(moved->modemEvents, 0u);
    EXPECT_EQ(moved->modemLines, comm::MS_CTS_ON | comm::MS_DSR_ON);

    driver.modem = Answer(ModemLines{true, false, false, false}); // DSR drops
    clock.advance(kLineCheckPeriod);
    const std::optional<comm::ReadResult> next = watch.checkIfDue();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->errors, 0u);
    EXPECT_EQ(next->errorCounts, LineErrorCounters{});
    EXPECT_EQ(next->modemLines, comm::MS_CTS_ON);
}

// A pseudo-terminal answers ENOTTY to the counter and modem-line ioctls.
TEST_F(LineWatchTest, ADeviceWithoutCountersOrModemLinesIsNotWatchedAndThatIsNoFailure) {
    driver.counters = RefusedCounters(SystemError::NotSupported);
    driver.modem = RefusedLines(SystemError::NotSupported);
    watch.start();
    clock.advance(10 * kLineCheckPeriod);
    EXPECT_EQ(watch.checkIfDue(), std::nullopt);
    EXPECT_EQ(driver.counterQueries, 1);
    EXPECT_EQ(driver.modemQueries, 1);
    // The reader's waits are not cut for looks that will never come.
    EXPECT_EQ(watch.wakeBy(std::nullopt), std::nullopt);
    EXPECT_EQ(watch.wakeBy(clock.now() + 1h), clock.now() + 1h);
}

namespace {

struct RefusalCase {
    const char* name;
    SystemError error;
    std::optional<ReadStatus> report; // what the check reports: nothing, or the end of reading
    bool askedAgain;                  // whether the refused query is made at the next check
};

void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.name;
}

class LineWatchRefusal : public LineWatchTest, public ::testing::WithParamInterface<RefusalCase> {};

} // namespace

// The modem lines are refused at a check while the counters still answer; the counters'
// refusal takes the same way through the same function.
TEST_P(LineWatchRefusal, ModemLinesRefusedAtACheck) {
    const RefusalCase& c = GetParam();
    watch.start();
    driver.modem = RefusedLines(c.error);
    clock.advance(kLineCheckPeriod);
    const std::optional<comm::ReadResult> result = watch.checkIfDue();
    EXPECT_EQ(result ? std::optional(result->status) : std::nullopt, c.report);
    if (c.report)
        return; // the reader ends here

    // The counters are still watched, whatever became of the modem lines.
    driver.counters = Answer(LineErrorCounters{0, 0, 0, 0, 1});
    driver.modem = Answer(ModemLines{false, false, false, true});
    clock.advance(kLineCheckPeriod);
    const std::optional<comm::ReadResult> next = watch.checkIfDue();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->errors, comm::CE_RXOVER);
    EXPECT_EQ(next->modemEvents, c.askedAgain ? comm::MODEM_EVENT_RLSD : 0u);
    EXPECT_EQ(driver.modemQueries, c.askedAgain ? 3 : 2);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LineWatchRefusal,
    ::testing::Values(
        RefusalCase{"not_supported_is_not_asked_again", SystemError::NotSupported, std::nullopt, false},
        RefusalCase{"interrupted_is_asked_again", SystemError::Interrupted, std::nullopt, true},
        RefusalCase{"would_block_is_asked_again", SystemError::WouldBlock, std::nullopt, true},
        RefusalCase{"closed_port_ends_reading_silently", SystemError::Closed, ReadStatus::Gone, false},
        RefusalCase{"failed_device_hangs_up", SystemError::DeviceFailed, ReadStatus::HungUp, false}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });
