// The receive path without a window or a port: chunks in; entries, log rows and counts out.
#include "app/ReceivePath.h"
#include "core/TimeStamp.h"
#include "datalog/LogDatabase.h"
#include "monitor/HexDump.h"
#include "tests/support/QtPrinters.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using app::FrameSplitting;
using app::ReceiveOptions;
using namespace std::chrono;

// One log row as these tests compare it: the frame text from SCMD and the stamp text from
// SDateTime. The defaulted equality lets whole lists be compared in one expectation.
struct LoggedRow {
    QString command;
    QString stamp;
    bool operator==(const LoggedRow&) const = default;
};

class ReceivePathTest : public ::testing::Test {
protected:
    // Each test gets a fresh temporary directory with an empty log that is handed to the path. An
    // invalid directory stops the test before anything is opened.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_log.Open(m_dir.filePath(QStringLiteral("vorsoc.dll")));
        m_path.SetLog(&m_log);
    }
    // Clearing the clock source after each test keeps a fixed moment set by one test from leaking
    // into the next.
    void TearDown() override { core::Clock::SetSourceForTesting({}); }

    // Rows are read through the log's own connection name and ordered by SID, which is the order
    // the frames were inserted in.
    QList<LoggedRow> rows() {
        QList<LoggedRow> rows;
        QSqlQuery query(QSqlDatabase::database(m_log.ConnectionName()));
        EXPECT_TRUE(query.exec(QStringLiteral("SELECT SCMD, SDateTime FROM Products2 ORDER BY SID")));
        while (query.next())
            rows.append({query.value(0).toString(), query.value(1).toString()});
        return rows;
    }

    static ReceiveOptions Options(bool hex, FrameSplitting splitting) {
        ReceiveOptions options;
        options.hexMode = hex;
        options.splitting = splitting;
        return options;
    }

    QTemporaryDir m_dir;
    datalog::LogDatabase m_log;
    core::StampCache m_stamps;
    QStringList m_entries;
    QStringList m_failures;
    // The path is declared after m_stamps because it takes it by reference and captures this.
    // Shown entries go to m_entries and failure messages to m_failures, where the tests check
    // them.
    app::ReceivePath m_path{m_stamps, [this](const QString& entry) { m_entries.append(entry); },
                            [this](const QString& message) { m_failures.append(message); }};
};

TEST_F(ReceivePathTest, EveryFrameIsShownLoggedAndCountedInOrder) {
    QList<std::pair<QString, bool>> told; // what the plot gets: each frame with its mode
    m_path.SetFrameListener([&](const QString& frame, bool hexMode) { told.append({frame, hexMode}); });
    const ReceiveOptions hex = Options(true, FrameSplitting::Interval);
    // Receive returns how many frames the chunk completed. With interval splitting each chunk is
    // one frame. With newline splitting "ab" gives 0 and "c\nd" gives 1, leaving "d" pending in
    // DataBuffStr.
    EXPECT_EQ(m_path.Receive(QByteArray::fromHex("0103"), hex, false), 1);
    EXPECT_EQ(m_path.Receive(QByteArray::fromHex("0A"), hex, false), 1);
    const ReceiveOptions lines = Options(false, FrameSplitting::Newline);
    EXPECT_EQ(m_path.Receive(QByteArray("ab"), lines, false), 0);
    EXPECT_EQ(m_path.Receive(QByteArray("c\nd"), lines, false), 1);

    // The last Receive argument is false, so entries end in two spaces with no stamp and the log
    // rows have empty stamps.
    EXPECT_EQ(m_entries, (QStringList{"RX: 01 03   ", "RX: 0A   ", "RX: abc\n  "}));
    EXPECT_EQ(rows(), (QList<LoggedRow>{{"01 03 ", ""}, {"0A ", ""}, {"abc\n", ""}}));
    EXPECT_EQ(m_path.FrameCount(), 3);
    EXPECT_EQ(told, (QList<std::pair<QString, bool>>{{"01 03 ", true}, {"0A ", true}, {"abc\n", false}}));
    EXPECT_EQ(m_path.DataBuffStr(), "d");
    m_path.ResetFrameCount();
    EXPECT_EQ(m_path.FrameCount(), 0);
}

// The dump view changes what the pane shows of HEX frames only; the log keeps the frame text.
TEST_F(ReceivePathTest, TheHexDumpViewShowsHexFramesAsRowsAndLeavesTextFramesAndTheLogAlone) {
    ReceiveOptions dump = Options(true, FrameSplitting::Newline);
    dump.hexDump = true;
    m_path.Receive(QByteArray("AB"), dump, false);
    m_path.Receive(QByteArray("\n"), dump, false);
    ReceiveOptions text = Options(false, FrameSplitting::Interval);
    text.hexDump = true;
    m_path.Receive(QByteArray("AB"), text, false);
    // With newline splitting the HEX frame ends only at byte 0A, so "AB" and "\n" form one frame.
    // The pane shows it as dump rows while the log keeps the spaced hex text. The text frame stays
    // plain even though hexDump is set.
    EXPECT_EQ(m_entries, (QStringList{"RX: \n" + monitor::HexDumpRows("AB\n"), "RX: AB  "}));
    EXPECT_EQ(rows(), (QList<LoggedRow>{{"41 42 0A ", ""}, {"AB", ""}}));
}

TEST_F(ReceivePathTest, TheEntryAndTheRowCarryTheSameStamp) {
    // The moment is 2021-03-01 16:30:05.123 in system time, and the expected text is eight hours
    // later. Whatever the formatter does, the entry and the row must carry the same string.
    const auto moment = sys_days(2021y / 3 / 1) + 16h + 30min + 5s + 123ms;
    core::Clock::SetSourceForTesting([moment] { return moment; });
    m_path.Receive(QByteArray("x"), Options(false, FrameSplitting::Interval), true);
    EXPECT_EQ(m_entries, QStringList{"RX: x  2021-03-02 00:30:05:123"});
    EXPECT_EQ(rows(), (QList<LoggedRow>{{"x", "2021-03-02 00:30:05:123"}}));
}

// A log that fails is told once; frames are still shown and counted, and the next start of the
// port rearms the report.
TEST_F(ReceivePathTest, ALogFailureIsToldOnceAndNothingElseStops) {
    // Dropping the table makes every insert fail while the connection itself stays open.
    QSqlQuery drop(QSqlDatabase::database(m_log.ConnectionName()));
    ASSERT_TRUE(drop.exec(QStringLiteral("DROP TABLE Products2")));
    const ReceiveOptions hex = Options(true, FrameSplitting::Interval);
    for (int i = 0; i < 3; ++i)
        m_path.Receive(QByteArray::fromHex("01"), hex, false);
    EXPECT_EQ(m_failures.size(), 1);
    EXPECT_EQ(m_entries.size(), 3);
    EXPECT_EQ(m_path.FrameCount(), 3);
    // Rearming lets the next failure be reported again, so the fourth frame raises the failure
    // count from one to two.
    m_path.RearmLogFailureReport();
    m_path.Receive(QByteArray::fromHex("01"), hex, false);
    EXPECT_EQ(m_failures.size(), 2);
}

TEST_F(ReceivePathTest, WithoutALogFramesAreShownAndCounted) {
    // A null log means frames are not logged at all, so there is nothing to fail and nothing is
    // reported.
    m_path.SetLog(nullptr);
    m_path.Receive(QByteArray("x"), Options(false, FrameSplitting::Interval), false);
    EXPECT_EQ(m_entries.size(), 1);
    EXPECT_EQ(m_path.FrameCount(), 1);
    EXPECT_TRUE(m_failures.isEmpty());
}

} // namespace
