// What the main window tells about refused and stalled writes, apart from the window.
#include "app/WriteReports.h"
#include "tests/support/QtPrinters.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using comm::WriteQueueStatus;

TEST(RefusedSendsTest, AReasonIsToldOnceARunAgainAfterTheGapAndANewReasonAtOnce) {
    // Steps run in order against one RefusedSends, each at its offset from a common start.
    struct Step {
        const char* name;
        std::optional<WriteQueueStatus> refused; // nullopt: the port took the command
        std::chrono::milliseconds at;
        bool told;
    };
    // Read down the table: a reason is told, then kept quiet until 5000 ms after it was told (4999
    // ms is still quiet); a different reason is told at once, and so is the first one right after
    // it; a taken command lets the next refusal be told at once.
    const Step steps[] = {
        {"first refusal", WriteQueueStatus::PortFailed, 0ms, true},
        {"same reason at once", WriteQueueStatus::PortFailed, 10ms, false},
        {"same reason just short of the gap", WriteQueueStatus::PortFailed, 4999ms, false},
        {"same reason after the gap", WriteQueueStatus::PortFailed, 5000ms, true},
        {"another reason at once", WriteQueueStatus::Full, 5001ms, true},
        {"the first reason again", WriteQueueStatus::PortFailed, 5002ms, true},
        {"a command taken", std::nullopt, 5003ms, false},
        {"refused after a command was taken", WriteQueueStatus::PortFailed, 5004ms, true},
    };
    app::RefusedSends refusals;
    // Step times are offsets from a start one hour past the default time point.
    const auto start = core::Throttle::TimePoint{} + 1h;
    std::uint64_t refused = 0;
    for (const Step& step : steps) {
        if (!step.refused) {
            refusals.accepted();
            continue;
        }
        ++refused;
        const std::optional<QString> line = refusals.refused(*step.refused, start + step.at);
        EXPECT_EQ(line.has_value(), step.told) << step.name;
        if (line) {
            EXPECT_EQ(*line, app::RefusedSendText(*step.refused)) << step.name;
        }
        // count() grows by one for each refusal, told or not, and stays put for a taken command.
        EXPECT_EQ(refusals.count(), refused) << step.name;
    }
}

TEST(RefusedSendsTest, EveryReasonHasALineOfItsOwn) {
    const WriteQueueStatus reasons[] = {WriteQueueStatus::PortClosed, WriteQueueStatus::PortFailed,
                                        WriteQueueStatus::Full, WriteQueueStatus::TooLarge,
                                        WriteQueueStatus::Invalid};
    QSet<QString> lines;
    for (WriteQueueStatus reason : reasons)
        lines.insert(app::RefusedSendText(reason));
    // The set keeps all five entries only if no two reasons share a line.
    EXPECT_EQ(lines.size(), std::size(reasons));
    // The too-large line names both limits, the byte size and the request count, and the stall
    // line names its time.
    EXPECT_TRUE(app::RefusedSendText(WriteQueueStatus::TooLarge).contains(u"1024 KB"));
    EXPECT_TRUE(app::RefusedSendText(WriteQueueStatus::TooLarge)
                    .contains(QString::number(comm::kMaxQueuedWriteRequests)));
    EXPECT_TRUE(app::WriteStallText(true).contains(u"3 秒"));
    EXPECT_NE(app::WriteStallText(true), app::WriteStallText(false));
}

} // namespace
