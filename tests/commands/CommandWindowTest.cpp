// The command window on Qt's offscreen platform, sending through a real port component whose
// device is a pseudo-terminal.
#include "commands/CommandWindow.h"
#include "commands/CmdtFileDialog.h"
#include "core/ApplicationTitle.h"
#include "core/DocumentsFolder.h"
#include "core/MainWindowAccess.h"
#include "core/ProfileStore.h"
#include "core/SettingsLocation.h"
#include "crc/TextCodec.h"
#include "tests/support/IdleMainWindow.h"
#include "tests/support/MessageScript.h"
#include "tests/support/PortMainWindow.h"
#include "tests/support/PtyPair.h"
#include "tests/support/TestFiles.h"
#include "ui/MessageSeam.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <array>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <poll.h>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using commands::CmdtTable;
using commands::TForm9;
using namespace std::chrono_literals;

// The caption of the window's own information and warning messages.
const QString kInfoTitle = QStringLiteral("信息提示：");

QString Numbered(const char* kind, int number) {
    return QString::fromLatin1(kind) + QString::number(number);
}

// Throws instead of returning null, so a renamed or missing control fails the test with its name
// rather than crashing on a null pointer.
template <typename T> T* Child(QObject& window, const QString& name) {
    auto* child = window.findChild<T*>(name);
    if (!child)
        throw std::runtime_error("no control " + name.toStdString());
    return child;
}

class CommandWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        // Settings and documents paths must be set before the window is built, because window()
        // creates it on first use.
        core::SetSettingsFilePath(path(QStringLiteral("vorfi.dll")));
        core::SetDocumentsFolderForTesting(path(QStringLiteral("docs")));
    }
    void TearDown() override {
        // Resets the test hooks so no later test inherits this test's chooser or folder.
        commands::SetCmdtFileChooserForTesting({});
        core::SetDocumentsFolderForTesting({});
    }

    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Created lazily, so a test can first put a settings file in place (as the timer-at-creation
    // test does) and have the constructor read it.
    TForm9& window() {
        if (!m_window)
            m_window = std::make_unique<TForm9>(m_main);
        return *m_window;
    }
    template <typename T> T* child(const QString& name) { return Child<T>(window(), name); }
    // Row n's controls: command Edit n, period Edit 16+n, auto-send CheckBox 16+n; for example row
    // 3 uses Edit3, Edit19 and CheckBox19.
    QLineEdit* command(int row) { return child<QLineEdit>(Numbered("Edit", row)); }
    QLineEdit* period(int row) { return child<QLineEdit>(Numbered("Edit", 16 + row)); }
    QCheckBox* autoSend(int row) { return child<QCheckBox>(Numbered("CheckBox", 16 + row)); }
    QTimer* timer(int row) { return child<QTimer>(Numbered("Timer", row)); }
    QComboBox* variant(int row) { return child<QComboBox>(Numbered("ComboBox", row)); }
    void click(const QString& button) { child<QPushButton>(button)->click(); }

    // The file dialog answers with this name and records what it was asked.
    void chooseFile(const QString& fileName) {
        commands::SetCmdtFileChooserForTesting(
            [this, fileName](QWidget*, const commands::CmdtDialogRequest& request) {
                // Records each request so tests can check the start folder and filter the dialog
                // was given.
                m_dialogs.append(request);
                return fileName;
            });
    }

    QTemporaryDir m_dir;
    // Records the messages shown and answers the next ones as the test scripts.
    testsupport::MessageScript m_messages;
    // Owns the port and records what was sent, as hex in sentHex and as text in sentText.
    testsupport::PortMainWindow m_main;
    QList<commands::CmdtDialogRequest> m_dialogs;
    // Declared last, so the window is destroyed before the main window it was built with.
    std::unique_ptr<TForm9> m_window;
};

TEST_F(CommandWindowTest, ControlsCarryTheirNamesAndStartWithTheDefaults) {
    EXPECT_EQ(window().windowTitle(), QStringLiteral("指令控制"));
    EXPECT_FALSE(window().windowFlags() & Qt::WindowMaximizeButtonHint);
    for (const char* name : {"Button49", "Button51", "Button52", "Button53"})
        EXPECT_NE(window().findChild<QPushButton*>(QString::fromLatin1(name)), nullptr) << name;
    for (int n = 1; n <= 16; ++n) {
        // Buttons 1–16 clear the rows, 17–32 send them, and 33–48 append a CRC; CheckBox1–16 are
        // hidden.
        EXPECT_EQ(child<QPushButton>(Numbered("Button", n))->text(), QStringLiteral("清空"));
        EXPECT_EQ(child<QPushButton>(Numbered("Button", 16 + n))->text(), QStringLiteral("发送"));
        EXPECT_EQ(child<QPushButton>(Numbered("Button", 32 + n))->text(), QStringLiteral("+CRC16"));
        EXPECT_FALSE(child<QCheckBox>(Numbered("CheckBox", n))->isVisibleTo(&window()));
        // Each row offers 11 CRC variants.
        EXPECT_EQ(variant(n)->count(), 11);
        EXPECT_FALSE(timer(n)->isActive());
    }
    // The all-rows box is hidden as well.
    EXPECT_FALSE(child<QCheckBox>(QStringLiteral("CheckBox33"))->isVisibleTo(&window()));
    EXPECT_EQ(window().CurrentTable(), CmdtTable{});
}

// The offscreen screen (800 x 600) is narrower than the window's fixed size: the window keeps
// its size and opens with its title bar and menu on the screen.
TEST_F(CommandWindowTest, KeepsItsFixedSizeAndOpensWithinASmallerScreen) {
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // The check is only meaningful when the screen is narrower than the window's width of at least
    // 1184.
    ASSERT_LT(available.width(), 1184);
    window().show();
    EXPECT_EQ(window().minimumSize(), window().maximumSize());
    EXPECT_GE(window().width(), 1184);
    // Only the frame's top-left corner is checked, so that the title bar and menu can be reached;
    // the rest may run off the screen.
    EXPECT_TRUE(available.contains(window().frameGeometry().topLeft()))
        << window().frameGeometry().x() << "," << window().frameGeometry().y();
}

TEST_F(CommandWindowTest, RowSendsHexAsBytesAndTextAsTyped) {
    // The port opens the pseudo-terminal's slave side, and deviceRead reads what arrived on the
    // master side.
    testsupport::PtyPair device;
    m_main.open(device.slavePath());

    command(1)->setText(QStringLiteral("1 2,3"));
    click(QStringLiteral("Button17"));
    // In hex mode, blanks and commas both separate bytes, and a send rewrites the command as
    // upper-case pairs.
    EXPECT_EQ(command(1)->text(), QStringLiteral("01 02 03"));
    EXPECT_EQ(device.deviceRead(3), QByteArray("\x01\x02\x03", 3));
    EXPECT_EQ(m_main.sentHex, QStringList{QStringLiteral("01 02 03")});

    // RadioButton1 selects text mode and RadioButton2 hex mode.
    child<QRadioButton>(QStringLiteral("RadioButton1"))->click();
    command(2)->setText(QStringLiteral(" AT+GMR "));
    click(QStringLiteral("Button18"));
    // Text is sent as typed, including its leading and trailing blanks.
    EXPECT_EQ(device.deviceRead(8), QByteArray(" AT+GMR "));

    // A ticked row repeats on its own timer.
    command(3)->setText(QStringLiteral("ping"));
    period(3)->setText(QStringLiteral("30"));
    autoSend(3)->click();
    // The period in milliseconds becomes the timer's interval when the box is ticked.
    EXPECT_EQ(timer(3)->interval(), 30);
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_main.sentText.size() >= 4; }, 3000));
    EXPECT_EQ(device.deviceRead(12), QByteArray("pingpingping"));
    autoSend(3)->click();
    // Unticking stops the row's timer.
    EXPECT_FALSE(timer(3)->isActive());
    EXPECT_EQ(m_messages.count(), 0);
}

TEST_F(CommandWindowTest, APastedMegabyteCommandIsHeldAndSentWhole) {
    testsupport::PtyPair device;
    m_main.open(device.slavePath());
    // 512 KiB of bytes that vary with position, so a dropped or reordered chunk cannot go
    // unnoticed.
    QByteArray bytes(512 * 1024, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7 + i / 256);
    const QString line = QString::fromLatin1(bytes.toHex().toUpper()); // 1 MiB without a blank
    QGuiApplication::clipboard()->setText(line);
    command(1)->setFocus();
    // Pasted with Ctrl+V, so the text goes through the line edit's own input path.
    QTest::keyClick(command(1), Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(command(1)->text(), line); // a line edit cuts at 32767 characters unless told
    click(QStringLiteral("Button17"));
    // A longer read timeout, because half a megabyte goes through the pseudo-terminal.
    EXPECT_EQ(device.deviceRead(static_cast<int>(bytes.size()), std::chrono::seconds(30)), bytes);
    EXPECT_EQ(m_messages.count(), 0);
}

struct SendFailure {
    const char* name;
    bool portOpen;
    bool hexMode;
    const char* command;
    // The expected warning text and caption.
    const char* message;
    const char* caption;
};

void PrintTo(const SendFailure& failure, std::ostream* out) {
    *out << failure.name;
}

class RowSendFailureTest : public CommandWindowTest, public ::testing::WithParamInterface<SendFailure> {};

// An automatic row that cannot send turns itself off before its message: one message, not one per tick.
TEST_P(RowSendFailureTest, AutomaticRowTurnsItselfOffAndReportsOnce) {
    const SendFailure& failure = GetParam();
    testsupport::PtyPair device;
    if (failure.portOpen)
        m_main.open(device.slavePath());
    // RadioButton2 selects hex mode and RadioButton1 text mode.
    child<QRadioButton>(failure.hexMode ? QStringLiteral("RadioButton2") : QStringLiteral("RadioButton1"))
        ->click();
    const QString text = QString::fromUtf8(failure.command);
    command(1)->setText(text);
    period(1)->setText(QStringLiteral("20"));
    autoSend(1)->click();
    ASSERT_TRUE(timer(1)->isActive());

    // The row stops itself at the first failed tick.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !autoSend(1)->isChecked(); }, 3000));
    // Waits through several more 20 ms periods to show that no second message follows.
    QTest::qWait(150);
    EXPECT_FALSE(timer(1)->isActive());
    ASSERT_EQ(m_messages.count(), 1);
    EXPECT_EQ(m_messages.lastText(), QString::fromUtf8(failure.message));
    EXPECT_EQ(m_messages.lastCaption(), QString::fromUtf8(failure.caption));
    EXPECT_EQ(m_messages.shown().first().icon, ui::MessageIcon::Warning);
    // A failed send leaves the command as typed and records nothing as sent.
    EXPECT_EQ(command(1)->text(), text);
    EXPECT_TRUE(m_main.sentHex.isEmpty());
    EXPECT_TRUE(m_main.sentText.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RowSendFailureTest,
    ::testing::Values(SendFailure{"PortClosedHex", false, true, "01 02", "请先打开串口！", "信息提示："},
                      SendFailure{"PortClosedText", false, false, "abc", "请先打开串口！", "信息提示："},
                      SendFailure{"HexBlank", true, true, " \t ", "发送内容不能为空！", "信息提示："},
                      SendFailure{"HexRefused", true, true, "0G 12", "十六进制输入格式有误！", "输入错误"}),
    [](const auto& info) { return std::string(info.param.name); });

// The main window lost its port and told it; a ticking row then turns itself off without a
// message of its own, while the user's own click on the row still gets the answer.
TEST_F(CommandWindowTest, AutomaticRowStopsQuietlyWhenThePortWasLost) {
    class LostPort final : public testsupport::IdleMainWindow {
        // The main window reports a lost port, so a tick finds no port to send through.
        bool PortLost() const override { return true; }
    } lost;
    // A window of its own, because the fixture's window is bound to the port-owning main window.
    TForm9 rows(lost);
    Child<QLineEdit>(rows, Numbered("Edit", 1))->setText(QStringLiteral("01"));
    Child<QLineEdit>(rows, Numbered("Edit", 17))->setText(QStringLiteral("20"));
    Child<QCheckBox>(rows, Numbered("CheckBox", 17))->click();
    ASSERT_TRUE(Child<QTimer>(rows, Numbered("Timer", 1))->isActive());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !Child<QCheckBox>(rows, Numbered("CheckBox", 17))->isChecked(); }, 3000));
    EXPECT_FALSE(Child<QTimer>(rows, Numbered("Timer", 1))->isActive());
    // The automatic stop is silent, because the main window has already reported the loss.
    EXPECT_EQ(m_messages.count(), 0);
    // Button17 is row 1's send button; a click by the user is still answered.
    Child<QPushButton>(rows, Numbered("Button", 17))->click();
    EXPECT_EQ(m_messages.lastText(), QStringLiteral("请先打开串口！"));
}

TEST_F(CommandWindowTest, PeriodTakesDigitsOnlyAndZeroLeavesTheRowIdle) {
    period(1)->clear();
    // Typed keys other than digits are dropped: "1a 2-" leaves "12".
    QTest::keyClicks(period(1), QStringLiteral("1a 2-"));
    EXPECT_EQ(period(1)->text(), QStringLiteral("12"));
    QTest::keyClick(period(1), Qt::Key_Backspace);
    EXPECT_EQ(period(1)->text(), QStringLiteral("1"));

    // A period of 0 ticks the box but starts no timer.
    period(1)->setText(QStringLiteral("0"));
    autoSend(1)->click();
    EXPECT_TRUE(autoSend(1)->isChecked());
    EXPECT_FALSE(timer(1)->isActive());
    QTest::qWait(150);
    EXPECT_EQ(m_messages.count(), 0); // with the port closed, a tick would have said so

    // Pasted letters: the conversion error, the box stays ticked, the timer stays off.
    autoSend(1)->click();
    // setText bypasses the key filter, as pasting does, so letters reach the conversion.
    period(1)->setText(QStringLiteral("abc"));
    autoSend(1)->click();
    EXPECT_TRUE(autoSend(1)->isChecked());
    EXPECT_FALSE(timer(1)->isActive());
    ASSERT_EQ(m_messages.count(), 1);
    // The conversion error is reported under the application's title, not the window's information
    // caption.
    EXPECT_EQ(m_messages.lastText(), QStringLiteral("'abc' is not a valid integer value"));
    EXPECT_EQ(m_messages.lastCaption(), core::kApplicationTitle);
}

// Plays a device that reads everything the port sends, on its own thread.
class ReadingDevice {
public:
    // Members are built in declaration order, so the thread starts only after the stop flag, the
    // mutex and the buffer exist.
    explicit ReadingDevice(int masterFd) : m_thread([this, masterFd] { run(masterFd); }) {}
    // The loop notices the flag within one 20 ms poll, so the join returns promptly.
    ~ReadingDevice() {
        m_stop = true;
        m_thread.join();
    }
    // Returns a copy taken under the lock, because the reading thread may append at the same time.
    QByteArray received() {
        const std::lock_guard lock(m_mutex);
        return m_received;
    }

private:
    void run(int masterFd) {
        char buffer[4096];
        while (!m_stop) {
            pollfd request{masterFd, POLLIN, 0};
            // The short timeout lets the loop check the stop flag even when nothing arrives.
            if (::poll(&request, 1, 20) <= 0)
                continue;
            const ssize_t got = ::read(masterFd, buffer, sizeof buffer);
            if (got > 0) {
                const std::lock_guard lock(m_mutex);
                m_received.append(buffer, got);
            }
        }
    }

    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    QByteArray m_received;
    std::thread m_thread;
};

// Rows that tick together each wait only for their own request, so none starves the others:
// every row delivers nearly every tick its timer gave.
TEST_F(CommandWindowTest, SixteenRowsTickingTogetherEachDeliverTheirTicks) {
    testsupport::PtyPair device;
    m_main.open(device.slavePath());
    // Reads continuously, so the writes are not held back by a full pseudo-terminal buffer during
    // the run.
    ReadingDevice reader(device.masterFd());
    std::array<int, 16> ticks{};
    for (int n = 1; n <= 16; ++n) {
        // Each row sends one byte equal to its row number in two hex digits, for example row 10
        // sends "0A", so the received stream can be counted per row.
        command(n)->setText(QStringLiteral("%1").arg(n, 2, 16, QLatin1Char('0')).toUpper());
        period(n)->setText(QStringLiteral("100"));
        // Counts every tick the timer gave, whether or not a byte came of it.
        QObject::connect(timer(n), &QTimer::timeout, [&ticks, n] { ++ticks[n - 1]; });
    }
    for (int n = 1; n <= 16; ++n)
        autoSend(n)->click();
    // Ten seconds at 100 ms gives about 100 ticks per row.
    QTest::qWait(10000);
    for (int n = 1; n <= 16; ++n)
        autoSend(n)->click();
    QTest::qWait(300); // the last requests reach the device
    EXPECT_EQ(m_messages.count(), 0);
    const QByteArray received = reader.received();
    for (int n = 1; n <= 16; ++n) {
        // Counts this row's byte value anywhere in the stream.
        const auto delivered = received.count(static_cast<char>(n));
        EXPECT_GE(ticks[n - 1], 90) << "row " << n;
        // At least 95 % of a row's ticks must arrive; for example 100 ticks need 95 bytes.
        EXPECT_GE(delivered * 100, ticks[n - 1] * 95)
            << "row " << n << ": " << delivered << " of " << ticks[n - 1];
    }
}

TEST_F(CommandWindowTest, AppendCRC16UsesEachRowsOwnVariant) {
    child<QRadioButton>(QStringLiteral("RadioButton1"))->click();
    // In text mode the CRC is appended to the typed text as a blank and two hex pairs.
    command(6)->setText(QStringLiteral("123456789"));
    variant(6)->setCurrentText(QStringLiteral("CRC-16"));
    // Button38 is row 6's +CRC16 button (32 + 6).
    click(QStringLiteral("Button38"));
    EXPECT_EQ(command(6)->text(), QStringLiteral("123456789 BB 3D"));

    child<QRadioButton>(QStringLiteral("RadioButton2"))->click();
    command(1)->setText(QStringLiteral("01 03 00 00 00 01"));
    command(2)->setText(QStringLiteral("31 32 33 34 35 36 37 38 39"));
    variant(2)->setCurrentText(QStringLiteral("CRC-CCITT (Kermit)"));
    command(3)->setText(QStringLiteral("   "));
    command(4)->setText(QStringLiteral("0G"));
    command(5)->setText(QStringLiteral("1 2,3"));
    command(6)->clear();
    // The bottom variant is set to something else to show that Button51 uses each row's own
    // variant, not the bottom one.
    child<QComboBox>(QStringLiteral("ComboBox17"))->setCurrentText(QStringLiteral("CRC-DNP"));
    // Button51 appends a CRC to every row: blank and empty rows are left alone, an invalid row is
    // reported and skipped, and the others go on.
    click(QStringLiteral("Button51"));

    EXPECT_EQ(command(1)->text(), QStringLiteral("01 03 00 00 00 01 0A 84"));
    EXPECT_EQ(command(2)->text(), QStringLiteral("31 32 33 34 35 36 37 38 39 89 21"));
    EXPECT_EQ(command(3)->text(), QStringLiteral("   "));
    EXPECT_EQ(command(4)->text(), QStringLiteral("0G"));
    EXPECT_TRUE(command(5)->text().startsWith(QStringLiteral("01 02 03 ")))
        << command(5)->text().toStdString();
    // "01 02 03" plus a blank and two pairs makes 8 + 6 = 14 characters; the CRC's value is left
    // unchecked.
    EXPECT_EQ(command(5)->text().size(), 14);
    EXPECT_EQ(command(6)->text(), QString());
    ASSERT_EQ(m_messages.count(), 1); // row 4's message did not stop rows 5 and on
    EXPECT_EQ(m_messages.lastText(), QStringLiteral("十六进制输入格式有误！"));
    EXPECT_EQ(m_messages.lastCaption(), kInfoTitle);
}

// "CRC低字节在前" turns every row's pair round, whatever its variant; it is kept in the settings
// file after the table's keys, and a command-set file stays as the Windows program writes it.
TEST_F(CommandWindowTest, LowByteFirstBoxTurnsEveryRowsPairAndIsKeptInTheSettingsOnly) {
    QCheckBox* lowFirst = child<QCheckBox>(QStringLiteral("CheckBoxCrcLowByteFirst"));
    EXPECT_EQ(lowFirst->text(), QStringLiteral("CRC低字节在前"));
    EXPECT_FALSE(lowFirst->isChecked());
    lowFirst->setChecked(true);
    command(1)->setText(QStringLiteral("01 03 00 00 00 01"));
    command(2)->setText(QStringLiteral("31 32 33 34 35 36 37 38 39"));
    variant(2)->setCurrentText(QStringLiteral("CRC-CCITT (Kermit)"));
    click(QStringLiteral("Button51"));
    // The same commands as in the table-wide CRC test, with each pair in the opposite order: 0A 84
    // becomes 84 0A.
    EXPECT_EQ(command(1)->text(), QStringLiteral("01 03 00 00 00 01 84 0A"));
    EXPECT_EQ(command(2)->text(), QStringLiteral("31 32 33 34 35 36 37 38 39 21 89"));

    const QString exported = path(QStringLiteral("set.cmdt"));
    chooseFile(exported);
    click(QStringLiteral("Button53"));
    // The exported command set carries no low-byte-first key.
    EXPECT_FALSE(testsupport::ReadFileBytes(exported).contains("CRCLOWBYTEFIRST"));

    // Yes answers the close question, so the window saves on closing.
    m_messages.answerNext(ui::MessageAnswer::Yes);
    window().close();
    const QByteArray settings = testsupport::ReadFileBytes(path(QStringLiteral("vorfi.dll")));
    // The low-byte-first key follows the table's last key, ADASDFFER17.
    EXPECT_TRUE(settings.trimmed().endsWith("ADASDFFER17=CRC-16 (Modbus)\r\nCRCLOWBYTEFIRST=1"))
        << settings.right(80).toStdString();
    // A new window reads the box's state back from the settings file.
    m_window.reset();
    EXPECT_TRUE(child<QCheckBox>(QStringLiteral("CheckBoxCrcLowByteFirst"))->isChecked());
}

TEST_F(CommandWindowTest, BottomClearEmptiesOnlyTheCommands) {
    CmdtTable table;
    // Every row is filled, and even rows are ticked, so row 1's timer runs with a 60000 ms period.
    for (int i = 0; i < 16; ++i) {
        table.rows[i].command = QStringLiteral("0%1").arg(i, 0, 16);
        table.rows[i].period = QString::number(60000 + i);
        table.rows[i].autoSend = i % 2 == 0;
        table.rows[i].variant = QStringLiteral("CRC-DNP");
    }
    window().ApplyTable(table);
    click(QStringLiteral("Button49"));
    for (auto& row : table.rows)
        row.command.clear();
    // Only the commands are emptied; periods, ticks and variants are unchanged.
    EXPECT_EQ(window().CurrentTable(), table);
    // Row 1 keeps repeating after the clear.
    EXPECT_TRUE(timer(1)->isActive());
}

CmdtTable SampleTable() {
    CmdtTable table;
    const QStringList variants = {QStringLiteral("CRC16定义"), QStringLiteral("CRC-CCITT定义"),
                                  QStringLiteral("我的校验"), QStringLiteral("CRC-DB35/987")};
    for (int i = 0; i < 16; ++i) {
        auto& row = table.rows[i];
        // Each command is padded to 2047 characters with a letter chosen by its row, so long and
        // non-Latin text is round-tripped.
        row.command = QStringLiteral("查询温度%1").arg(i).leftJustified(2047, QLatin1Char('A' + i));
        row.period = QString::number(60000 + i);
        // Rows at index 0, 3, 6, 9, 12 and 15 are ticked; row index 3 keeps its tick even with an
        // empty command.
        row.autoSend = i % 3 == 0;
        row.cycle = i % 2 == 0;
        row.variant = variants[i % variants.size()];
    }
    table.rows[1].command = QStringLiteral("  AT+GMR  ");
    table.rows[2].command = QStringLiteral("\"quoted\"");
    table.rows[3].command.clear();
    table.hexMode = false;
    table.bottomVariant = QStringLiteral("CRC-CCITT定义");
    return table;
}

TEST_F(CommandWindowTest, ExportThenImportGivesBackTheWholeTable) {
    const CmdtTable table = SampleTable();
    window().ApplyTable(table);
    ASSERT_EQ(window().CurrentTable(), table);

    // The export dialog starts in this folder under the documents folder set in SetUp.
    const QString exportFolder = path(QStringLiteral("docs/Vornic/Cmdt"));
    chooseFile(QString()); // cancelled
    click(QStringLiteral("Button53"));
    // A cancelled dialog writes nothing.
    EXPECT_TRUE(QDir(exportFolder).isEmpty());
    chooseFile(exportFolder + QStringLiteral("/set1")); // typed without an extension
    click(QStringLiteral("Button53"));
    ASSERT_EQ(m_dialogs.size(), 2);
    EXPECT_EQ(m_dialogs.last().startFolder, exportFolder);
    EXPECT_EQ(m_dialogs.last().filter, QStringLiteral("协议文件(*.cmdt);;全部文件(*.*)"));
    // The missing extension is added on export.
    const QByteArray bytes = testsupport::ReadFileBytes(exportFolder + QStringLiteral("/set1.cmdt"));
    EXPECT_TRUE(bytes.startsWith("[Cmdt]\r\nADASDAFER1="));
    // The bottom variant is the last key and is written in GBK.
    EXPECT_TRUE(
        bytes.trimmed().endsWith("ADASDFFER17=" + *crc::EncodeGbkStrict(QStringLiteral("CRC-CCITT定义"))));

    // A name that does not exist yet resets the table to the defaults.
    const QString importFolder = path(QStringLiteral("docs/Vornic/Cmd"));
    chooseFile(importFolder + QStringLiteral("/missing.cmdt"));
    click(QStringLiteral("Button52"));
    EXPECT_EQ(m_dialogs.last().startFolder, importFolder);
    EXPECT_TRUE(QDir(importFolder).exists());
    // A file that does not exist loads as the default table and stops every row.
    EXPECT_EQ(window().CurrentTable(), CmdtTable{});
    for (int n = 1; n <= 16; ++n)
        EXPECT_FALSE(timer(n)->isActive());

    chooseFile(exportFolder + QStringLiteral("/set1.cmdt"));
    // The N5 action loads the chosen file just as Button52 does.
    child<QAction>(QStringLiteral("N5"))->trigger();
    EXPECT_EQ(window().CurrentTable(), table);
    EXPECT_TRUE(timer(1)->isActive());
    // Row 4 is index 3, period 60000 + 3, ticked although its command is empty.
    EXPECT_EQ(timer(4)->interval(), 60003);
    // Row 2 is index 1, which is not ticked in the sample.
    EXPECT_FALSE(timer(2)->isActive());
    EXPECT_EQ(m_messages.count(), 0);
}

TEST_F(CommandWindowTest, TheAllRowsFlagOverridesTheRowsOwnFlags) {
    // The all-rows flag is on, the mode is text, and each row has a 60000 ms period.
    QByteArray all = "[Cmdt]\r\nADASDHFER33=1\r\nADASDFEER2=0\r\n";
    for (int key = 17; key <= 32; ++key)
        all += "ADASDAFER" + QByteArray::number(key) + "=60000\r\n";
    testsupport::WriteFileBytes(path(QStringLiteral("all.cmdt")), all);
    // Only row 2's own flag is set, and there is no all-rows key.
    testsupport::WriteFileBytes(path(QStringLiteral("row2.cmdt")), "[Cmdt]\r\nADASDHFER18=1\r\n");

    chooseFile(path(QStringLiteral("all.cmdt")));
    click(QStringLiteral("Button52"));
    for (int n = 1; n <= 16; ++n) {
        EXPECT_TRUE(autoSend(n)->isChecked()) << n;
        EXPECT_TRUE(timer(n)->isActive()) << n;
        EXPECT_EQ(timer(n)->interval(), 60000);
    }
    EXPECT_TRUE(child<QRadioButton>(QStringLiteral("RadioButton1"))->isChecked());
    EXPECT_FALSE(child<QRadioButton>(QStringLiteral("RadioButton2"))->isChecked());

    // The all-rows box becomes unticked after the rows were applied: every row goes off.
    chooseFile(path(QStringLiteral("row2.cmdt")));
    click(QStringLiteral("Button52"));
    // Even row 2 ends unticked, because the all-rows box reads as off from this file.
    for (int n = 1; n <= 16; ++n)
        EXPECT_FALSE(autoSend(n)->isChecked()) << n;
    EXPECT_FALSE(timer(2)->isActive());
    // The file has no mode key, so hex mode comes back as the default.
    EXPECT_TRUE(child<QRadioButton>(QStringLiteral("RadioButton2"))->isChecked());
}

TEST_F(CommandWindowTest, ImportsACommandSetOfTheWindowsProgram) {
    chooseFile(testsupport::FixturePath(QStringLiteral("windows-gbk.cmdt")));
    click(QStringLiteral("Button52"));
    // Row 1 is shown with its CRC pair already in the command text.
    EXPECT_EQ(command(1)->text(), QStringLiteral("01 03 00 00 00 01 0A 84"));
    EXPECT_EQ(command(3)->text(), QStringLiteral("AT+GMR"));
    EXPECT_EQ(command(4)->text(), QStringLiteral("查询温度"));
    EXPECT_EQ(period(5)->text(), QStringLiteral("1000"));
    EXPECT_TRUE(autoSend(3)->isChecked());
    EXPECT_TRUE(timer(3)->isActive());
    EXPECT_EQ(timer(3)->interval(), 500);
    EXPECT_FALSE(autoSend(1)->isChecked());
    EXPECT_TRUE(child<QRadioButton>(QStringLiteral("RadioButton1"))->isChecked());
    EXPECT_EQ(variant(1)->currentText(), QStringLiteral("CRC16定义"));
    EXPECT_EQ(variant(2)->currentText(), QStringLiteral("CRC-CCITT定义"));
    EXPECT_EQ(variant(6)->currentText(), QStringLiteral("CRC-CCITT (Kermit)"));
    EXPECT_EQ(variant(7)->currentText(), QStringLiteral("CRC-16 (Modbus)"));
}

TEST_F(CommandWindowTest, StoredTickedRowStartsItsTimerAtCreation) {
    // Copied before window() builds the window, so the constructor reads it as the settings file.
    QFile::copy(testsupport::FixturePath(QStringLiteral("windows-gbk-vorfi.dll")),
                path(QStringLiteral("vorfi.dll")));
    // The ticked row's timer runs even though the window was never shown.
    EXPECT_FALSE(window().isVisible());
    EXPECT_TRUE(timer(3)->isActive());
    EXPECT_EQ(timer(3)->interval(), 500);
    EXPECT_EQ(command(4)->text(), QStringLiteral("查询温度"));
    EXPECT_EQ(m_messages.count(), 0);
}

TEST_F(CommandWindowTest, CloseAsksThenSavesAndHides) {
    window().show();
    command(1)->setText(QStringLiteral("01 02"));
    const QString settings = path(QStringLiteral("vorfi.dll"));

    // No keeps the window open and writes no settings file.
    m_messages.answerNext(ui::MessageAnswer::No);
    child<QAction>(QStringLiteral("ExitItem"))->trigger();
    EXPECT_TRUE(window().isVisible());
    EXPECT_FALSE(QFile::exists(settings));
    ASSERT_EQ(m_messages.count(), 1);
    EXPECT_EQ(m_messages.lastText(), QStringLiteral("您将要关闭此窗口，是否继续？"));
    EXPECT_EQ(m_messages.lastCaption(), kInfoTitle);
    EXPECT_EQ(m_messages.shown().last().icon, ui::MessageIcon::Question);
    EXPECT_EQ(m_messages.shown().last().buttons, ui::MessageButtons::YesNo);

    // A settings file without write bits is told once, and the window closes all the same.
    const QString readOnly = path(QStringLiteral("read-only.dll"));
    testsupport::WriteFileBytes(readOnly, "[Cmdt]\r\n");
    // Mode 0444 removes every write bit.
    ASSERT_EQ(::chmod(QFile::encodeName(readOnly).constData(), 0444), 0);
    core::SetSettingsFilePath(readOnly);
    m_messages.clear();
    m_messages.answerNext(ui::MessageAnswer::Yes);
    window().close();
    EXPECT_FALSE(window().isVisible());
    // The close question plus one write error.
    ASSERT_EQ(m_messages.count(), 2);
    EXPECT_EQ(m_messages.lastText(), QStringLiteral("Unable to write to ") + readOnly);
    EXPECT_EQ(m_messages.lastCaption(), core::kApplicationTitle);
    // The failed save leaves the file's bytes as they were.
    EXPECT_EQ(testsupport::ReadFileBytes(readOnly), "[Cmdt]\r\n");

    core::SetSettingsFilePath(settings);
    window().show();
    m_messages.answerNext(ui::MessageAnswer::Yes);
    window().close();
    EXPECT_FALSE(window().isVisible());
    core::ProfileStore store(settings);
    // A successful close saves exactly the table the window shows.
    EXPECT_EQ(commands::LoadCmdtTable(store), window().CurrentTable());

    // N4 asks the main window to show its about box.
    child<QAction>(QStringLiteral("N4"))->trigger();
    EXPECT_EQ(m_main.aboutShown, 1);
}

} // namespace
