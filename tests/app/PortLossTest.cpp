// The device going away under the main window: the port stopped and told, what arrived
// before kept, the automatic senders stopped without message boxes; the lost port opened
// again when it comes back (a new pseudo-terminal behind the same link, or a USB adapter under
// a new name); the port list following the system.
#include "app/Controls.h"
#include "app/PortListView.h"
#include "app/PortListWatch.h"
#include "comm/SerialComm.h"
#include "commands/CommandWindow.h"
#include "generators/GeneratorWindow.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/FakeSysfs.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestFiles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <memory>
#include <thread>

namespace apptest {
namespace {

const QStringList kLockedControls = {"RadioGroup1", "RadioGroup2", "RadioGroup3", "GroupBox2",
                                     "CmbPortName", "CmbBaudRate", "CmbParity",   "CmbByteSize",
                                     "CmbStopBits", "LabeledEdit2"};

const QString kStamp = QStringLiteral("00:30:05 "); // the fixture's clock, as the system pane shows it

// A reconnect watch that sees nothing to open looks this long: several of its looks.
constexpr int kSeveralLooksMs = 4 * app::kReconnectPollMs;

class PortLossTest : public MainWindowTest {
protected:
    // The port the window opens: a link the test points at one pseudo-terminal after another,
    // as a device that is unplugged and plugged in again comes back at the same path.
    QString LinkPath() const { return m_dir.filePath("ttyLINK0"); }
    void PointLinkAt(const testsupport::PtyPair& pty) {
        QFile::remove(LinkPath());
        ASSERT_TRUE(QFile::link(pty.slavePath(), LinkPath()));
    }
    void StartOnLink() {
        PointLinkAt(m_pty);
        SetText("CmbPortName", LinkPath());
        Click("BitBtn1");
        ASSERT_TRUE(Window().Connected()) << m_messages.lastText().toStdString();
    }
    QPushButton* StartStop() { return Find<QPushButton>("BitBtn1"); }
    // Stopped and told: caption, colour, controls, status bar, system pane; no message box.
    void ExpectToldStopped(const QString& path) {
        EXPECT_FALSE(Window().Connected());
        EXPECT_EQ(StartStop()->text(), "启 动");
        EXPECT_FALSE(Window().RunningShown());
        for (const QString& name : kLockedControls)
            EXPECT_TRUE(Find<QWidget>(name.toLatin1().constData())->isEnabled()) << name.toStdString();
        EXPECT_EQ(Window().StatusPanelText(0), "串口已断开");
        EXPECT_TRUE(Window().SystemInfoText().contains(kStamp + "串口已断开：" + path))
            << Window().SystemInfoText().toStdString();
        EXPECT_EQ(m_messages.count(), 0) << m_messages.lastText().toStdString();
    }
};

TEST_F(PortLossTest, UnplugWhileIdleStopsThePortAndTellsIt) {
    Window();
    SetItemIndex("RadioGroup2", 0); // TXT
    StartOnLink();
    SetSendPane("01");
    SetText("LabeledEdit1", "60000");
    Find<QCheckBox>("CheckBox1")->setChecked(true);
    ASSERT_TRUE(Find<QTimer>("Timer2")->isActive());
    m_pty.deviceWrite("last words");
    ASSERT_TRUE(WaitUntil([&] { return Window().RXCounter() == 1; }));

    m_pty.closeMaster();
    ASSERT_TRUE(WaitUntil([&] { return !Window().Connected(); }));
    ExpectToldStopped(LinkPath());
    EXPECT_FALSE(Find<QCheckBox>("CheckBox1")->isChecked());
    EXPECT_FALSE(Find<QTimer>("Timer2")->isActive());
    EXPECT_TRUE(Find<QLineEdit>("LabeledEdit1")->isEnabled());
    EXPECT_TRUE(MonitorText().startsWith("RX: last words")) << MonitorText().toStdString();
    EXPECT_EQ(LoggedFrames(), QStringList{"last words"});
    EXPECT_FALSE(Window().ReconnectWatcher().active());

    // The writer's own hang-up, or any later one, finds the port stopped and tells nothing.
    Window().Comm1RequestHangup();
    EXPECT_EQ(Window().SystemInfoText().count("串口已断开"), 1);

    // Started again by hand once the device is back: the status bar says so.
    testsupport::PtyPair replugged;
    PointLinkAt(replugged);
    Click("BitBtn1");
    ASSERT_TRUE(Window().Connected());
    EXPECT_EQ(Window().StatusPanelText(0), "就绪");
    EXPECT_FALSE(Window().PortLost());
}

// Everything the reader took from the port before the hang-up is shown, logged and counted;
// what the kernel still held when the device went is gone with it.
TEST_F(PortLossTest, UnplugWhileFloodingLosesNothingThatWasRead) {
    Window();
    SetItemIndex("RadioGroup2", 0); // TXT, each chunk one frame
    SetItemIndex("RadioGroup3", 1);
    StartOnLink();
    QByteArray pattern;
    for (int i = 0; pattern.size() < 512 * 1024; ++i)
        pattern.append(QByteArray::number(i % 100000).rightJustified(6, '0') + ' ');
    std::atomic<bool> closed{false};
    std::thread device([&] {
        m_pty.deviceWrite(pattern);
        m_pty.closeMaster(); // at full speed: the reader is still busy
        closed = true;
    });
    const bool stopped = WaitUntil([&] { return !Window().Connected(); }, 20000);
    device.join();
    ASSERT_TRUE(stopped);
    ASSERT_TRUE(closed);

    const QByteArray read = m_devices->readBytes();
    ASSERT_GT(read.size(), 64 * 1024);
    EXPECT_TRUE(pattern.startsWith(read));
    const QStringList frames = LoggedFrames();
    EXPECT_EQ(frames.join(QString()).toLatin1(), read);
    EXPECT_EQ(Window().RXCounter(), frames.size());
    EXPECT_TRUE(MonitorText().contains("RX: " + frames.last() + "  "));
    ExpectToldStopped(LinkPath());
}

TEST_F(PortLossTest, AutomaticSendersStopQuietlyWhenThePortIsLost) {
    Window();
    commands::TForm9 commandWindow(Window());
    generators::TForm6 sineWindow(Window());
    StartOnLink();
    std::atomic<bool> reading{true};
    std::thread drain([&] { // the device reads what it is sent, until it goes
        while (reading)
            m_pty.deviceRead(1 << 16, std::chrono::milliseconds(20));
    });
    for (int row : {1, 2}) {
        commandWindow.findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(row))->setText("0A");
        commandWindow.findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(16 + row))->setText("20");
        commandWindow.findChild<QCheckBox*>(QStringLiteral("CheckBox%1").arg(16 + row))->setChecked(true);
    }
    sineWindow.findChild<QLineEdit*>(QStringLiteral("Edit3"))->setText("20");
    sineWindow.Button4Click();
    ASSERT_TRUE(sineWindow.isRunning());
    SetSendPane("0B");
    SetText("LabeledEdit1", "20");
    Find<QCheckBox>("CheckBox1")->setChecked(true);
    ASSERT_TRUE(WaitUntil([&] { return Window().TXCounter() > 20; }));

    reading = false;
    drain.join();
    m_pty.closeMaster();
    ASSERT_TRUE(WaitUntil([&] { return !Window().Connected(); }));
    Pump(200); // ten periods of every sender
    EXPECT_FALSE(Find<QCheckBox>("CheckBox1")->isChecked());
    for (int row : {1, 2}) {
        EXPECT_FALSE(
            commandWindow.findChild<QCheckBox*>(QStringLiteral("CheckBox%1").arg(16 + row))->isChecked());
        EXPECT_FALSE(commandWindow.findChild<QTimer*>(QStringLiteral("Timer%1").arg(row))->isActive());
    }
    EXPECT_FALSE(sineWindow.isRunning());
    const qint64 sent = Window().TXCounter();
    Pump(100);
    EXPECT_EQ(Window().TXCounter(), sent);
    ExpectToldStopped(LinkPath());

    // A click of a row's send button is the user's own: that one is still answered.
    commandWindow.SendRow(1);
    EXPECT_EQ(m_messages.lastText(), "请先打开串口！");
}

TEST_F(PortLossTest, WithoutReconnectAReturningDeviceIsLeftAlone) {
    Window();
    StartOnLink();
    m_pty.closeMaster();
    ASSERT_TRUE(WaitUntil([&] { return !Window().Connected(); }));
    testsupport::PtyPair replugged;
    PointLinkAt(replugged);
    Pump(kSeveralLooksMs);
    EXPECT_FALSE(Window().Connected());
    EXPECT_FALSE(Window().SystemInfoText().contains("重新连接"));
    ExpectToldStopped(LinkPath());
}

TEST_F(PortLossTest, ReconnectOpensTheReturningDeviceWithTheSameSettings) {
    Window();
    Find<QCheckBox>("CheckBoxReconnect")->setChecked(true);
    SetText("CmbBaudRate", "9600");
    StartOnLink();
    m_pty.closeMaster();
    ASSERT_TRUE(WaitUntil([&] { return !Window().Connected(); }));

    // Waiting: the button offers to stop waiting, the settings stay as they are.
    EXPECT_TRUE(Window().ReconnectWatcher().active());
    EXPECT_EQ(StartStop()->text(), "停 止");
    EXPECT_FALSE(Window().RunningShown());
    EXPECT_FALSE(StartStop()->toolTip().isEmpty());
    for (const QString& name : kLockedControls)
        EXPECT_FALSE(Find<QWidget>(name.toLatin1().constData())->isEnabled()) << name.toStdString();
    EXPECT_EQ(Window().StatusPanelText(0), "串口已断开");
    EXPECT_TRUE(Window().SystemInfoText().contains(kStamp + "串口已断开：" + LinkPath()));
    EXPECT_TRUE(
        Window().SystemInfoText().contains(kStamp + "断线自动重连：等待 " + LinkPath() + " 重新连接"));
    Pump(kSeveralLooksMs); // the link leads nowhere yet
    EXPECT_FALSE(Window().Connected());

    testsupport::PtyPair replugged;
    PointLinkAt(replugged);
    ASSERT_TRUE(WaitUntil([&] { return Window().Connected(); }));
    EXPECT_TRUE(Window().RunningShown());
    EXPECT_TRUE(StartStop()->toolTip().isEmpty());
    EXPECT_EQ(Window().StatusPanelText(0), "就绪");
    EXPECT_TRUE(Window().SystemInfoText().contains(kStamp + "串口已重新连接：" + LinkPath()));
    EXPECT_EQ(Window().Comm1().BaudRate(), 9600u);
    EXPECT_EQ(Find<QComboBox>("CmbPortName")->currentText(), LinkPath());
    replugged.deviceWrite("back");
    EXPECT_TRUE(WaitUntil([&] { return Window().RXCounter() == 1; }));
    SetSendPane("42");
    Click("Button5");
    EXPECT_EQ(replugged.deviceRead(1), "B");
    EXPECT_EQ(m_messages.count(), 0) << m_messages.lastText().toStdString();

    // Lost again, and "停 止" ends the wait: a device coming back now is left alone.
    replugged.closeMaster();
    ASSERT_TRUE(WaitUntil([&] { return Window().ReconnectWatcher().active(); }));
    Click("BitBtn1");
    EXPECT_FALSE(Window().ReconnectWatcher().active());
    EXPECT_TRUE(Window().SystemInfoText().contains(kStamp + "已停止等待串口重新连接"));
    testsupport::PtyPair third;
    PointLinkAt(third);
    Pump(kSeveralLooksMs);
    ExpectToldStopped(LinkPath());

    // Unticking the box ends a wait as well.
    Click("BitBtn1");
    ASSERT_TRUE(Window().Connected());
    third.closeMaster();
    ASSERT_TRUE(WaitUntil([&] { return Window().ReconnectWatcher().active(); }));
    Find<QCheckBox>("CheckBoxReconnect")->setChecked(false);
    EXPECT_FALSE(Window().ReconnectWatcher().active());
    EXPECT_EQ(StartStop()->text(), "启 动");
}

TEST_F(PortLossTest, ReconnectFindsAUsbAdapterUnderItsNewName) {
    testsupport::FakeSysfs sysfs(SysfsRoot(), m_dir.filePath("sysfs-devices"));
    const testsupport::FakeUsbDevice ftdi{"0403", "6001", "A10KZ4QX", "FT232R USB UART", "1-2"};
    sysfs.plugUsb("ttyUSB0", ftdi);
    const QString usb0 = DeviceFolder() + "/ttyUSB0";
    const QString usb1 = DeviceFolder() + "/ttyUSB1";
    ASSERT_TRUE(QFile::link(m_pty.slavePath(), usb0));
    Window();
    Find<QCheckBox>("CheckBoxReconnect")->setChecked(true);
    SetText("CmbPortName", usb0);
    Click("BitBtn1");
    ASSERT_TRUE(Window().Connected());

    m_pty.closeMaster();
    sysfs.unplug("ttyUSB0");
    QFile::remove(usb0);
    ASSERT_TRUE(WaitUntil([&] { return Window().ReconnectWatcher().active(); }));
    // Another adapter of the same model takes the old name: it is not the one that went.
    testsupport::PtyPair other;
    sysfs.plugUsb("ttyUSB0", {"0403", "6001", "A10KZ4QY", "FT232R USB UART", "1-3"});
    ASSERT_TRUE(QFile::link(other.slavePath(), usb0));
    Pump(kSeveralLooksMs);
    EXPECT_FALSE(Window().Connected());

    testsupport::PtyPair replugged;
    sysfs.plugUsb("ttyUSB1", ftdi);
    ASSERT_TRUE(QFile::link(replugged.slavePath(), usb1));
    ASSERT_TRUE(WaitUntil([&] { return Window().Connected(); }));
    EXPECT_EQ(Find<QComboBox>("CmbPortName")->currentText(), usb1);
    EXPECT_TRUE(Window().SystemInfoText().contains(kStamp + "串口已重新连接：" + usb1));
    replugged.deviceWrite("here");
    EXPECT_TRUE(WaitUntil([&] { return Window().RXCounter() == 1; }));
}

TEST_F(PortLossTest, PortListFollowsThePortsPluggedInAndOut) {
    testsupport::FakeSysfs sysfs(SysfsRoot(), m_dir.filePath("sysfs-devices"));
    sysfs.addPlain("ttyAMA0");
    testsupport::WriteFileBytes(SettingsPath(), "[Setting]\r\nADAAREFTDPNAG=ttyACM9\r\n");
    Window();
    auto* list = Find<QComboBox>("CmbPortName");
    const auto items = [&] {
        QStringList names;
        for (int i = 0; i < list->count(); ++i)
            names.append(app::PortEntryDelegate::shownText(list->model()->index(i, 0)));
        return names;
    };
    const QStringList demos{"演示设备 · Modbus 从站", "演示设备 · 回显"};
    EXPECT_EQ(items(), QStringList({"ttyAMA0"}) + demos);
    EXPECT_TRUE(Window().PortListWatcher().timer().isActive());

    sysfs.plugUsb("ttyUSB0", {"0403", "6001", "A10KZ4QX", "FT232R USB UART"});
    Window().PortListWatcher().poll();
    EXPECT_EQ(items(), QStringList({"ttyAMA0", "ttyUSB0  FT232R USB UART (0403:6001)"}) + demos);
    EXPECT_EQ(list->currentText(), "ttyACM9"); // the stored name is not overwritten

    // Chosen from the list, the name alone is what is opened and saved.
    list->setCurrentIndex(1);
    EXPECT_EQ(list->currentText(), "ttyUSB0");
    sysfs.unplug("ttyUSB0");
    Window().PortListWatcher().poll();
    EXPECT_EQ(items(), QStringList({"ttyAMA0"}) + demos);
    EXPECT_EQ(list->currentText(), "ttyUSB0");
    EXPECT_TRUE(Window().close());
    EXPECT_TRUE(testsupport::ReadFileBytes(SettingsPath()).contains("ADAAREFTDPNAG=ttyUSB0\r\n"));
}

} // namespace
} // namespace apptest
