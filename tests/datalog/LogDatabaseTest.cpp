/*
 * Tests the SQLite-backed receive log: creating the file and the Products2 table, appending
 * frames, reopening, clearing, and refusing files it cannot use. A fixture makes a temporary
 * folder the current directory, so Open() without a path creates its file there, and restores the
 * old directory afterwards. ReadAll reads the table through the connection the log registered
 * under its own name. ExpectRefused checks that a failed Open leaves the file and its -wal
 * companion as they were, creates no -journal, and keeps the log closed.
 */
#include "datalog/LogDatabase.h"

#include "core/Errors.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One row as read back. stampType is SQLite's typeof() of the stamp, which lets a test tell an
// empty text from NULL.
struct StoredRecord {
    qint64 sid;
    QString text;
    QString stamp;
    QString stampType;
};

// Rows come back ordered by SID. A failed query records a test failure and returns an empty list.
std::vector<StoredRecord> ReadAll(const datalog::LogDatabase& log) {
    QSqlQuery query(QSqlDatabase::database(log.ConnectionName()));
    EXPECT_TRUE(query.exec(
        QStringLiteral("SELECT SID, SCMD, SDateTime, typeof(SDateTime) FROM Products2 ORDER BY SID")))
        << query.lastError().text().toStdString();
    std::vector<StoredRecord> records;
    while (query.next())
        records.push_back({query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toString(),
                           query.value(3).toString()});
    return records;
}

// Runs the test body with the temporary folder as the current directory.
class LogDatabaseTest : public ::testing::Test {
protected:
    // Open() with no argument creates its file relative to the current directory, so the directory
    // must be switched before each test body runs.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_previous = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
    }
    // Restores the directory saved in SetUp so the next test does not start inside a folder that
    // QTemporaryDir deletes.
    void TearDown() override { QDir::setCurrent(m_previous); }
    QString PathOf(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    QString m_previous;
};

TEST_F(LogDatabaseTest, FreshFolderGetsTheFileAndTableAndRecordsKeepTheirText) {
    datalog::LogDatabase log;
    log.Open();
    ASSERT_TRUE(log.IsOpen());
    EXPECT_FALSE(log.ConnectionName().isEmpty());
    EXPECT_TRUE(QFile::exists(PathOf(datalog::kLogFileName)));

    QSqlQuery schema(QSqlDatabase::database(log.ConnectionName()));
    ASSERT_TRUE(schema.exec(QStringLiteral("SELECT sql FROM sqlite_master WHERE name='Products2'")));
    ASSERT_TRUE(schema.next());
    EXPECT_EQ(
        schema.value(0).toString(),
        QStringLiteral(
            "CREATE TABLE Products2(\nSID integer PRIMARY KEY,\nSCMD NVARCHAR(256),\nSDateTime DateTime\n)"));
    schema.finish();

    // 600 characters plus two non-Latin ones check that neither the declared NVARCHAR(256) nor the
    // text encoding shortens what is stored.
    const QString longText = QString(600, QLatin1Char('A')) + QStringLiteral("中文");
    log.LogFrame(QStringLiteral("01 03 00 "), QStringLiteral("2021-01-28 09:05:03:007"));
    log.LogFrame(longText, QString());
    log.LogFrame(QString(), QStringLiteral("2021-01-28 09:05:04:000"));

    const auto records = ReadAll(log);
    ASSERT_EQ(records.size(), 3u);
    // SIDs count from 1 in insertion order. The third frame, despite its empty text, still gets
    // SID 3.
    EXPECT_EQ(records[0].sid, 1);
    EXPECT_EQ(records[0].text, QStringLiteral("01 03 00 "));
    EXPECT_EQ(records[0].stamp, QStringLiteral("2021-01-28 09:05:03:007"));
    EXPECT_EQ(records[1].text, longText);
    EXPECT_EQ(records[1].stamp, QString());
    EXPECT_EQ(records[1].stampType, QStringLiteral("text")); // empty text, not NULL
    EXPECT_EQ(records[2].sid, 3);
    EXPECT_EQ(records[2].text, QString());
}

TEST_F(LogDatabaseTest, ReopeningKeepsTheRecordsAndClearingRestartsNumbering) {
    {
        datalog::LogDatabase log;
        log.Open();
        log.LogFrame(QStringLiteral("first"), QStringLiteral("2021-01-28 09:05:03:007"));
        log.LogFrame(QStringLiteral("second"), QStringLiteral("2021-01-28 09:05:03:008"));
    }
    datalog::LogDatabase log;
    log.Open();
    ASSERT_TRUE(log.IsOpen());
    log.LogFrame(QStringLiteral("third"), QString());
    auto records = ReadAll(log);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].text, QStringLiteral("first"));
    EXPECT_EQ(records[2].sid, 3);

    // Clearing must also restart numbering: the next frame gets SID 1, not 4.
    log.DeleteAll();
    EXPECT_TRUE(ReadAll(log).empty());
    log.LogFrame(QStringLiteral("again"), QString());
    records = ReadAll(log);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].sid, 1);
}

// A file the log refuses is left exactly as it was, with nothing created beside it.
void ExpectRefused(datalog::LogDatabase& log, const QString& path, const QString& expectedPhrase) {
    // Snapshots the bytes and whether a -wal file exists, so any write, truncation or new side
    // file is detected afterwards.
    const QByteArray before = testsupport::ReadFileBytes(path);
    const bool walBefore = QFile::exists(path + QStringLiteral("-wal"));
    try {
        log.Open(path);
        ADD_FAILURE() << "opened " << path.toStdString();
    } catch (const core::AppError& error) {
        // The message must contain both the cause-specific phrase and the common closing phrase,
        // each checked verbatim.
        EXPECT_TRUE(error.message().contains(expectedPhrase)) << error.message().toStdString();
        EXPECT_TRUE(error.message().contains(QStringLiteral("本次运行不记录接收数据")))
            << error.message().toStdString();
    }
    EXPECT_FALSE(log.IsOpen());
    EXPECT_EQ(log.ConnectionName(), QString());
    EXPECT_EQ(testsupport::ReadFileBytes(path), before);
    EXPECT_EQ(QFile::exists(path + QStringLiteral("-wal")), walBefore);
    EXPECT_FALSE(QFile::exists(path + QStringLiteral("-journal")));
    // Logging while closed must do nothing and not throw. An escaping exception would fail the
    // test.
    log.LogFrame(QStringLiteral("ignored while closed"), QString());
}

TEST_F(LogDatabaseTest, NonDatabaseFileIsRefusedUntouched) {
    const QString path = PathOf(datalog::kLogFileName);
    // Plain text padded with 3000 more bytes, so the file is neither empty nor tiny, yet it is
    // still not a database.
    QByteArray text = QByteArrayLiteral("[Setting]\r\nADAAREFTDPNAG=COM3\r\n");
    text.append(QByteArray(3000, 'x'));
    testsupport::WriteFileBytes(path, text);
    datalog::LogDatabase log;
    ExpectRefused(log, path, QStringLiteral("不是数据库文件"));
}

TEST_F(LogDatabaseTest, DatabaseWithoutTheLogTableIsRefusedUntouched) {
    const QString path = PathOf(QStringLiteral("other.db"));
    {
        // A valid SQLite file, written through a separately named connection, that holds only an
        // unrelated table.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec(QStringLiteral("CREATE TABLE Customers(id integer, name text)")));
        ASSERT_TRUE(query.exec(QStringLiteral("INSERT INTO Customers VALUES(1, 'x')")));
        query.finish();
        db.close();
    }
    // The connection is removed only after db and query have gone out of scope, since Qt warns
    // when a connection is removed while it is still in use.
    QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
    datalog::LogDatabase log;
    ExpectRefused(log, path, QStringLiteral("没有数据表 Products2"));
}

TEST_F(LogDatabaseTest, FileHeldByAnotherConnectionIsReportedLocked) {
    const QString path = PathOf(datalog::kLogFileName);
    // This temporary log creates the file and its table and is then destroyed, leaving an existing
    // database file behind.
    datalog::LogDatabase(QStringLiteral("creator")).Open(path);
    datalog::LogDatabase holder(QStringLiteral("holder"));
    holder.Open(path); // an existing file, nothing written: opening alone holds it
    datalog::LogDatabase second(QStringLiteral("second"));
    // While holder stays open, a third connection must be refused as locked.
    ExpectRefused(second, path, QStringLiteral("正被其他程序占用"));
}

TEST_F(LogDatabaseTest, UnwritableFolderGivesAMessageAndNoFile) {
    datalog::LogDatabase log;
    // The subfolder is never created, so Open must throw and leave no file behind.
    const QString path = PathOf(QStringLiteral("missing-folder/") + datalog::kLogFileName);
    EXPECT_THROW(log.Open(path), core::AppError);
    EXPECT_FALSE(log.IsOpen());
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
