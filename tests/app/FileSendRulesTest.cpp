// How a file send paces itself through the port's queue and what its progress window says.
#include "app/FileSendRules.h"

#include <gtest/gtest.h>

namespace app {
namespace {

using namespace std::chrono_literals;

// A cancel takes effect within about a quarter second of line time, and a line faster than
// its baud rate (a pseudo-terminal, a USB adapter) is found out by the window doubling.
TEST(FileSendRulesTest, WindowFollowsTheLine) {
    EXPECT_EQ(InitialFileSendWindow(115200), 2880); // 11 520 bytes a second, a quarter of it
    EXPECT_EQ(InitialFileSendWindow(9600), 256);    // 240 is below the least window
    EXPECT_EQ(InitialFileSendWindow(0), 256);
    EXPECT_EQ(InitialFileSendWindow(100000000), 512 * 1024);

    const struct {
        const char* name;
        qint64 window;
        bool drained;
        double rate;
        qint64 next;
    } cases[] = {
        {"drained doubles", 2880, true, 11520, 5760},
        {"drained doubles up to the bound", 400 * 1024, true, 0, 512 * 1024},
        {"busy: a quarter second of the rate", 100000, false, 11520, 2880},
        {"busy at a fast rate", 2880, false, 1000000, 250000},
        {"busy and slow keeps the least window", 4096, false, 600, 256},
        {"no rate known yet", 4096, false, 0, 256},
        {"beyond the bound", 4096, false, 1e9, 512 * 1024},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NextFileSendWindow(c.window, c.drained, c.rate), c.next) << c.name;
}

TEST(FileSendRulesTest, ChunksAreAQuarterOfTheWindowWithinTheRequestBounds) {
    EXPECT_EQ(FileSendChunkSize(256), 256);
    EXPECT_EQ(FileSendChunkSize(1024), 256);
    EXPECT_EQ(FileSendChunkSize(2880), 720);
    EXPECT_EQ(FileSendChunkSize(512 * 1024), 65535);
}

TEST(FileSendRulesTest, ProgressTellsBytesRateAndTimeLeft) {
    const struct {
        const char* name;
        qint64 sent, total;
        std::chrono::milliseconds elapsed;
        const char* text;
    } cases[] = {
        {"at the start", 0, 100 * 1024 * 1024, 0ms, "已发送 0 B / 100.0 MB，速率 --，剩余时间 --:--:--"},
        {"too early for a rate", 5000, 100000, 400ms, "已发送 4.9 KB / 97.7 KB，速率 --，剩余时间 --:--:--"},
        {"nothing gone yet", 0, 100000, 3s, "已发送 0 B / 97.7 KB，速率 --，剩余时间 --:--:--"},
        {"a serial line", 11520 * 10, 11520 * 100, 10s,
         "已发送 112.5 KB / 1.1 MB，速率 11.3 KB/s，剩余时间 00:01:30"},
        {"time left rounds up", 1000, 2001, 1s, "已发送 1000 B / 2.0 KB，速率 1000 B/s，剩余时间 00:00:02"},
        {"hours", 1024, 10 * 1024 * 1024, 1s, "已发送 1.0 KB / 10.0 MB，速率 1.0 KB/s，剩余时间 02:50:39"},
        {"done", 3 * 1024 * 1024, 3 * 1024 * 1024, 2s,
         "已发送 3.0 MB / 3.0 MB，速率 1.5 MB/s，剩余时间 00:00:00"},
        {"a file that grew", 3000, 2000, 1s, "已发送 2.9 KB / 2.0 KB，速率 2.9 KB/s，剩余时间 00:00:00"},
        {"gigabytes", 0, 5LL * 1024 * 1024 * 1024, 1s, "已发送 0 B / 5.00 GB，速率 --，剩余时间 --:--:--"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileSendProgressText(c.sent, c.total, c.elapsed), QString::fromUtf8(c.text)) << c.name;
}

// What a stop drops never went out; what a cancel leaves queued still goes.
TEST(FileSendRulesTest, EndLinesCountWhatReallyGoesOut) {
    EXPECT_EQ(FileSendEndText(FileSendEnd::Cancelled, "a.bin", 3000, 1000, 9000),
              QStringLiteral("文件发送已取消：a.bin，已发送 3000 / 9000 字节。"));
    EXPECT_EQ(FileSendEndText(FileSendEnd::PortClosed, "a.bin", 3000, 1000, 9000),
              QStringLiteral("文件发送中断，串口已关闭：a.bin，已发送 1000 / 9000 字节。"));
    EXPECT_EQ(FileSendEndText(FileSendEnd::Done, "a.bin", 9000, 9000, 9000),
              QStringLiteral("文件发送完成：a.bin，9000 字节。"));
}

} // namespace
} // namespace app
