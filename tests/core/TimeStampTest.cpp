/*
 * Checks that core::FormatTimeStamp and core::FormatFileStamp show a UTC time on the UTC+8 clock,
 * as "yyyy-MM-dd hh:mm:ss:zzz" and as the same seventeen digits without separators. It also checks
 * that core::StampCache gives the same text as formatting anew. core::GetFileStampStr reads the
 * time from core::Clock, whose source a test can replace and reset. core::PadStr pads text to a
 * width on either side.
 */
#include "core/TimeStamp.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono;

// Builds a UTC time from a calendar day plus hours, minutes, seconds and milliseconds.
core::SystemTime Utc(year_month_day date, hours h, minutes m, seconds s, milliseconds ms) {
    return sys_days(date) + h + m + s + ms;
}

struct StampCase {
    const char* name;
    core::SystemTime utc;
    const char* timeStamp;
    const char* fileStamp;
};

TEST(TimeStamp, FormatsOnTheUtcPlus8Clock) {
    // Eight hours are added: 16:30 UTC becomes 00:30 of the next day. 20:00 on the last day of
    // February becomes 04:00 on the 29th only in a leap year, and on the first of March in a
    // century year that is not one.
    const StampCase cases[] = {
        {"date rolls over", Utc(2021y / 3 / 1, 16h, 30min, 0s, 0ms), "2021-03-02 00:30:00:000",
         "20210302003000000"},
        {"just before roll-over", Utc(2021y / 3 / 1, 15h, 59min, 59s, 999ms), "2021-03-01 23:59:59:999",
         "20210301235959999"},
        {"file stamp example", Utc(2021y / 3 / 1, 16h, 30min, 5s, 123ms), "2021-03-02 00:30:05:123",
         "20210302003005123"},
        {"padding everywhere", Utc(2021y / 3 / 1, 17h, 5min, 9s, 7ms), "2021-03-02 01:05:09:007",
         "20210302010509007"},
        {"year end", Utc(2020y / 12 / 31, 16h, 0min, 0s, 1ms), "2021-01-01 00:00:00:001",
         "20210101000000001"},
        {"leap day", Utc(2024y / 2 / 28, 20h, 0min, 0s, 0ms), "2024-02-29 04:00:00:000", "20240229040000000"},
        {"no leap day in 2100", Utc(2100y / 2 / 28, 20h, 0min, 0s, 0ms), "2100-03-01 04:00:00:000",
         "21000301040000000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(core::FormatTimeStamp(c.utc), QString::fromLatin1(c.timeStamp)) << c.name;
        EXPECT_EQ(core::FormatFileStamp(c.utc), QString::fromLatin1(c.fileStamp)) << c.name;
    }
}

// The cache keeps the text of the last second and millisecond: a sequence that goes back,
// crosses seconds and days, and repeats a millisecond must give what formatting anew gives.
TEST(TimeStamp, CachedStampsEqualFreshOnes) {
    const core::SystemTime base = Utc(2021y / 3 / 1, 15h, 59min, 59s, 998ms);
    // The 300 µs and 999 µs steps stay in their millisecond, and base + 2 ms crosses midnight on
    // the UTC+8 clock. The later steps go back a second, jump a day and repeat a moment.
    const core::SystemTime moments[] = {
        base,
        base + microseconds(300),
        base + 1ms,
        base + 2ms,
        base + 2ms + microseconds(999),
        base + 3ms,
        base - 1s,
        base + 1s + 2ms,
        base + days(1),
        base + days(1),
        base + 3ms,
    };
    core::StampCache cache;
    for (const core::SystemTime moment : moments)
        EXPECT_EQ(cache.At(moment), core::FormatTimeStamp(moment))
            << core::FormatTimeStamp(moment).toStdString();
}

TEST(TimeStamp, SubMillisecondsAreCutNotRounded) {
    // 999 µs past the last millisecond still shows :999, so the second is not carried over.
    const auto utc = Utc(2021y / 3 / 1, 15h, 59min, 59s, 999ms) + microseconds(999);
    EXPECT_EQ(core::FormatTimeStamp(utc), QStringLiteral("2021-03-01 23:59:59:999"));
}

TEST(TimeStamp, FileStampReadsTheSettableClock) {
    // The replaced source pins the file stamp; an empty function afterwards restores the real
    // clock, which is checked against system_clock within five seconds.
    core::Clock::SetSourceForTesting([] { return Utc(2021y / 3 / 1, 16h, 30min, 5s, 123ms); });
    EXPECT_EQ(core::GetFileStampStr(), QStringLiteral("20210302003005123"));
    core::Clock::SetSourceForTesting({});
    const auto before = system_clock::now();
    const auto now = core::Clock::Now();
    EXPECT_GE(now, before);
    EXPECT_LE(now - before, seconds(5));
}

TEST(TimeStamp, PadStr) {
    // True pads on the left and false on the right; text already at or past the width, or a
    // negative width, comes back unchanged.
    EXPECT_EQ(core::PadStr("7", 3, u'0', true), "007");
    EXPECT_EQ(core::PadStr("7", 3, u'*', false), "7**");
    EXPECT_EQ(core::PadStr("2021", 4, u'0', true), "2021");
    EXPECT_EQ(core::PadStr("12345", 2, u'0', true), "12345");
    EXPECT_EQ(core::PadStr("", 2, u'0', false), "00");
    EXPECT_EQ(core::PadStr("ab", -1, u'0', true), "ab");
}

} // namespace
