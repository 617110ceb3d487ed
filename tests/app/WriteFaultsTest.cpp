// Writes the port refuses or that never complete, as the main window and the windows that send
// through it show them: nothing refused is echoed or counted, each refusal is told in the
// system pane once, automatic senders stop, and a stalled write is told and stoppable.
#include "app/WriteReports.h"
#include "comm/SerialComm.h"
#include "commands/CommandWindow.h"
#include "core/UniqueFd.h"
#include "generators/GeneratorWindow.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/QtPrinters.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QTimer>
#include <fcntl.h>
#include <termios.h>

namespace apptest {
namespace {

using namespace std::chrono_literals;
using comm::WriteQueueStatus;

class WriteFaultsTest : public MainWindowTest {
protected:
    int SystemLinesWith(const QString& text) {
        return static_cast<int>(Window().SystemInfoText().count(text));
    }

    // The device end stops taking bytes: the port's output is suspended, so the driver
    // takes nothing at all.
    void StopOutput() { ASSERT_EQ(::tcflow(m_slaveView.get(), TCOOFF), 0); }
    void ResumeOutput() { ASSERT_EQ(::tcflow(m_slaveView.get(), TCOON), 0); }
    // Opened before the window takes the port for itself.
    void OpenSlaveView() {
        m_slaveView.reset(
            ::open(QFile::encodeName(m_pty.slavePath()).constData(), O_RDWR | O_NOCTTY | O_CLOEXEC));
        ASSERT_TRUE(m_slaveView);
    }

    core::UniqueFd m_slaveView;
};

TEST_F(WriteFaultsTest, AfterTheDeviceIsGoneNothingSentIsEchoedOrCountedAndTheRefusalIsTold) {
    StartPort();
    SetSendPane("01");
    Click("Button5");
    EXPECT_EQ(m_pty.deviceRead(1), QByteArray::fromHex("01"));
    ASSERT_EQ(Window().TXCounter(), 1);
    const QString echoed = MonitorText();

    // The device goes away; its hang-up reaches the window.
    bool hungUp = false;
    comm::TComm& port = Window().Comm1();
    port.OnRequestHangup = [&hungUp, previous = port.OnRequestHangup](comm::TComm* sender) {
        hungUp = true;
        if (previous)
            previous(sender);
    };
    m_pty.closeMaster();
    ASSERT_TRUE(WaitUntil([&] { return hungUp; }));

    m_messages.clear();
    Click("Button5");
    Window().SendHexStr("01 02"); // as the command rows and generators send
    Window().SendStr("text");
    EXPECT_EQ(MonitorText(), echoed);
    EXPECT_EQ(Window().TXCounter(), 1);
    EXPECT_EQ(Window().StatusPanelText(4), "1");
    EXPECT_GE(Window().RefusedSendCount(), 2u);
    // Told once in the system pane, whatever the port's state became meanwhile.
    EXPECT_EQ(SystemLinesWith(QStringLiteral("发送失败：")), 1) << Window().SystemInfoText().toStdString();
}

TEST_F(WriteFaultsTest, UnplugWhileAWriteIsBlockedStopsACommandRowAndNothingMoreIsEchoed) {
    StartPort();
    SetItemIndex("RadioGroup1", 0);
    Window().SendStr(QString(200000, QLatin1Char('x'))); // the device reads nothing: the writer blocks
    commands::TForm9 rows(Window());
    rows.findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QStringLiteral("01"));
    rows.findChild<QLineEdit*>(QStringLiteral("Edit17"))->setText(QStringLiteral("10"));
    auto* rowAuto = rows.findChild<QCheckBox*>(QStringLiteral("CheckBox17"));
    rowAuto->setChecked(true);
    ASSERT_TRUE(WaitUntil([&] { return Window().TXCounter() == 2; })); // the row's first, queued behind
    Pump(50);
    ASSERT_EQ(Window().TXCounter(), 2); // its next ticks wait for it
    const QString echoed = MonitorText();

    m_pty.closeMaster();
    // The blocked write fails and what was queued is dropped; the row's next tick is refused.
    ASSERT_TRUE(WaitUntil([&] { return !rowAuto->isChecked(); }));
    EXPECT_FALSE(rows.findChild<QTimer*>(QStringLiteral("Timer1"))->isActive());
    Pump(50);
    EXPECT_EQ(Window().TXCounter(), 2);
    EXPECT_EQ(MonitorText(), echoed);
    EXPECT_FALSE(Window().SystemInfoText().isEmpty()); // told, whoever noticed first
}

TEST_F(WriteFaultsTest, AGeneratorRunningWhenThePortStopsStopsAndTheRefusalIsToldOnce) {
    StartPort();
    generators::TForm6 sine(Window());
    sine.findChild<QLineEdit*>(QStringLiteral("Edit3"))->setText(QStringLiteral("10"));
    sine.Button4Click();
    ASSERT_TRUE(sine.isRunning());
    ASSERT_TRUE(WaitUntil([&] { return Window().TXCounter() >= 3; }));

    Click("BitBtn1"); // "停 止" under the running generator
    ASSERT_FALSE(Window().Connected());
    const qint64 counted = Window().TXCounter();
    const QString echoed = MonitorText();
    ASSERT_TRUE(WaitUntil([&] { return !sine.isRunning(); }));
    Pump(100); // no tick comes any more

    EXPECT_FALSE(sine.findChild<QTimer*>(QStringLiteral("Timer1"))->isActive());
    EXPECT_TRUE(sine.findChild<QLineEdit*>(QStringLiteral("Edit3"))->isEnabled());
    EXPECT_EQ(Window().TXCounter(), counted);
    EXPECT_EQ(MonitorText(), echoed);
    EXPECT_EQ(SystemLinesWith(app::RefusedSendText(WriteQueueStatus::PortClosed)), 1)
        << Window().SystemInfoText().toStdString();
    EXPECT_EQ(m_messages.count(), 0);
}

// The writer's queue full: the command row's frame and the main window's automatic send are
// refused whole, each sender stops, and the reason is told once for both.
TEST_F(WriteFaultsTest, AFullQueueStopsACommandRowAndAutomaticSendingAndIsToldOnce) {
    OpenSlaveView();
    StartPort();
    StopOutput();
    const qsizetype room = 5; // fewer bytes than either sender's command
    QList<QByteArray> filling;
    for (qsizetype left = static_cast<qsizetype>(comm::kMaxQueuedWriteBytes) - room; left > 0; left -= 65535)
        filling.append(QByteArray(std::min<qsizetype>(left, 65535), 'x'));
    ASSERT_EQ(Window().Comm1().WriteCommRequests(filling), WriteQueueStatus::Queued);

    commands::TForm9 rows(Window());
    rows.findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QStringLiteral("01 02 03 04 05 06"));
    rows.findChild<QLineEdit*>(QStringLiteral("Edit17"))->setText(QStringLiteral("10"));
    auto* rowAuto = rows.findChild<QCheckBox*>(QStringLiteral("CheckBox17"));
    rowAuto->setChecked(true);
    SetSendPane("01 02 03 04 05 06");
    SetText("LabeledEdit1", "10");
    auto* mainAuto = Find<QCheckBox>("CheckBox1");
    mainAuto->setChecked(true);

    ASSERT_TRUE(WaitUntil([&] { return !rowAuto->isChecked() && !mainAuto->isChecked(); }));
    EXPECT_FALSE(rows.findChild<QTimer*>(QStringLiteral("Timer1"))->isActive());
    EXPECT_FALSE(Find<QTimer>("Timer2")->isActive());
    EXPECT_TRUE(Find<QLineEdit>("LabeledEdit1")->isEnabled());
    EXPECT_EQ(Window().TXCounter(), 0);
    EXPECT_EQ(MonitorText(), "");
    EXPECT_EQ(SystemLinesWith(app::RefusedSendText(WriteQueueStatus::Full)), 1)
        << Window().SystemInfoText().toStdString();
    EXPECT_EQ(m_messages.count(), 0);

    // Once the device takes the bytes there is room, and a command goes out, echoed, counted.
    ResumeOutput();
    EXPECT_EQ(m_pty.deviceRead(static_cast<int>(comm::kMaxQueuedWriteBytes - room), 60s).size(),
              static_cast<qsizetype>(comm::kMaxQueuedWriteBytes - room));
    rows.SendRow(1);
    EXPECT_EQ(m_pty.deviceRead(6), QByteArray::fromHex("010203040506"));
    EXPECT_EQ(Window().TXCounter(), 1);
}

TEST_F(WriteFaultsTest, AStalledWriteIsToldAndStopEndsItAtOnce) {
    m_devices->setStallAfter(50ms);
    OpenSlaveView();
    StartPort();
    StopOutput();
    SetSendPane("5A A5");
    Click("Button5");
    EXPECT_EQ(Window().TXCounter(), 1); // the port took it; it has not left yet
    const QString stalledLine = app::WriteStallText(true);
    ASSERT_TRUE(WaitUntil([&] { return SystemLinesWith(stalledLine) == 1; }));
    EXPECT_EQ(Window().StatusPanelText(0), app::kWriteStalledStatus);

    ResumeOutput();
    EXPECT_EQ(m_pty.deviceRead(2), QByteArray::fromHex("5AA5"));
    ASSERT_TRUE(WaitUntil([&] { return SystemLinesWith(app::WriteStallText(false)) == 1; }));
    EXPECT_EQ(Window().StatusPanelText(0), app::kReadyStatus);

    StopOutput();
    Click("Button5");
    ASSERT_TRUE(WaitUntil([&] { return SystemLinesWith(stalledLine) == 2; }));
    const auto started = std::chrono::steady_clock::now();
    Click("BitBtn1");
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1s);
    EXPECT_FALSE(Window().Connected());
    EXPECT_FALSE(Window().RunningShown());
    EXPECT_EQ(Window().StatusPanelText(0), app::kReadyStatus);
    Pump(100); // nothing the stopped write posted is told
    EXPECT_EQ(SystemLinesWith(app::WriteStallText(false)), 1);
    EXPECT_EQ(m_messages.count(), 0);
}

} // namespace
} // namespace apptest
