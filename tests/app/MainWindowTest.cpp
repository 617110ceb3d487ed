// The main window's start-up, settings, closing, port start/stop, sending and automatic
// sending, on a pseudo-terminal.
#include "app/AutoSend.h"
#include "app/Controls.h"
#include "app/SendLogic.h"
#include "comm/SerialComm.h"
#include "core/SettingsLocation.h"
#include "crc/TextCodec.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/PortHolder.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestFiles.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace apptest {
namespace {

using ui::MessageAnswer;

// The ten controls that a running port disables and stopping enables again. The start/stop test
// checks each one by object name in both states, so both loops pass only if this list names
// exactly the controls the window locks.
const QStringList kLockedControls = {"RadioGroup1", "RadioGroup2", "RadioGroup3", "GroupBox2",
                                     "CmbPortName", "CmbBaudRate", "CmbParity",   "CmbByteSize",
                                     "CmbStopBits", "LabeledEdit2"};

// ---- Start-up and settings ------------------------------------------------------------------

TEST_F(MainWindowTest, FirstStartShowsEveryDefault) {
    // The window is built before any settings file is written, so every value checked below is one
    // of its built-in defaults.
    Window();
    EXPECT_EQ(Window().windowTitle(), "Tavric串口调示工具 2021春季版");
    // The current text is a port name that is not one of the combo's two items, which is why it
    // differs from itemText(0).
    EXPECT_EQ(Find<QComboBox>("CmbPortName")->currentText(), "COM1");
    // Nothing in the tty class: the demo devices alone are offered, not chosen.
    EXPECT_EQ(Find<QComboBox>("CmbPortName")->count(), 2);
    EXPECT_EQ(Find<QComboBox>("CmbPortName")->itemText(0), "demo:modbus");
    EXPECT_EQ(Find<QComboBox>("CmbBaudRate")->currentText(), "115200");
    EXPECT_EQ(Find<QComboBox>("CmbParity")->currentText(), "None");
    EXPECT_EQ(Find<QComboBox>("CmbByteSize")->currentText(), "8");
    EXPECT_EQ(Find<QComboBox>("CmbStopBits")->currentText(), "1");
    // Each of the three radio groups starts on its second item, index 1.
    EXPECT_EQ(Find<app::RadioGroup>("RadioGroup1")->ItemIndex(), 1);
    EXPECT_EQ(Find<app::RadioGroup>("RadioGroup2")->ItemIndex(), 1);
    EXPECT_EQ(Find<app::RadioGroup>("RadioGroup3")->ItemIndex(), 1);
    EXPECT_TRUE(Find<QCheckBox>("CheckBox2")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>("CheckBox1")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>("CheckBoxReconnect")->isChecked());
    EXPECT_EQ(Find<QLineEdit>("LabeledEdit1")->text(), "100");
    EXPECT_EQ(Find<QLineEdit>("LabeledEdit2")->text(), "10");
    EXPECT_EQ(Find<QComboBox>("ComboBox1")->currentText(), "CRC-16 (Modbus)");
    // Both directions start on encoding index 0. The stored-settings test shows 1 as the other
    // choice.
    EXPECT_EQ(Window().TXEncoding(), 0);
    EXPECT_EQ(Window().RXEncoding(), 0);
    EXPECT_EQ(Find<QPushButton>("BitBtn1")->text(), "启 动");
    // The five status panels are a ready text, then a label and a zero count for received frames,
    // then a label and a zero count for sent ones. Later tests read panel 4 as the sent count.
    for (int panel = 0; panel < 5; ++panel)
        EXPECT_EQ(Window().StatusPanelText(panel),
                  (QStringList{"就绪", "接收指令计数：", "0", "发送指令计数：", "0"}.at(panel)));
    // A clean start opens no message box.
    EXPECT_EQ(m_messages.count(), 0);
}

TEST_F(MainWindowTest, StoredSettingsApplyByTheirRules) {
    // Every stored key sits under the [Setting] group with CRLF line ends. The values include a
    // port name that no device offers, a parity index of 7 that the parity list cannot hold, and
    // two values written with a 0x prefix.
    testsupport::WriteFileBytes(SettingsPath(), "[Setting]\r\n"
                                                "ADAAREFTDPNAG=ttyGONE7\r\n"
                                                "ADABREFTDFSAG=12345\r\n"
                                                "ADAAREFPPFSAG=7\r\n"
                                                "ADAARBZTDFSAG=0x2\r\n"
                                                "ADAARSBTDFSAG=2\r\n"
                                                "ADAAREFTDFSAG=1\r\n"
                                                "ADAAREFRDFSAG=0x1\r\n"
                                                "ADAACCFDDFSAG=0\r\n"
                                                "ADAAREFDDFSAG=0\r\n"
                                                "ADABREFDDFSAG=0\r\n"
                                                "ADACREFDDFSAG=0\r\n");
    Window();
    // A stored port name that no device offers still becomes the current text.
    EXPECT_EQ(Find<QComboBox>("CmbPortName")->currentText(), "ttyGONE7");
    EXPECT_EQ(Find<QComboBox>("CmbBaudRate")->currentText(), "12345");
    // A parity index of 7 is past the end of the list, so no item is chosen and the index is not
    // clamped.
    EXPECT_EQ(Find<QComboBox>("CmbParity")->currentIndex(), -1);
    // 0x2 is taken as index 2 of the data-bit list. The defaults written at close put 8 at index
    // 3, so index 2 is 7.
    EXPECT_EQ(Find<QComboBox>("CmbByteSize")->currentText(), "7");
    EXPECT_EQ(Find<QComboBox>("CmbStopBits")->currentText(), "2");
    // Both encodings become 1: the send encoding from a plain 1 and the receive encoding from 0x1.
    EXPECT_EQ(Window().TXEncoding(), 1);
    EXPECT_EQ(Window().RXEncoding(), 1);
    // A stored 0 unchecks CheckBox2, whose default is checked. The three zeros move each radio
    // group off its default of 1.
    EXPECT_FALSE(Find<QCheckBox>("CheckBox2")->isChecked());
    EXPECT_EQ(Find<app::RadioGroup>("RadioGroup1")->ItemIndex(), 0);
    EXPECT_EQ(Find<app::RadioGroup>("RadioGroup2")->ItemIndex(), 0);
    EXPECT_EQ(Find<app::RadioGroup>("RadioGroup3")->ItemIndex(), 0);
}

TEST_F(MainWindowTest, PortListComesFromTheTtyClassAndTheStoredNameStillShows) {
    // Two fake entries are made in the tty class under the test's own sysfs root, each with a
    // device subfolder.
    for (const char* name : {"ttyUSB0", "ttyS0"}) {
        QDir(m_dir.filePath("sysfs")).mkpath(QStringLiteral("%1/device").arg(QLatin1String(name)));
    }
    // Only the port name is stored, and it names neither fake entry.
    testsupport::WriteFileBytes(SettingsPath(), "[Setting]\r\nADAAREFTDPNAG=ttyACM9\r\n");
    Window();
    auto* list = Find<QComboBox>("CmbPortName");
    QStringList shown;
    for (int i = 0; i < list->count(); ++i)
        shown.append(list->itemText(i));
    // The enumerated names come first and the two demo devices last. The expected list is built
    // from the same enumeration, so the check covers the order the window keeps, not a fixed order
    // of names.
    EXPECT_EQ(shown,
              comm::EnumSerialPortNames(m_dir.filePath("sysfs")) + QStringList({"demo:modbus", "demo:echo"}));
    // The stored name is shown even though it is not one of the items.
    EXPECT_EQ(list->currentText(), "ttyACM9");
}

TEST_F(MainWindowTest, YesWritesEveryKeyNoWritesNothing) {
    Window();
    // Answering No keeps the window open: close() returns false, no settings file appears and the
    // quit callback is not called.
    m_messages.answerNext(MessageAnswer::No);
    EXPECT_FALSE(Window().close());
    EXPECT_EQ(m_messages.lastText(), "您将要关闭此窗口，是否继续？");
    EXPECT_EQ(m_messages.shown().last().icon, ui::MessageIcon::Question);
    EXPECT_FALSE(QFile::exists(SettingsPath()));
    EXPECT_EQ(m_quitCalls, 0);

    // Answering Yes closes the window, calls quit once and writes the file.
    m_messages.answerNext(MessageAnswer::Yes);
    EXPECT_TRUE(Window().close());
    EXPECT_EQ(m_quitCalls, 1);
    const QByteArray written = testsupport::ReadFileBytes(SettingsPath());
    // Fifteen '=' signs, one for each key listed below. So no key is written twice and no extra
    // key is added.
    EXPECT_EQ(written.count('='), 15);
    // These are the defaults as written. Combo choices are stored as indices: parity 0 for None,
    // data bits 3 for 8, stop bits 0 for 1. The port name and baud rate are stored as their text.
    for (const char* line : {"ADAAREFTDPNAG=COM1", "ADABREFTDFSAG=115200", "ADAAREFPPFSAG=0",
                             "ADAARBZTDFSAG=3", "ADAARSBTDFSAG=0", "ADAAREFTDFSAG=0", "ADAAREFRDFSAG=0",
                             "ADAACCFDDFSAG=1", "ADAAREFDDFSAG=1", "ADABREFDDFSAG=1", "ADACREFDDFSAG=1",
                             "AUTORECONNECT=0", "LINEENDING=0", "CRCLOWBYTEFIRST=0", "HEXDUMPVIEW=0"})
        EXPECT_TRUE(written.contains(line)) << line;
}

TEST_F(MainWindowTest, ChangedSettingsSurviveARestart) {
    Window();
    // The port name and baud rate are typed as text, and the other combos are set by index.
    // RadioGroup2 is left alone, which shows that an unchanged value also survives the restart.
    SetText("CmbPortName", "ttyUSB1");
    SetText("CmbBaudRate", "9600");
    // Index 2 of the parity list reads back as Even, and index 1 of the stop-bit list reads back
    // as 1_5.
    Find<QComboBox>("CmbParity")->setCurrentIndex(2);
    Find<QComboBox>("CmbStopBits")->setCurrentIndex(1);
    SetItemIndex("RadioGroup1", 0);
    SetItemIndex("RadioGroup3", 0);
    Find<QCheckBox>("CheckBox2")->setChecked(false);
    Find<QCheckBox>("CheckBoxReconnect")->setChecked(true);
    Window().SetRXEncoding(1);
    // Closing writes the file. DestroyWindow drops the instance, so the next Window() call builds
    // a new window that reads the file back.
    EXPECT_TRUE(Window().close());
    DestroyWindow();
    Window();
    EXPECT_EQ(Find<QComboBox>("CmbPortName")->currentText(), "ttyUSB1");
    EXPECT_EQ(Find<QComboBox>("CmbBaudRate")->currentText(), "9600");
    EXPECT_EQ(Find<QComboBox>("CmbParity")->currentText(), "Even");
    EXPECT_EQ(Find<QComboBox>("CmbStopBits")->currentText(), "1_5");
    EXPECT_EQ(Find<app::RadioGroup>("RadioGroup1")->ItemIndex(), 0);
    EXPECT_EQ(Find<app::RadioGroup>("RadioGroup2")->ItemIndex(), 1);
    EXPECT_EQ(Find<app::RadioGroup>("RadioGroup3")->ItemIndex(), 0);
    EXPECT_FALSE(Find<QCheckBox>("CheckBox2")->isChecked());
    EXPECT_TRUE(Find<QCheckBox>("CheckBoxReconnect")->isChecked());
    EXPECT_EQ(Window().RXEncoding(), 1);
}

// A settings file that ships without write bits must not keep the program from ending.
TEST_F(MainWindowTest, ReadOnlySettingsFileIsToldOnceAndTheProgramEnds) {
    // The file holds only the group header and is then made read-only for owner, group and others.
    testsupport::WriteFileBytes(SettingsPath(), "[Setting]\r\n");
    QFile::setPermissions(SettingsPath(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    Window();
    m_messages.answerNext(MessageAnswer::Yes);
    EXPECT_TRUE(Window().close());
    // Exactly two boxes appear: the close question, then one error naming the file. The program
    // still quits once and the file keeps its bytes.
    ASSERT_EQ(m_messages.count(), 2);
    EXPECT_EQ(m_messages.shown().first().text, "您将要关闭此窗口，是否继续？");
    EXPECT_EQ(m_messages.lastText(), "Unable to write to " + SettingsPath());
    EXPECT_EQ(m_messages.shown().last().icon, ui::MessageIcon::Error);
    EXPECT_EQ(m_quitCalls, 1);
    EXPECT_EQ(testsupport::ReadFileBytes(SettingsPath()), "[Setting]\r\n");
    QFile::setPermissions(SettingsPath(), QFile::ReadOwner | QFile::WriteOwner);
}

TEST_F(MainWindowTest, SettingsGoToTheConfigurationFolderWhenTheProgramFolderIsReadOnly) {
    const QString programFolder = m_dir.filePath("bin");
    QDir().mkpath(programFolder);
    // With read and execute but no write on the program folder, the file goes to the configuration
    // folder.
    QFile::setPermissions(programFolder, QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_EQ(core::ChooseSettingsFilePath(programFolder, m_dir.filePath("config")),
              m_dir.filePath("config/vorfi.dll"));
    // Once the owner can write, the program folder is chosen. The file name is the same in both
    // places.
    QFile::setPermissions(programFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(core::ChooseSettingsFilePath(programFolder, m_dir.filePath("config")),
              programFolder + "/vorfi.dll");
}

// ---- Start/stop -----------------------------------------------------------------------------

TEST_F(MainWindowTest, RunningLocksTheTenControlsAndRefusesClosing) {
    Window();
    auto* button = Find<QPushButton>("BitBtn1");
    // The button text is black while stopped and red while running.
    EXPECT_EQ(button->palette().color(QPalette::ButtonText), QColor(0, 0, 0));
    StartPort();
    EXPECT_EQ(button->text(), "停 止");
    EXPECT_EQ(button->palette().color(QPalette::ButtonText), QColor(255, 0, 0));
    // Every control in kLockedControls is disabled while the port runs.
    for (const QString& name : kLockedControls)
        EXPECT_FALSE(Find<QWidget>(name.toLatin1().constData())->isEnabled()) << name.toStdString();

    // Closing while running is refused with a notice, and no settings are written. The close
    // question is not asked, so only one box is counted.
    EXPECT_FALSE(Window().close());
    EXPECT_EQ(m_messages.count(), 1);
    EXPECT_EQ(m_messages.lastText(), "请先关闭串口！");
    EXPECT_EQ(m_messages.lastCaption(), "信息提示：");
    EXPECT_FALSE(QFile::exists(SettingsPath()));

    // A second click on the same button stops the port, restores the label and colour, and enables
    // the controls again.
    Click("BitBtn1");
    EXPECT_FALSE(Window().Connected());
    EXPECT_EQ(button->text(), "启 动");
    EXPECT_EQ(button->palette().color(QPalette::ButtonText), QColor(0, 0, 0));
    for (const QString& name : kLockedControls)
        EXPECT_TRUE(Find<QWidget>(name.toLatin1().constData())->isEnabled()) << name.toStdString();
}

// The message names the reason; rights the test cannot take from root are in PortWatchTest
// (the text) and the comm tests (the probe, run as another user).
TEST_F(MainWindowTest, ProbeFailureLeavesTheWindowStoppedAndTellsWhy) {
    // The slave side is held here so that the third case finds the port taken.
    const testsupport::PortHolder holder(m_pty.slavePath());
    ASSERT_TRUE(holder.holding());
    // Each message starts with this general text, followed by a line giving the reason.
    const QString general = "串口打开错误，请检查串口是否被占用,串口号是否正确！";
    struct Case {
        const char* name;
        QString port;
        QString message;
    };
    // A COM name is turned into a device path before the probe, with the number reduced by one:
    // COM9999 is reported as /dev/ttyS9998.
    const Case cases[] = {
        {"no such port", m_dir.filePath("no-such-port"),
         general + "\n原因：串口设备 " + m_dir.filePath("no-such-port") + " 不存在。"},
        {"no such COM port", "COM9999", general + "\n原因：串口设备 /dev/ttyS9998 不存在。"},
        {"held by another process", m_pty.slavePath(),
         general + "\n原因：串口 " + m_pty.slavePath() + " 已被其他程序占用。"},
    };
    Window();
    for (const Case& c : cases) {
        SetText("CmbPortName", c.port);
        // The messages are cleared for each case, so each click must show exactly one box.
        m_messages.clear();
        Click("BitBtn1");
        ASSERT_EQ(m_messages.count(), 1) << c.name;
        EXPECT_EQ(m_messages.lastText(), c.message) << c.name;
        EXPECT_EQ(m_messages.lastCaption(), "信息提示：") << c.name;
        EXPECT_EQ(m_messages.shown().last().icon, ui::MessageIcon::Information) << c.name;
        // After a failed probe the port is not connected and the button does not show the running
        // state.
        EXPECT_FALSE(Window().Connected()) << c.name;
        EXPECT_FALSE(Window().RunningShown()) << c.name;
    }
}

TEST_F(MainWindowTest, NonIntegerBaudOrIntervalIsShownAndTheWindowStaysStopped) {
    Window();
    SetText("CmbPortName", m_pty.slavePath());
    struct Case {
        const char* control;
        QString text;
        QString message;
    };
    // A baud text with the letter O in place of zeros, and an empty interval. Each gives the
    // integer-conversion message with the text in quotes.
    const Case cases[] = {
        {"CmbBaudRate", "96OO", "'96OO' is not a valid integer value"},
        {"LabeledEdit2", "", "'' is not a valid integer value"},
    };
    for (const Case& c : cases) {
        // Both fields are reset to valid values on each pass, so only the field named by the case
        // is bad.
        SetText("CmbBaudRate", "115200");
        SetText("LabeledEdit2", "10");
        SetText(c.control, c.text);
        m_messages.clear();
        Click("BitBtn1");
        EXPECT_EQ(m_messages.lastText(), c.message);
        EXPECT_EQ(m_messages.shown().last().icon, ui::MessageIcon::Error);
        EXPECT_FALSE(Window().Connected());
        EXPECT_FALSE(Window().RunningShown());
    }
}

// ---- Sending --------------------------------------------------------------------------------

TEST_F(MainWindowTest, HexSendCanonicalisesWritesOneRequestPerByteEchoesAndCounts) {
    StartPort();
    // Hex mode accepts blanks around the bytes and commas between them. The pane is then rewritten
    // as two-digit bytes joined by single spaces.
    SetSendPane(" 1,2,3 ");
    Click("Button5");
    EXPECT_EQ(SendPane(), "01 02 03");
    // The device side reads the three bytes, but they arrive as three one-byte writes, one request
    // per byte.
    EXPECT_EQ(m_pty.deviceRead(3), QByteArray::fromHex("010203"));
    ASSERT_TRUE(WaitUntil([&] { return m_devices->writeSizes().size() == 3; }));
    EXPECT_EQ(m_devices->writeSizes(), (std::vector<std::size_t>{1, 1, 1}));
    // The echo line is the bytes, two blanks and kFixedStamp. One send counts once, and the count
    // shows in status panel 4.
    EXPECT_EQ(MonitorText(), "TX: 01 02 03  " + kFixedStamp);
    EXPECT_EQ(Window().TXCounter(), 1);
    EXPECT_EQ(Window().StatusPanelText(4), "1");

    // Unchecking CheckBox2 drops the stamp but keeps the two trailing blanks, and the counter
    // still goes up.
    Find<QCheckBox>("CheckBox2")->setChecked(false);
    Click("Button5");
    EXPECT_EQ(m_pty.deviceRead(3), QByteArray::fromHex("010203"));
    EXPECT_EQ(MonitorText(), "TX: 01 02 03  " + kFixedStamp + "\nTX: 01 02 03  ");
    EXPECT_EQ(Window().StatusPanelText(4), "2");
    // Neither send opened a message box.
    EXPECT_EQ(m_messages.count(), 0);
}

TEST_F(MainWindowTest, TxtSendUsesTheSendEncodingAndOneRequest) {
    StartPort();
    // Item 0 of RadioGroup1 switches from the hex default to text sending.
    SetItemIndex("RadioGroup1", 0);
    SetSendPane("AB中");
    Click("Button5");
    // The expected bytes come from the same codec with encoding 0, so this test does not fix how 中
    // is encoded.
    const QByteArray ansi = crc::EncodeText(QStringLiteral("AB中"), 0).bytes;
    EXPECT_EQ(m_pty.deviceRead(ansi.size()), ansi);
    Window().SetTXEncoding(1);
    SetSendPane("AB");
    Click("Button5");
    // With encoding 1 every character is two bytes, low byte first: A is 41 00 and B is 42 00.
    EXPECT_EQ(m_pty.deviceRead(4), QByteArray::fromHex("41004200"));
    ASSERT_TRUE(WaitUntil([&] { return m_devices->writeSizes().size() == 2; }));
    // Text mode makes one write per send, of the encoded length: the codec's size for the first
    // send and 4 for the second.
    EXPECT_EQ(m_devices->writeSizes(), (std::vector<std::size_t>{std::size_t(ansi.size()), 4}));
    EXPECT_EQ(MonitorText(), "TX: AB中  " + kFixedStamp + "\nTX: AB  " + kFixedStamp);
    EXPECT_EQ(Window().StatusPanelText(4), "2");
    EXPECT_EQ(SendPane(), "AB"); // TXT text goes as it stands
}

TEST_F(MainWindowTest, TxtSendSendsANoBreakSpaceAsTyped) {
    StartPort();
    SetItemIndex("RadioGroup1", 0);
    Window().SetTXEncoding(1);
    SetSendPane("A\u00A0B\nC");
    Click("Button5");
    // Encoding 1 gives A, the no-break space as A0 00, B, then the typed line break as CR and LF
    // (0D 00 0A 00), then C. That is six characters of two bytes each, 12 bytes in all.
    EXPECT_EQ(m_pty.deviceRead(12), QByteArray::fromHex("4100A00042000D000A004300"));
    // The echo shows the text as typed, with a single newline and the no-break space kept.
    EXPECT_EQ(MonitorText(), "TX: A\u00A0B\nC  " + kFixedStamp);
}

TEST_F(MainWindowTest, LongTextGoesOutAsSeveralRequestsOneEchoOneCount) {
    StartPort();
    SetItemIndex("RadioGroup1", 0);
    // 70000 characters are sent through SendStr directly, without using the pane.
    const QString text(70000, QLatin1Char('x'));
    Window().SendStr(text);
    EXPECT_EQ(m_pty.deviceRead(70000, std::chrono::seconds(10)), QByteArray(70000, 'x'));
    ASSERT_TRUE(WaitUntil([&] { return m_devices->writeSizes().size() == 2; }));
    // Writes are split at 65535 bytes, so 70000 goes out as 65535 and then 4465. It still counts
    // as one send.
    EXPECT_EQ(m_devices->writeSizes(), (std::vector<std::size_t>{65535, 4465}));
    EXPECT_EQ(Window().TXCounter(), 1);
    // There is a single echo line: 4 characters for "TX: ", the 70000 characters, 2 blanks, then
    // the stamp.
    EXPECT_EQ(Window().Monitor().PaneText().size(), 4 + 70000 + 2 + kFixedStamp.size());
}

TEST_F(MainWindowTest, APastedMegabyteHexLineIsHeldAndSentWhole) {
    StartPort();
    // 512 KiB of varied bytes. As upper-case hex with no separators they make a line of 1 MiB.
    QByteArray bytes(512 * 1024, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7 + i / 256);
    const QString line = QString::fromLatin1(bytes.toHex().toUpper()); // 1 MiB without a blank
    QGuiApplication::clipboard()->setText(line);
    auto* pane = Find<QPlainTextEdit>("RichEdit2");
    pane->setFocus();
    // The text is pasted with Ctrl+V into the focused pane, so the pane's paste handling fills it
    // rather than a direct setText.
    QTest::keyClick(pane, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(SendPane(), line);
    Click("Button5");
    // Hex with no blanks is read as consecutive pairs, and the whole 512 KiB must arrive within 30
    // seconds.
    EXPECT_EQ(m_pty.deviceRead(static_cast<int>(bytes.size()), std::chrono::seconds(30)), bytes);
    EXPECT_EQ(Window().TXCounter(), 1);
    EXPECT_EQ(m_messages.count(), 0);
}

TEST_F(MainWindowTest, EmptyTxtSendEchoesAndCountsButWritesNothing) {
    StartPort();
    SetItemIndex("RadioGroup1", 0);
    SetSendPane("");
    Click("Button5");
    // An empty text send still echoes "TX: ", two blanks and the stamp, and it counts as one send.
    EXPECT_EQ(MonitorText(), "TX:   " + kFixedStamp);
    EXPECT_EQ(Window().TXCounter(), 1);
    // No bytes arrive before the line has been quiet for 100 ms.
    EXPECT_EQ(m_pty.deviceReadUntilQuiet(std::chrono::milliseconds(100)), QByteArray());
}

TEST_F(MainWindowTest, SendFailuresStopAutomaticSendingBeforeTheirMessage) {
    struct Case {
        const char* name;
        bool open;
        QString pane;
        QString message;
        QString caption;
    };
    // Every case fails before any write: a closed port, a pane of only whitespace, lower-case hex
    // digits, and a no-break space between bytes. The last two share the format message and its
    // own caption.
    const Case cases[] = {
        {"closed", false, "01", "请先打开串口！", "信息提示："},
        {"blank", true, " \n\t ", "发送内容不能为空！", "信息提示："},
        {"lower case", true, "0a", "十六进制输入格式有误！", "输入错误"},
        {"no-break space", true, "01\u00A003", "十六进制输入格式有误！", "输入错误"},
    };
    Window();
    for (const Case& c : cases) {
        // The port is opened once, for the first case that needs it, and stays open for the cases
        // after it.
        if (c.open && !Window().Connected())
            StartPort();
        SetSendPane(c.pane);
        if (c.open) {
            // Automatic sending is switched on first, so each failure can be seen to switch it
            // off.
            Find<QCheckBox>("CheckBox1")->setChecked(true);
            ASSERT_TRUE(Find<QTimer>("Timer2")->isActive()) << c.name;
        }
        m_messages.clear();
        Click("Button5");
        EXPECT_EQ(m_messages.lastText(), c.message) << c.name;
        EXPECT_EQ(m_messages.lastCaption(), c.caption) << c.name;
        EXPECT_EQ(m_messages.shown().last().icon, ui::MessageIcon::Warning) << c.name;
        // A failure unchecks the automatic box and stops Timer2. The pane keeps its text and
        // nothing is counted.
        EXPECT_FALSE(Find<QCheckBox>("CheckBox1")->isChecked()) << c.name;
        EXPECT_FALSE(Find<QTimer>("Timer2")->isActive()) << c.name;
        EXPECT_EQ(SendPane(), c.pane) << c.name;
        EXPECT_EQ(Window().TXCounter(), 0) << c.name;
    }
}

// ---- Automatic sending ----------------------------------------------------------------------

TEST_F(MainWindowTest, AutomaticSendingRepeatsTheSendButton) {
    StartPort();
    // An empty period field is refilled with 100 when automatic sending starts, and the field
    // stays disabled while sending runs.
    SetText("LabeledEdit1", "");
    SetSendPane("AA");
    Find<QCheckBox>("CheckBox1")->setChecked(true);
    EXPECT_EQ(Find<QLineEdit>("LabeledEdit1")->text(), "100");
    EXPECT_FALSE(Find<QLineEdit>("LabeledEdit1")->isEnabled());
    EXPECT_EQ(Find<QTimer>("Timer2")->interval(), 100);
    // With the 100 ms period, at least three sends go out, and the first three bytes read are AA
    // each.
    ASSERT_TRUE(WaitUntil([&] { return Window().TXCounter() >= 3; }));
    EXPECT_EQ(m_pty.deviceRead(3), QByteArray::fromHex("AAAAAA"));

    // A blank pane stops it at the next tick, with the blank message once.
    SetSendPane("");
    // The blank pane's failure unchecks the box. Because the timer stops with it, the message
    // appears only once.
    ASSERT_TRUE(WaitUntil([&] { return !Find<QCheckBox>("CheckBox1")->isChecked(); }));
    EXPECT_EQ(m_messages.countOf("发送内容不能为空！"), 1);
    EXPECT_FALSE(Find<QTimer>("Timer2")->isActive());
    EXPECT_TRUE(Find<QLineEdit>("LabeledEdit1")->isEnabled());

    // Stopping the port ends it without any message.
    SetSendPane("BB");
    // Automatic sending is started again with BB, then stopping the port ends it silently and
    // enables the period field again.
    Find<QCheckBox>("CheckBox1")->setChecked(true);
    m_messages.clear();
    Click("BitBtn1");
    EXPECT_FALSE(Find<QCheckBox>("CheckBox1")->isChecked());
    EXPECT_FALSE(Find<QTimer>("Timer2")->isActive());
    EXPECT_TRUE(Find<QLineEdit>("LabeledEdit1")->isEnabled());
    EXPECT_EQ(m_messages.count(), 0);
}

TEST_F(MainWindowTest, TickingWhileClosedShowsTheMessageOnce) {
    Window();
    // Checking the box with no open port shows one Yes/No box and unchecks the box again, so the
    // timer never runs.
    Find<QCheckBox>("CheckBox1")->setChecked(true);
    EXPECT_EQ(m_messages.count(), 1);
    EXPECT_EQ(m_messages.lastText(), "请先开启串口！");
    EXPECT_EQ(m_messages.shown().last().buttons, ui::MessageButtons::YesNo);
    EXPECT_FALSE(Find<QCheckBox>("CheckBox1")->isChecked());
    EXPECT_FALSE(Find<QTimer>("Timer2")->isActive());
}

TEST_F(MainWindowTest, BadOrZeroPeriods) {
    StartPort();
    // A period that is not an integer shows the conversion message. The box stays checked, but the
    // timer does not start and the field stays editable.
    SetText("LabeledEdit1", "1x");
    Find<QCheckBox>("CheckBox1")->setChecked(true);
    EXPECT_EQ(m_messages.lastText(), "'1x' is not a valid integer value");
    EXPECT_TRUE(Find<QCheckBox>("CheckBox1")->isChecked());
    EXPECT_FALSE(Find<QTimer>("Timer2")->isActive());
    EXPECT_TRUE(Find<QLineEdit>("LabeledEdit1")->isEnabled());
    // The box is unchecked to clear the state before the zero case.
    Find<QCheckBox>("CheckBox1")->setChecked(false);

    // A zero period leaves the box checked, but nothing is sent during 100 ms of event pumping.
    SetText("LabeledEdit1", "0");
    SetSendPane("01");
    Find<QCheckBox>("CheckBox1")->setChecked(true);
    Pump(100);
    EXPECT_TRUE(Find<QCheckBox>("CheckBox1")->isChecked());
    EXPECT_EQ(Window().TXCounter(), 0);
}

TEST_F(MainWindowTest, TicksWaitOnlyWhileTheirOwnRequestIsQueued) {
    StartPort();
    SetItemIndex("RadioGroup1", 0);
    // The device reads nothing yet: the pseudo-terminal's buffer fills and the writer blocks.
    Window().SendStr(QString(200000, QLatin1Char('x')));
    // The wait ends once the 200000-character request is still unfinished, which means the writer
    // is blocked behind it.
    ASSERT_TRUE(WaitUntil([&] { return !Window().WriteRequestFinished(Window().LastWriteRequest()); }));
    SetSendPane("y");
    // A 10 ms period is started while the long request blocks.
    SetText("LabeledEdit1", "10");
    Find<QCheckBox>("CheckBox1")->setChecked(true);
    // In 300 ms the ticks send y once and then wait on that request. The counter is therefore 2:
    // one for the long text and one for the first y.
    Pump(300);
    // Another sender's request does not hold the timer back; its own first "y" does.
    EXPECT_EQ(Window().TXCounter(), 2);
    // Once the device takes the bytes, the ticks go on.
    EXPECT_EQ(m_pty.deviceRead(200001, std::chrono::seconds(10)).size(), 200001);
    // The 200001 bytes read are the long text plus that first y. Once the device has taken them,
    // the ticks go on past four sends.
    ASSERT_TRUE(WaitUntil([&] { return Window().TXCounter() >= 4; }));
    Find<QCheckBox>("CheckBox1")->setChecked(false);
}

TEST_F(MainWindowTest, NumberFieldsFilterTypedKeys) {
    Window();
    // A bare key-press event is sent straight to the field, so only the field's own key handling
    // applies.
    auto type = [](QLineEdit* field, Qt::Key key, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(field, &press);
    };
    auto* period = Find<QLineEdit>("LabeledEdit1");
    period->setText("999");
    period->setCursorPosition(3);
    // In the period field the letter is dropped and the 9 is kept, so 999 becomes 9999. The 1
    // typed after that is refused.
    type(period, Qt::Key_A, "a");
    type(period, Qt::Key_9, "9");
    type(period, Qt::Key_1, "1");
    EXPECT_EQ(period->text(), "9999");
    type(period, Qt::Key_Backspace, "\b");
    EXPECT_EQ(period->text(), "999");
    auto* interval = Find<QLineEdit>("LabeledEdit2");
    interval->setText("999");
    interval->setCursorPosition(3);
    // The interval field refuses a fourth digit, while Backspace still removes one in both fields.
    type(interval, Qt::Key_5, "5");
    EXPECT_EQ(interval->text(), "999");
    type(interval, Qt::Key_Backspace, "\b");
    EXPECT_EQ(interval->text(), "99");
}

} // namespace
} // namespace apptest
