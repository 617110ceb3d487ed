/*
 * Drives the data management window over a real log database in a temporary folder: queries by
 * record count and date-time range, clearing, export, and the range it reads from the settings
 * file and writes back on a confirmed close. Each test gets a fresh settings path, documents
 * folder and log. Window() builds the window only when first called, so a test can fill the log or
 * write the settings file before the window reads its stored range. Messages go through a
 * MessageScript that records them and gives queued answers, and the export chooser is replaced by
 * lambdas that TearDown resets. Count checks, stored date and time text and the statement builder
 * are tested without a window.
 */
#include "core/ApplicationTitle.h"
#include "datalog/TForm4.h"

#include "core/DocumentsFolder.h"
#include "core/ProfileStore.h"
#include "core/SettingsLocation.h"
#include "datalog/ExportFileDialog.h"
#include "datalog/LogDatabase.h"
#include "datalog/LogQuery.h"
#include "datalog/ManagementSettings.h"
#include "tests/datalog/ExportReadBack.h"
#include "tests/support/IdleMainWindow.h"
#include "tests/support/MessageScript.h"
#include "tests/support/TestFiles.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <gtest/gtest.h>

namespace {

using ui::MessageAnswer;

// Caption of the close and overwrite questions.
const QString kInfoTitle = QStringLiteral("信息提示：");

// Only the log connection matters to this window.
class LogOnlyMainWindow final : public testsupport::IdleMainWindow {
public:
    // Keeps only a reference, so the log must outlive this object; every other main-window call
    // falls to the idle base.
    explicit LogOnlyMainWindow(const datalog::LogDatabase& log) : m_log(log) {}
    QString LogConnectionName() const override { return m_log.ConnectionName(); }

private:
    const datalog::LogDatabase& m_log;
};

class DataWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        // The settings path is set before any window exists, because the window reads its range
        // from it when built.
        core::SetSettingsFilePath(PathOf(QStringLiteral("vorfi.dll")));
        QDir().mkpath(PathOf(QStringLiteral("docs")));
        core::SetDocumentsFolderForTesting(PathOf(QStringLiteral("docs")));
        // Opened under the log file name the program uses, inside the temporary folder.
        m_log.Open(PathOf(datalog::kLogFileName));
    }
    void TearDown() override {
        // The chooser and documents folder are global, so they are cleared here to keep later
        // tests from using a test's lambda or folder.
        datalog::SetExportFileChooserForTesting({});
        core::SetDocumentsFolderForTesting({});
    }

    QString PathOf(const QString& name) const { return m_dir.filePath(name); }
    // Built on first use, after the test body has prepared the log or settings.
    datalog::TForm4& Window() {
        if (!m_window)
            m_window = std::make_unique<datalog::TForm4>(m_main);
        return *m_window;
    }
    template <typename T> T* Control(const char* name) {
        T* control = Window().findChild<T*>(QString::fromLatin1(name));
        // EXPECT rather than ASSERT, since ASSERT needs a function returning void; the name tells
        // which control is missing.
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    void Click(const char* button) { Control<QPushButton>(button)->click(); }
    // Edit1 holds the count, DateTimePicker1 and 3 the start date and time, DateTimePicker4 and 2
    // the end date and time.
    void SetRange(const QString& count, const QDateTime& start, const QDateTime& end) {
        Control<QLineEdit>("Edit1")->setText(count);
        Control<QDateEdit>("DateTimePicker1")->setDate(start.date());
        Control<QTimeEdit>("DateTimePicker3")->setTime(start.time());
        Control<QDateEdit>("DateTimePicker4")->setDate(end.date());
        Control<QTimeEdit>("DateTimePicker2")->setTime(end.time());
    }
    std::vector<qint64> GridSids() {
        std::vector<qint64> sids;
        auto& model = Window().ResultSet();
        // Rows are read in the order the window shows them, so the vectors below also check the
        // sort.
        for (int r = 0; r < model.rowCount(); ++r)
            sids.push_back(model.record(r).value(QStringLiteral("SID")).toLongLong());
        return sids;
    }
    int StoredRecords() const {
        // Counts rows in the log table directly, not through the window; -1 if the query finds no
        // row.
        QSqlQuery query(QSqlDatabase::database(m_log.ConnectionName()));
        query.exec(QStringLiteral("SELECT count(*) FROM Products2"));
        return query.next() ? query.value(0).toInt() : -1;
    }

    // Members are destroyed in reverse order: the window goes first, then the main window, then
    // the log both refer to, and the folder last.
    QTemporaryDir m_dir;
    datalog::LogDatabase m_log{QStringLiteral("data-window-test")};
    LogOnlyMainWindow m_main{m_log};
    testsupport::MessageScript m_messages;
    std::unique_ptr<datalog::TForm4> m_window;
};

QDateTime At(const char* text) {
    // Seconds precision only; text in another layout gives an invalid date-time.
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

TEST_F(DataWindowTest, FirstStartRangesFromTheZeroDateToNowAndListsNewestFirst) {
    m_log.LogFrame(QStringLiteral("01 03 "), QStringLiteral("2021-01-28 09:05:03:007"));
    m_log.LogFrame(QStringLiteral("02 "), QStringLiteral("2021-01-28 09:05:04:007"));
    // A frame with no stamp is stored but never falls in a range, as the grid below shows.
    m_log.LogFrame(QStringLiteral("unstamped"), QString());
    // One second earlier allows for the window taking its now at a whole second.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    auto& window = Window();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("数据管理"));
    EXPECT_TRUE(window.windowState() & Qt::WindowMaximized);
    const datalog::QueryRange range = window.CurrentRange();
    EXPECT_EQ(range.countText, QStringLiteral("1000"));
    // The zero date is the start of a range when nothing is stored.
    EXPECT_EQ(range.startDate, QDate(1899, 12, 30));
    EXPECT_EQ(range.startTime, QTime(0, 0));
    EXPECT_GE(QDateTime(range.endDate, range.endTime), before);
    EXPECT_LE(QDateTime(range.endDate, range.endTime), QDateTime::currentDateTime());

    Click("Button1");
    EXPECT_EQ(m_messages.count(), 0) << m_messages.lastText().toStdString();
    // Newest first by SID; the unstamped frame 3 is missing.
    EXPECT_EQ(GridSids(), (std::vector<qint64>{2, 1}));
    const QSqlRecord columns = window.ResultSet().record();
    ASSERT_EQ(columns.count(), 3);
    EXPECT_EQ(columns.fieldName(0), QStringLiteral("SID"));
    EXPECT_EQ(window.ResultSet().headerData(1, Qt::Horizontal).toString(), QStringLiteral("SCMD"));
    EXPECT_EQ(window.ResultSet().record(0).value(QStringLiteral("SDateTime")).toString(),
              QStringLiteral("2021-01-28 09:05:04:007"));
}

TEST_F(DataWindowTest, BoundsTakeTheStartSecondButNotTheEndSecond) {
    const char* stamps[] = {
        "2021-01-28 09:05:02:999", // 1: before the start second
        "2021-01-28 09:05:03:000", // 2: in the start second
        "2021-01-28 09:05:07:500", // 3
        "2021-01-28 09:05:09:999", // 4
        "2021-01-28 09:05:10:000", // 5: in the end bound's second
        "",                        // 6: no stamp
        "2021-01-28 09:05:05:000", // 7
    };
    for (const char* stamp : stamps)
        m_log.LogFrame(QStringLiteral("frame"), QString::fromLatin1(stamp));
    // Stamps compare as text: "09:05:03:000" sorts after the start "09:05:03" and is in, while
    // "09:05:10:000" sorts after the end "09:05:10" and is out, so the start second counts but the
    // end second does not.
    const QDateTime start = At("2021-01-28 09:05:03"), end = At("2021-01-28 09:05:10");

    SetRange(QStringLiteral("1000"), start, end);
    Click("Button1");
    EXPECT_EQ(GridSids(), (std::vector<qint64>{7, 4, 3, 2}));

    SetRange(QStringLiteral("2"), start, end);
    // Button2 also queries with the current range, and a count of 2 keeps the two newest.
    Click("Button2");
    EXPECT_EQ(GridSids(), (std::vector<qint64>{7, 4}));

    // A count of zero is accepted, gives an empty grid and shows no message.
    SetRange(QStringLiteral("0"), start, end);
    Click("Button1");
    EXPECT_TRUE(GridSids().empty());
    EXPECT_EQ(m_messages.count(), 0);

    EXPECT_EQ(datalog::BuildSelectStatement(start.date(), start.time(), end.date(), end.time(), 1000),
              QStringLiteral("select * from Products2 WHERE SDateTime between '2021-01-28 09:05:03' AND "
                             "'2021-01-28 09:05:10' order by SID desc limit 1000"));
}

TEST(RecordCountTest, OnlyWholeNumbersUpToTheCeilingReachTheQuery) {
    const struct {
        const char* text;
        // -1 marks a refused text; each refusal must also carry a message.
        int expected; // -1: refused
    } cases[] = {
        {"1000", 1000},
        {"0", 0},
        {"65536", 65536},
        {"007", 7},
        {" 12 ", 12},
        {"65537", -1},
        {"99999999999999999999", -1},
        {"", -1},
        {"  ", -1},
        {"-1", -1},
        {"1e3", -1},
        {"1; DELETE FROM Products2", -1},
        {"12 34", -1},
        {"１２", -1},
    };
    for (const auto& c : cases) {
        const auto check = datalog::CheckRecordCount(QString::fromUtf8(c.text));
        if (c.expected < 0) {
            EXPECT_FALSE(check.count.has_value()) << c.text;
            EXPECT_FALSE(check.message.isEmpty()) << c.text;
        } else {
            EXPECT_EQ(check.count.value_or(-1), c.expected) << c.text;
        }
    }
    // Numbers over the ceiling are capped even with leading zeros; empty and non-numeric text is
    // returned as given.
    EXPECT_EQ(datalog::CappedRecordCountText(QStringLiteral("65537")), QStringLiteral("65536"));
    EXPECT_EQ(datalog::CappedRecordCountText(QStringLiteral("000000065537")), QStringLiteral("65536"));
    EXPECT_EQ(datalog::CappedRecordCountText(QStringLiteral("65536")), QStringLiteral("65536"));
    EXPECT_EQ(datalog::CappedRecordCountText(QStringLiteral("")), QStringLiteral(""));
    EXPECT_EQ(datalog::CappedRecordCountText(QStringLiteral("99999x")), QStringLiteral("99999x"));
}

TEST_F(DataWindowTest, PastedOrEmptyCountIsRefusedAndNothingRuns) {
    m_log.LogFrame(QStringLiteral("kept"), QStringLiteral("2021-01-28 09:05:03:007"));
    Click("Button1");
    ASSERT_EQ(GridSids().size(), 1u);
    // Refused text runs nothing: the table keeps its row and the grid keeps what was loaded.
    for (const QString& text : {QStringLiteral("1; DELETE FROM Products2"), QString()}) {
        m_messages.clear();
        Control<QLineEdit>("Edit1")->setText(text);
        Click("Button1");
        ASSERT_EQ(m_messages.count(), 1) << text.toStdString();
        EXPECT_EQ(m_messages.lastCaption(), QStringLiteral("输入错误"));
        EXPECT_EQ(StoredRecords(), 1);
        EXPECT_EQ(GridSids().size(), 1u); // the last load stays
    }
}

TEST_F(DataWindowTest, CountFieldTakesDigitsOnlyAndStopsAtTheCeiling) {
    auto* edit = Control<QLineEdit>("Edit1");
    // The starting text is set directly, then keys are sent as events so that the field's typing
    // rules apply.
    edit->setText(QStringLiteral("6553"));
    edit->setCursorPosition(4);
    const auto type = [&](int key, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(edit, &press);
    };
    type(Qt::Key_A, QStringLiteral("a"));
    type(Qt::Key_Semicolon, QStringLiteral(";"));
    type(Qt::Key_Space, QStringLiteral(" "));
    EXPECT_EQ(edit->text(), QStringLiteral("6553"));
    // 65536 is exactly the ceiling, so the fifth digit is taken.
    type(Qt::Key_7, QStringLiteral("7"));
    EXPECT_EQ(edit->text(), QStringLiteral("65536"));
    type(Qt::Key_Backspace, QStringLiteral("\b"));
    EXPECT_EQ(edit->text(), QStringLiteral("6553"));
    type(Qt::Key_5, QStringLiteral("5"));
    EXPECT_EQ(edit->text(), QStringLiteral("65535"));
}

// Written as the Chinese Windows writes its short date and long time, so that the Windows
// program reads them; every earlier form still reads.
TEST(StoredRangeTextTest, WrittenAsWindowsWritesThemAndEveryFormReads) {
    const struct {
        QDate date;
        QTime time;
        const char* dateText;
        const char* timeText;
    } written[] = {
        {QDate(2021, 3, 2), QTime(8, 5, 9), "2021/3/2", "8:05:09"},
        {QDate(2021, 3, 28), QTime(23, 59, 59), "2021/3/28", "23:59:59"},
        {QDate(1899, 12, 30), QTime(0, 0), "1899/12/30", "0:00:00"},
        {QDate(2022, 11, 10), QTime(10, 0, 0, 999), "2022/11/10", "10:00:00"},
    };
    for (const auto& w : written) {
        EXPECT_EQ(datalog::FormatStoredDate(w.date), QLatin1String(w.dateText));
        EXPECT_EQ(datalog::FormatStoredTime(w.time), QLatin1String(w.timeText));
        EXPECT_EQ(datalog::ParseStoredDate(QLatin1String(w.dateText)), w.date);
        EXPECT_EQ(datalog::ParseStoredTime(QLatin1String(w.timeText)),
                  QTime(w.time.hour(), w.time.minute(), w.time.second()));
    }

    // ISO text, padded slashes and the locale's own short date also read; garbage, empty text and
    // hour 25 give nullopt.
    EXPECT_EQ(datalog::ParseStoredDate(QStringLiteral("1899-12-30")), QDate(1899, 12, 30));
    EXPECT_EQ(datalog::ParseStoredDate(QStringLiteral("2021/1/28")), QDate(2021, 1, 28));
    EXPECT_EQ(datalog::ParseStoredDate(QStringLiteral("2021/01/28")), QDate(2021, 1, 28));
    EXPECT_EQ(datalog::ParseStoredDate(QLocale().toString(QDate(2021, 1, 28), QLocale::ShortFormat))
                  .value_or(QDate())
                  .month(),
              1);
    EXPECT_EQ(datalog::ParseStoredDate(QStringLiteral("garbage")), std::nullopt);
    EXPECT_EQ(datalog::ParseStoredDate(QString()), std::nullopt);
    EXPECT_EQ(datalog::ParseStoredTime(QStringLiteral("09:05:03")), QTime(9, 5, 3));
    EXPECT_EQ(datalog::ParseStoredTime(QStringLiteral("9:05:03")), QTime(9, 5, 3));
    EXPECT_EQ(datalog::ParseStoredTime(QStringLiteral("23:59:59")), QTime(23, 59, 59));
    EXPECT_EQ(datalog::ParseStoredTime(QStringLiteral("25:00:00")), std::nullopt);
}

TEST_F(DataWindowTest, ConfirmedCloseWritesTheFiveKeysAndTheNextWindowReadsThem) {
    auto& window = Window();
    window.show();
    SetRange(QStringLiteral("250"), At("2021-01-28 09:05:03"), At("2022-02-01 23:59:58"));

    // No keeps the window open and writes no settings file at all.
    m_messages.answerNext(MessageAnswer::No);
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(QFile::exists(PathOf(QStringLiteral("vorfi.dll"))));
    EXPECT_EQ(m_messages.lastText(), QStringLiteral("您将要关闭此窗口，是否继续？"));
    EXPECT_EQ(m_messages.lastCaption(), kInfoTitle);

    m_messages.answerNext(MessageAnswer::Yes);
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
    const QString text = QString::fromUtf8(testsupport::ReadFileBytes(PathOf(QStringLiteral("vorfi.dll"))));
    const QStringList expectedLines{
        QStringLiteral("ADASDASDW434REWEDWEADA=250"), QStringLiteral("ADASDASDW434DEWEDWEADA=2021/1/28"),
        QStringLiteral("ADASDASTW434DEWEDWEADA=9:05:03"), QStringLiteral("ADASDASEW434DEWEDWEADA=2022/2/1"),
        QStringLiteral("ADASDASEW434DEWETWEADA=23:59:58")};
    // Each line must be found at or after the previous find, which checks the order of the five
    // keys: count, start date, start time, end date, end time.
    qsizetype from = 0;
    for (const QString& line : expectedLines) {
        const qsizetype at = text.indexOf(line, from);
        EXPECT_GT(at, from - 1) << line.toStdString() << " in order in\n" << text.toStdString();
        // A missing line leaves from unchanged, so the later lines are still checked.
        from = at < 0 ? from : at;
    }

    datalog::TForm4 next(m_main);
    const datalog::QueryRange range = next.CurrentRange();
    EXPECT_EQ(range.countText, QStringLiteral("250"));
    EXPECT_EQ(QDateTime(range.startDate, range.startTime), At("2021-01-28 09:05:03"));
    // Only the count and start come back; the end always opens at today.
    EXPECT_EQ(range.endDate, QDate::currentDate()); // the stored end never shows
}

// The range the Windows program stored goes back to the file as it stood.
TEST_F(DataWindowTest, WindowsRangeIsWrittenBackUnchanged) {
    const QString settings = PathOf(QStringLiteral("vorfi.dll"));
    const QByteArray windows =
        testsupport::ReadFileBytes(testsupport::FixturePath(QStringLiteral("windows-gbk-vorfi.dll")));
    // Reading then writing the Windows fixture must leave every byte as it was, the GBK text and
    // the layout included.
    testsupport::WriteFileBytes(settings, windows);
    core::ProfileStore store(settings);
    datalog::WriteQueryRange(store, datalog::ReadQueryRange(store));
    EXPECT_EQ(testsupport::ReadFileBytes(settings), windows);
}

TEST_F(DataWindowTest, WindowsWrittenOrUnreadableKeysRead) {
    testsupport::WriteFileBytes(
        PathOf(QStringLiteral("vorfi.dll")),
        testsupport::ReadFileBytes(testsupport::FixturePath(QStringLiteral("windows-gbk-vorfi.dll"))));
    datalog::QueryRange range = Window().CurrentRange();
    // Values stored in the fixture by the Windows program.
    EXPECT_EQ(range.countText, QStringLiteral("500"));
    EXPECT_EQ(QDateTime(range.startDate, range.startTime), At("2021-03-02 08:05:09"));

    testsupport::WriteFileBytes(PathOf(QStringLiteral("vorfi.dll")),
                                "[Setting]\r\nADASDASDW434REWEDWEADA=  \r\n");
    // A blank count falls back to 1000.
    EXPECT_EQ(datalog::TForm4(m_main).CurrentRange().countText, QStringLiteral("1000"));

    testsupport::WriteFileBytes(
        PathOf(QStringLiteral("vorfi.dll")),
        "[Setting]\r\nADASDASDW434DEWEDWEADA=yesterday\r\nADASDASTW434DEWEDWEADA=noon\r\n");
    range = datalog::TForm4(m_main).CurrentRange();
    // An unreadable date and time fall back to the zero date at midnight.
    EXPECT_EQ(QDateTime(range.startDate, range.startTime), At("1899-12-30 00:00:00"));
}

TEST_F(DataWindowTest, RefusedSettingsWriteIsToldOnceAndTheWindowCloses) {
    const QString settings = PathOf(QStringLiteral("vorfi.dll"));
    testsupport::WriteFileBytes(settings, "[Setting]\r\n");
    // Read-only, so the write on close fails.
    QFile::setPermissions(settings, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    auto& window = Window();
    window.show();
    m_messages.answerNext(MessageAnswer::Yes);
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
    // The close question plus the write failure; the window closes all the same and the file is
    // left as it was.
    ASSERT_EQ(m_messages.count(), 2);
    EXPECT_EQ(m_messages.lastText(), QStringLiteral("Unable to write to ") + settings);
    EXPECT_EQ(m_messages.lastCaption(), core::kApplicationTitle);
    EXPECT_EQ(testsupport::ReadFileBytes(settings), "[Setting]\r\n");
    // Owner write is given back before the temporary folder is removed.
    QFile::setPermissions(settings, QFile::ReadOwner | QFile::WriteOwner);
}

TEST_F(DataWindowTest, ClearAsksAndOnYesEmptiesTheLogAndTheGrid) {
    m_log.LogFrame(QStringLiteral("a"), QStringLiteral("2021-01-28 09:05:03:007"));
    m_log.LogFrame(QStringLiteral("b"), QStringLiteral("2021-01-28 09:05:04:007"));
    Click("Button1");
    ASSERT_EQ(GridSids().size(), 2u);

    m_messages.answerNext(MessageAnswer::No);
    Click("Button4");
    EXPECT_EQ(m_messages.lastText(), QStringLiteral("此操作会清空当前所选定表中所有数据，是否执行此操作？"));
    // A warning question guards the clear; No changes neither the table nor the grid.
    EXPECT_EQ(m_messages.lastCaption(), QStringLiteral("重大操作:"));
    EXPECT_EQ(m_messages.shown().last().icon, ui::MessageIcon::Warning);
    EXPECT_EQ(StoredRecords(), 2);
    EXPECT_EQ(GridSids().size(), 2u);

    m_messages.answerNext(MessageAnswer::Yes);
    Click("Button4");
    EXPECT_EQ(StoredRecords(), 0);
    EXPECT_TRUE(GridSids().empty());
    // The emptied grid keeps its three columns.
    EXPECT_EQ(Window().ResultSet().columnCount(), 3);
    m_log.LogFrame(QStringLiteral("c"), QStringLiteral("2021-01-28 09:05:05:007"));
    Click("Button2");
    // The next frame gets SID 1, so clearing also restarts the numbering.
    EXPECT_EQ(GridSids(), (std::vector<qint64>{1}));
}

TEST_F(DataWindowTest, ExportSavesTheGridThenReports) {
    m_log.LogFrame(QStringLiteral("01 03 "), QStringLiteral("2021-01-28 09:05:03:007"));
    m_log.LogFrame(QStringLiteral("温度 25℃"), QStringLiteral("2021-01-28 09:05:04:007"));
    Click("Button1");
    const QString chosen = PathOf(QStringLiteral("docs/report"));
    // The chosen name has no extension, and the window adds the one of the chosen filter.
    const QString target = chosen + QStringLiteral(".xls");
    QString startFolder;
    datalog::SetExportFileChooserForTesting([&](QWidget*, const QString& folder, const QStringList& filters) {
        startFolder = folder;
        return std::optional<datalog::ExportFileChoice>({chosen, filters.first()});
    });
    bool savedBeforeMessage = false;
    // Checks, at the moment the success message is shown, that the file is already written and the
    // caption is right.
    ui::SetMessageHandler([&](const ui::MessageRequest& request) {
        if (request.text == QStringLiteral("数据导出完毕！"))
            savedBeforeMessage = QFile::exists(target) && request.caption == QStringLiteral("系统提示");
        return MessageAnswer::Ok;
    });
    Click("Button3");
    EXPECT_EQ(startFolder, core::DocumentsFolder());
    EXPECT_TRUE(savedBeforeMessage);
    const QJsonArray rows = datalogtest::ReadSheets(QStringLiteral("xls"), target)
                                .at(0)
                                .toObject()
                                .value(QStringLiteral("rows"))
                                .toArray();
    // The header and the two loaded rows, newest first, with SID as a number.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.at(0).toArray(), datalogtest::HeaderRow());
    EXPECT_EQ(rows.at(1).toArray(), datalogtest::ExpectedRow({2.0, QStringLiteral("温度 25℃"),
                                                              QStringLiteral("2021-01-28 09:05:04:007")}));
    EXPECT_EQ(rows.at(2).toArray(), datalogtest::ExpectedRow({1.0, QStringLiteral("01 03 "),
                                                              QStringLiteral("2021-01-28 09:05:03:007")}));
}

TEST_F(DataWindowTest, ExportReportsHowManyCellsWereCut) {
    // 40000 characters exceed 32767, while exactly 32767 does not, so one cell is reported cut.
    m_log.LogFrame(QStringLiteral("A").repeated(40000), QStringLiteral("2021-01-28 09:05:03:007"));
    m_log.LogFrame(QStringLiteral("B").repeated(32767), QStringLiteral("2021-01-28 09:05:04:007"));
    Click("Button1");
    datalog::SetExportFileChooserForTesting([&](QWidget*, const QString&, const QStringList& filters) {
        return std::optional<datalog::ExportFileChoice>(
            {PathOf(QStringLiteral("docs/long")), filters.first()});
    });
    Click("Button3");
    EXPECT_EQ(m_messages.lastText(),
              QStringLiteral("数据导出完毕！\n其中 1 个单元格的内容超过 32767 个字符，已截断。"));
    EXPECT_EQ(m_messages.lastCaption(), QStringLiteral("系统提示"));
    EXPECT_EQ(m_messages.shown().last().icon, ui::MessageIcon::Information);
}

TEST_F(DataWindowTest, ExportAsksBeforeReplacingAndReportsFailures) {
    const QString existing = PathOf(QStringLiteral("docs/old.xls"));
    testsupport::WriteFileBytes(existing, "old");
    QString chosen = existing;
    datalog::SetExportFileChooserForTesting([&](QWidget*, const QString&, const QStringList& filters) {
        return std::optional<datalog::ExportFileChoice>({chosen, filters.first()});
    });

    m_messages.answerNext(MessageAnswer::No);
    Click("Button3");
    EXPECT_EQ(m_messages.lastText(), QStringLiteral("此文件已经存在，是否覆盖？"));
    EXPECT_EQ(m_messages.lastCaption(), kInfoTitle);
    EXPECT_EQ(testsupport::ReadFileBytes(existing), QByteArray("old"));

    m_messages.answerNext(MessageAnswer::Yes);
    Click("Button3");
    EXPECT_EQ(m_messages.lastText(), QStringLiteral("数据导出完毕！"));
    const QJsonArray rows = datalogtest::ReadSheets(QStringLiteral("xls"), existing)
                                .at(0)
                                .toObject()
                                .value(QStringLiteral("rows"))
                                .toArray();
    // The earlier query left no rows loaded, so the replaced file holds only the header.
    ASSERT_EQ(rows.size(), 1); // nothing loaded: the header row only
    EXPECT_EQ(rows.at(0).toArray(), datalogtest::HeaderRow());

    const QString locked = PathOf(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkdir(locked));
    // Read and execute only, so no file can be created inside.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    chosen = locked + QStringLiteral("/new");
    m_messages.clear();
    Click("Button3");
    // Permissions are restored before any ASSERT could return early, so the folder can still be
    // removed.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_EQ(m_messages.count(), 1);
    EXPECT_TRUE(m_messages.lastText().contains(QStringLiteral("new.xls")))
        << m_messages.lastText().toStdString();
    // A failed save shows only its error, never the success message, and leaves nothing behind.
    EXPECT_EQ(m_messages.countOf(QStringLiteral("数据导出完毕！")), 0);
    EXPECT_TRUE(QDir(locked).isEmpty());

    datalog::SetExportFileChooserForTesting([](QWidget*, const QString&, const QStringList&) {
        return std::optional<datalog::ExportFileChoice>();
    });
    m_messages.clear();
    Click("Button3");
    // A chooser that returns nothing cancels silently.
    EXPECT_EQ(m_messages.count(), 0);
}

TEST(DataWindowWithoutLogTest, ActionsSayTheLogIsNotOpen) {
    QTemporaryDir dir;
    core::SetSettingsFilePath(dir.filePath(QStringLiteral("vorfi.dll")));
    datalog::LogDatabase closedLog;
    LogOnlyMainWindow main(closedLog);
    // Yes answers every question, so any confirmation on Button4 is accepted and the clear goes on
    // to the log check.
    testsupport::MessageScript messages(MessageAnswer::Yes);
    datalog::TForm4 window(main);
    window.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    window.findChild<QPushButton*>(QStringLiteral("Button4"))->click();
    // Both the query and the clear report the closed log, and the grid stays empty.
    EXPECT_EQ(messages.countOf(QStringLiteral("数据库未打开，无法访问记录数据！")), 2);
    EXPECT_EQ(window.ResultSet().rowCount(), 0);
}

} // namespace
