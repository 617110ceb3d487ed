// The receive path through a pseudo-terminal: framing, display, log and count.
#include "app/Controls.h"
#include "core/TimeStamp.h"
#include "crc/HexText.h"
#include "datalog/LogDatabase.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestFiles.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>

namespace apptest {
namespace {

// One log row with its SID, so tests can check the numbering as well as the frame text and the
// stamp.
struct LogRow {
    int sid;
    QString text;
    QString stamp;
    bool operator==(const LogRow&) const = default;
};

// GoogleTest uses this printer in failure messages, so a mismatch shows readable fields.
void PrintTo(const LogRow& row, std::ostream* out) {
    *out << row.sid << " '" << row.text.toStdString() << "' '" << row.stamp.toStdString() << "'";
}

class ReceiveTest : public MainWindowTest {
protected:
    // Rows are read through the window's log connection, ordered by SID so they come back in
    // insertion order.
    std::vector<LogRow> LogRows() {
        std::vector<LogRow> rows;
        QSqlQuery query(QSqlDatabase::database(Window().LogConnectionName()));
        EXPECT_TRUE(query.exec("SELECT SID, SCMD, SDateTime FROM Products2 ORDER BY SID"));
        while (query.next())
            rows.push_back({query.value(0).toInt(), query.value(1).toString(), query.value(2).toString()});
        return rows;
    }
    // The device sends one chunk and the line stays quiet until it arrived.
    void DeviceSends(const QByteArray& chunk, qint64 expectFrames) {
        // The wait is on RXCounter, which counts completed frames rather than chunks. A chunk that
        // completes no frame therefore passes at the unchanged count.
        m_pty.deviceWrite(chunk);
        ASSERT_TRUE(WaitUntil([&] { return Window().RXCounter() == expectFrames; }))
            << Window().RXCounter() << " frames, expected " << expectFrames;
        // Pumping 60 ms after the count is reached keeps the next chunk from arriving so soon that
        // the framer takes it as part of this one.
        Pump(60); // a later chunk must not be taken for this one
    }
};

TEST_F(ReceiveTest, HexIntervalFrameIsShownLoggedAndCounted) {
    StartPort();
    DeviceSends(QByteArray::fromHex("010302000A"), 1);
    // With the default settings the pane shows spaced hex bytes, then two spaces, then the fixed
    // stamp.
    EXPECT_EQ(MonitorText(), "RX: 01 03 02 00 0A   " + kFixedStamp);
    // Status panel 2 shows the frame count. It may lag the counter, so the test waits for it.
    ASSERT_TRUE(WaitUntil([&] { return Window().StatusPanelText(2) == "1"; }));
    EXPECT_EQ(LogRows(), (std::vector<LogRow>{{1, "01 03 02 00 0A ", kFixedStamp}}));
    EXPECT_TRUE(QFile::exists(m_dir.filePath("vorsoc.dll")));
}

TEST_F(ReceiveTest, TextNewlineFramesWaitForTheirLineFeed) {
    Window();
    // Index 0 in RadioGroup2 and in RadioGroup3 gives text display and newline splitting, as the
    // pending "ab" and the line-ended entries show.
    SetItemIndex("RadioGroup2", 0);
    SetItemIndex("RadioGroup3", 0);
    StartPort();
    DeviceSends("ab", 0);
    EXPECT_EQ(MonitorText(), "");
    EXPECT_EQ(Window().DataBuffStr(), "ab");
    DeviceSends("c\nd", 1);
    EXPECT_EQ(Window().DataBuffStr(), "d");
    // This chunk completes only "dx\n". The test expects "y\n" to stay pending even though it ends
    // in a line feed, so the count goes from 1 to 2, not 3.
    DeviceSends("x\ny\n", 2);
    EXPECT_EQ(Window().DataBuffStr(), "y\n");
    EXPECT_EQ(MonitorText(), "RX: abc\n  " + kFixedStamp + "\nRX: dx\n  " + kFixedStamp);
    EXPECT_EQ(LogRows(), (std::vector<LogRow>{{1, "abc\n", kFixedStamp}, {2, "dx\n", kFixedStamp}}));

    // Stopping the port keeps the pending text.
    Click("BitBtn1");
    EXPECT_EQ(Window().DataBuffStr(), "y\n");
}

TEST_F(ReceiveTest, TextReplacementsUnicodeOddByteAndNoStamp) {
    Window();
    SetItemIndex("RadioGroup2", 0);
    // Unchecking CheckBox2 drops the stamp, so entries end in two spaces and the log's stamp
    // column is empty.
    Find<QCheckBox>("CheckBox2")->setChecked(false);
    StartPort();
    // The entity in the chunk is shown as a dot, both in the entry and in the log row.
    DeviceSends("A&#183;B", 1);
    // After switching the RX encoding to 1, the three-byte chunk shows as "A" only, which is the
    // odd-byte case named in the test.
    Window().SetRXEncoding(1);
    DeviceSends(QByteArray::fromHex("410042"), 2);
    EXPECT_EQ(MonitorText(), "RX: A.B  \nRX: A  ");
    EXPECT_EQ(LogRows(), (std::vector<LogRow>{{1, "A.B", ""}, {2, "A", ""}}));
}

TEST_F(ReceiveTest, HexNewlineSplittingEndsFramesAtByte0A) {
    Window();
    SetItemIndex("RadioGroup3", 0);
    StartPort();
    DeviceSends(QByteArray::fromHex("3132"), 0);
    DeviceSends(QByteArray::fromHex("0D0A33"), 1);
    // In hex mode pending bytes are kept as spaced hex text, so the byte after 0A stays pending as
    // "33 ".
    EXPECT_EQ(Window().DataBuffStr(), "33 ");
    EXPECT_EQ(LogRows(), (std::vector<LogRow>{{1, "31 32 0D 0A ", kFixedStamp}}));
}

TEST_F(ReceiveTest, StampsFollowTheClockAcrossMillisecondsSecondsAndDays) {
    // Stamps are cached by millisecond and by second; every reading must still match the
    // formatter's text for that moment.
    using namespace std::chrono;
    const sys_time<milliseconds> start = sys_days{year{2021} / 3 / 1} + hours(15) + minutes(59) + seconds(58);
    // From 15:59:58.000 the 900ms step reaches 15:59:59.000, and the 999ms and 1ms steps reach
    // 16:00:00.000, crossing the hour. The 24h step changes the day, and -3s moves the clock back,
    // so each cache must also notice backward changes.
    const milliseconds steps[] = {0ms, 0ms, 1ms, 9ms, 90ms, 900ms, 999ms, 1ms, 1000ms, 1ms, 24h, -3s, 0ms};
    sys_time<milliseconds> now = start;
    // The lambda captures now by reference, so each loop step changes what the clock reads.
    core::Clock::SetSourceForTesting([&now] { return core::SystemTime(now); });
    for (const milliseconds step : steps) {
        now += step;
        EXPECT_EQ(Window().GetTimeStampStr(), core::FormatTimeStamp(core::SystemTime(now)))
            << now.time_since_epoch().count();
    }
}

TEST_F(ReceiveTest, TxEntriesAreRedAndRxEntriesBlue) {
    StartPort();
    SetSendPane("01");
    Click("Button5");
    // Button5 sends the pane's text, here the single byte 01, which the device must read.
    EXPECT_EQ(m_pty.deviceRead(1), QByteArray::fromHex("01"));
    DeviceSends(QByteArray::fromHex("02"), 1);
    app::MonitorPane& monitor = Window().Monitor();
    // Flushing ensures both entries are in the pane before they are counted.
    monitor.FlushPending();
    ASSERT_EQ(monitor.EntryCount(), 2);
    // Entry 0 is the TX entry, shown in red. Entry 1 is the received frame, shown in blue.
    EXPECT_EQ(monitor.EntryColour(0), QColor(255, 0, 0));
    EXPECT_TRUE(monitor.EntryText(1).startsWith("RX: 02"));
    EXPECT_EQ(monitor.EntryColour(1), QColor(0, 0, 255));
}

TEST_F(ReceiveTest, SecondStartKeepsTheRowsAndNumbersOn) {
    StartPort();
    DeviceSends(QByteArray::fromHex("01"), 1);
    Click("BitBtn1");
    // After the window is destroyed and the port started again, the same log file is used and SIDs
    // continue at 2 instead of restarting.
    DestroyWindow();
    StartPort();
    DeviceSends(QByteArray::fromHex("02"), 1);
    EXPECT_EQ(LogRows(), (std::vector<LogRow>{{1, "01 ", kFixedStamp}, {2, "02 ", kFixedStamp}}));
}

TEST_F(ReceiveTest, AFileThatIsNoDatabaseIsReportedOnceAndLeftUntouched) {
    const QByteArray foreign("this is not a database, just text\n");
    // A text file sits where the log goes. Exactly one error message names it, frames are still
    // shown, and its bytes are unchanged once the window is gone.
    testsupport::WriteFileBytes(m_dir.filePath("vorsoc.dll"), foreign);
    Window();
    ASSERT_EQ(m_messages.count(), 1);
    EXPECT_EQ(m_messages.shown().last().icon, ui::MessageIcon::Error);
    EXPECT_TRUE(m_messages.lastText().contains("vorsoc.dll"));
    StartPort();
    DeviceSends(QByteArray::fromHex("01"), 1);
    DeviceSends(QByteArray::fromHex("02"), 2);
    EXPECT_EQ(MonitorText(), "RX: 01   " + kFixedStamp + "\nRX: 02   " + kFixedStamp);
    // Later frames raise no second message even though there is no log.
    EXPECT_EQ(m_messages.count(), 1);
    DestroyWindow();
    EXPECT_EQ(testsupport::ReadFileBytes(m_dir.filePath("vorsoc.dll")), foreign);
}

TEST_F(ReceiveTest, AFailingInsertIsReportedOnceAndFramesStillCount) {
    Window();
    SetItemIndex("RadioGroup2", 0);
    SetItemIndex("RadioGroup3", 0);
    StartPort();
    {
        // The query lives in its own block, so it is destroyed before the window uses the
        // connection again.
        QSqlQuery drop(QSqlDatabase::database(Window().LogConnectionName()));
        ASSERT_TRUE(drop.exec("DROP TABLE Products2"));
    }
    DeviceSends("a\nb", 1);
    DeviceSends("\n", 2);
    Pump(50);
    EXPECT_EQ(m_messages.count(), 1);
    EXPECT_EQ(m_messages.shown().last().icon, ui::MessageIcon::Error);
    // "a\nb" completes "a\n" and leaves "b". The lone "\n" then completes "b\n", leaving nothing
    // pending.
    EXPECT_EQ(Window().DataBuffStr(), "");
    EXPECT_EQ(MonitorText(), "RX: a\n  " + kFixedStamp + "\nRX: b\n  " + kFixedStamp);
}

TEST_F(ReceiveTest, RandomChunksAllArriveInOrderShownLoggedAndCounted) {
    StartPort();
    // A fixed seed makes the chunk sizes, byte values and pauses the same in every run.
    QRandomGenerator random(20210302);
    QByteArray sent;
    for (int i = 0; i < 400; ++i) {
        // Chunks hold 1 to 3000 bytes of any value, with pauses of up to 30 ms in about a third of
        // the rounds, so frame boundaries fall in unpredictable places.
        QByteArray chunk(1 + random.bounded(3000), '\0');
        for (char& byte : chunk)
            byte = static_cast<char>(random.bounded(256));
        sent += chunk;
        m_pty.deviceWrite(chunk);
        if (random.bounded(3) == 0)
            QThread::usleep(random.bounded(30000));
        QCoreApplication::processEvents();
    }
    // However the chunks were split into frames, the frames' hex text joined in SID order must
    // equal the hex of everything sent.
    const QString expected = crc::BytesToHexStr(sent);
    QString logged;
    // The wait compares only lengths, because the log may still be catching up. It allows up to 30
    // s.
    ASSERT_TRUE(WaitUntil(
        [&] {
            logged.clear();
            for (const LogRow& row : LogRows())
                logged += row.text;
            return logged.size() >= expected.size();
        },
        30000));
    EXPECT_EQ(logged, expected);
    const std::vector<LogRow> rows = LogRows();
    EXPECT_EQ(Window().RXCounter(), static_cast<qint64>(rows.size()));
    QString shown;
    for (const QString& entry : MonitorText().split('\n')) {
        EXPECT_TRUE(entry.startsWith("RX: ") && entry.endsWith("  " + kFixedStamp));
        // Strips the "RX: " prefix and the two spaces plus the stamp to recover each frame's text.
        shown += entry.mid(4, entry.size() - 4 - 2 - kFixedStamp.size());
    }
    EXPECT_EQ(shown, expected);
    // SIDs must run 1, 2, 3 and so on without gaps.
    for (std::size_t i = 0; i < rows.size(); ++i)
        ASSERT_EQ(rows[i].sid, static_cast<int>(i + 1));
}

} // namespace
} // namespace apptest
