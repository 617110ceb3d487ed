// The main window and the line: the settings its port runs with, what the driver did not
// take, line errors in the system pane, and the modem-line row, over a device double that has
// modem lines and line errors and over a pseudo-terminal that has neither.
#include "app/ModemLinesRow.h"
#include "comm/SerialComm.h"
#include "comm/WakeEvent.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/ForwardingDevice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <condition_variable>
#include <deque>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <sys/eventfd.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace apptest {
namespace {

using comm::OutputLine;
using Lamp = app::ModemLinesRow::Lamp;
using LampState = app::ModemLinesRow::LampState;
using OutputCalls = std::vector<std::pair<OutputLine, bool>>;

// What the test and the devices of one factory share.
struct LineScript {
    // Guards every field below. The test thread, the window and the device's reader all reach
    // them.
    std::mutex mutex;
    // Notified when a line event is queued or a close is signalled, so a readChunk that is waiting
    // wakes up.
    std::condition_variable changed;
    std::deque<comm::ReadResult> lineEvents; // handed to the reader in order
    std::optional<std::uint32_t> modemLines; // what the device reports; nullopt: unreadable
    // Each output-line call in order, with the level asked for. takeOutputs empties the list.
    OutputCalls outputs;
    // The length asked for in each sendBreak call.
    std::vector<std::chrono::milliseconds> breaks;
    // Set by signalClose and cleared by open, so a device started again blocks in readChunk once
    // more.
    bool closeSignalled = false;

    OutputCalls takeOutputs() {
        const std::lock_guard lock(mutex);
        // Returns the calls made so far and leaves the list empty, so each check sees only the
        // calls since the previous one.
        return std::exchange(outputs, {});
    }
    void setLines(std::optional<std::uint32_t> lines) {
        const std::lock_guard lock(mutex);
        // Changes only what readModemLines returns. No event is queued for the reader.
        modemLines = lines;
    }
    // The reader's line watch saw something move.
    void report(std::uint32_t errors, comm::LineErrorCounters counts, std::optional<std::uint32_t> lines) {
        const std::lock_guard lock(mutex);
        // A LineEvents result with no data: the error mask, a zero, the counters and the modem
        // lines. It is queued after any earlier event.
        lineEvents.push_back(comm::ReadResult{comm::ReadStatus::LineEvents, {}, errors, 0, counts, lines});
        // notify_all wakes a reader that is blocked in readChunk.
        changed.notify_all();
    }
};

// A device with modem lines, a break and line errors, as the script says; it takes every
// write and receives nothing but line events.
class LineDevice final : public comm::SerialDevice {
public:
    explicit LineDevice(std::shared_ptr<LineScript> script) : m_script(std::move(script)) {}

    comm::OpenStatus open(const QString&) override {
        const std::lock_guard lock(m_script->mutex);
        // A new open clears an earlier stop, so readChunk blocks again instead of returning
        // Stopped at once.
        m_script->closeSignalled = false;
        return comm::OpenStatus::Opened;
    }
    void applySettings(const comm::LineSettings&) override {}
    void applyTimeouts(const comm::CommTimeouts&) override {}
    void purge(unsigned) override {}
    bool createCloseEvent() override { return true; }
    void signalClose() override {
        const std::lock_guard lock(m_script->mutex);
        m_script->closeSignalled = true;
        m_script->changed.notify_all();
        // It also writes 1 to the eventfd, so a waitForWake blocked in poll returns Stopped.
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(m_closeEvent.get(), &one, sizeof one);
    }
    void close() override {}
    // A device whose lines cannot be read reports 0 here.
    std::uint32_t modemStatus() override { return readModemLines().value_or(0); }
    comm::PortHandle handle() const override { return comm::PortHandle{7}; }
    bool setOutputLine(OutputLine line, bool on) override {
        const std::lock_guard lock(m_script->mutex);
        // Each call is recorded before it returns success, so the test can compare the exact order
        // of the DTR and RTS calls.
        m_script->outputs.emplace_back(line, on);
        return true;
    }
    std::optional<std::uint32_t> readModemLines() override {
        const std::lock_guard lock(m_script->mutex);
        return m_script->modemLines;
    }
    bool sendBreak(std::chrono::milliseconds length) override {
        const std::lock_guard lock(m_script->mutex);
        m_script->breaks.push_back(length);
        return true;
    }
    comm::ReadResult readChunk(std::size_t) override {
        std::unique_lock lock(m_script->mutex);
        // Blocks until there is a queued event or a close. When both are present, close is checked
        // first, so events left in the queue are not handed out after a stop.
        m_script->changed.wait(lock,
                               [&] { return m_script->closeSignalled || !m_script->lineEvents.empty(); });
        if (m_script->closeSignalled)
            return comm::ReadResult{comm::ReadStatus::Stopped, {}, 0, 0, {}, std::nullopt};
        // Events come out in the order report queued them.
        const comm::ReadResult next = m_script->lineEvents.front();
        m_script->lineEvents.pop_front();
        return next;
    }
    comm::WakeStatus waitForWake(const comm::WakeEvent& wakeEvent) override {
        pollfd fds[2] = {{m_closeEvent.get(), POLLIN, 0}, {wakeEvent.handle(), POLLIN, 0}};
        // poll is simply tried again whenever it returns an error. With no timeout, it returns
        // only when one of the two descriptors is readable.
        while (::poll(fds, 2, -1) < 0) {
        }
        // When both descriptors are ready, Stopped takes precedence over Woken.
        return fds[0].revents != 0 ? comm::WakeStatus::Stopped : comm::WakeStatus::Woken;
    }
    comm::WriteStatus write(const char*, std::size_t, const comm::WriteWatch&) override {
        // Every write succeeds at once and keeps nothing.
        return comm::WriteStatus::Written;
    }

private:
    std::shared_ptr<LineScript> m_script;
    // signalClose writes to this eventfd and waitForWake polls it.
    core::UniqueFd m_closeEvent{::eventfd(0, EFD_CLOEXEC)};
};

class LineDevices final : public comm::SerialDeviceFactory {
public:
    // Every device made gets the factory's one script, so a stop and a new start use the same
    // record.
    std::unique_ptr<comm::SerialDevice> create() override { return std::make_unique<LineDevice>(script); }
    const std::shared_ptr<LineScript> script = std::make_shared<LineScript>();
};

// The platform's device on the pseudo-terminal, with its output-line calls recorded.
class RecordedOutputs final : public comm::SerialDeviceFactory {
public:
    // Wraps a new platform device, so real I/O reaches the pseudo-terminal while output-line calls
    // are also recorded.
    std::unique_ptr<comm::SerialDevice> create() override {
        return std::make_unique<Device>(m_platform->create(), script);
    }
    const std::shared_ptr<LineScript> script = std::make_shared<LineScript>();

private:
    class Device final : public testsupport::ForwardingDevice {
    public:
        Device(std::unique_ptr<comm::SerialDevice> inner, std::shared_ptr<LineScript> script)
            : ForwardingDevice(std::move(inner)), m_script(std::move(script)) {}
        bool setOutputLine(OutputLine line, bool on) override {
            {
                const std::lock_guard lock(m_script->mutex);
                m_script->outputs.emplace_back(line, on);
            }
            return ForwardingDevice::setOutputLine(line, on);
        }

    private:
        std::shared_ptr<LineScript> m_script;
    };
    std::shared_ptr<comm::SerialDeviceFactory> m_platform = comm::PlatformDeviceFactory();
};

class PortLinesTest : public MainWindowTest {
protected:
    // Builds the window with the test's sysfs root, a quit callback that does nothing, and the
    // given device factory, and keeps it in m_window.
    app::TForm1& CreateWindowWith(std::shared_ptr<comm::SerialDeviceFactory> factory) {
        app::MainWindowOptions options;
        options.sysfsRoot = m_dir.filePath(QStringLiteral("sysfs"));
        options.quitApplication = [] {};
        options.deviceFactory = std::move(factory);
        m_window = std::make_unique<app::TForm1>(options);
        return *m_window;
    }

    app::ModemLinesRow& Row() { return *Find<app::ModemLinesRow>("ModemLinesRow"); }

    // The lamp states in the fixed order CTS, DSR, ring, carrier, which is the order of the
    // expected vectors below.
    std::vector<LampState> Lamps() {
        return {Row().State(Lamp::Cts), Row().State(Lamp::Dsr), Row().State(Lamp::Ring),
                Row().State(Lamp::Carrier)};
    }

    // The number of newline characters in the system pane, used only to see whether a line was
    // added.
    int SystemInfoLines() { return static_cast<int>(Window().SystemInfoText().count(QLatin1Char('\n'))); }

    // A port still running is stopped through its button first, so signalClose reaches a reader
    // that may be blocked in readChunk before the fixture tears down.
    void TearDown() override {
        if (m_window && m_window->Connected())
            Click("BitBtn1");
        MainWindowTest::TearDown();
    }
};

// One Unavailable state for each of the four lamps.
const std::vector<LampState> kAllUnavailable(4, LampState::Unavailable);

// ---- the line settings ----

// With the new-component values (CTS and DSR watched, DTR and RTS raised) nothing is sent
// through a three-wire cable, whose CTS is never asserted.
TEST_F(PortLinesTest, ThePortRunsWithoutFlowControlAndWithDtrAndRtsDropped) {
    // The platform device on the pseudo-terminal, with its output-line calls recorded.
    const auto devices = std::make_shared<RecordedOutputs>();
    CreateWindowWith(devices);
    // The component is read as built, before any start. Each property is compared with the value
    // in the described column.
    const comm::TComm& port = Window().Comm1();
    struct Row {
        const char* property;
        long long value;
        long long described;
    };
    // Each row holds a property name, its value and the expected value. The first row turns the
    // name check into 1 or 0 so it fits the same column.
    const Row rows[] = {
        {"CommName is COM2", port.CommName() == "COM2", 1},
        {"BaudRate", port.BaudRate(), 9600},
        {"ParityCheck", port.ParityCheck(), false},
        {"Outx_CtsFlow", port.Outx_CtsFlow(), false},
        {"Outx_DsrFlow", port.Outx_DsrFlow(), false},
        {"DtrControl", static_cast<int>(port.DtrControl()), static_cast<int>(comm::TDtrControl::DtrDisable)},
        {"DsrSensitivity", port.DsrSensitivity(), false},
        {"TxContinueOnXoff", port.TxContinueOnXoff(), false},
        {"Outx_XonXoffFlow", port.Outx_XonXoffFlow(), false},
        {"Inx_XonXoffFlow", port.Inx_XonXoffFlow(), false},
        {"ReplaceWhenParityError", port.ReplaceWhenParityError(), false},
        {"IgnoreNullChar", port.IgnoreNullChar(), false},
        {"RtsControl", static_cast<int>(port.RtsControl()), static_cast<int>(comm::TRtsControl::RtsDisable)},
        {"XonLimit", port.XonLimit(), 500},
        {"XoffLimit", port.XoffLimit(), 500},
        {"ByteSize", static_cast<int>(port.ByteSize()), static_cast<int>(comm::TByteSize::_8)},
        {"Parity", static_cast<int>(port.Parity()), static_cast<int>(comm::TParity::None)},
        {"StopBits", static_cast<int>(port.StopBits()), static_cast<int>(comm::TStopBits::_1)},
        {"XonChar", port.XonChar(), 17},
        {"XoffChar", port.XoffChar(), 19},
        {"ReplacedChar", port.ReplacedChar(), 0},
        {"ReadIntervalTimeout", port.ReadIntervalTimeout(), 10},
        {"ReadTotalTimeoutMultiplier", port.ReadTotalTimeoutMultiplier(), 0},
        {"ReadTotalTimeoutConstant", port.ReadTotalTimeoutConstant(), 0},
        {"WriteTotalTimeoutMultiplier", port.WriteTotalTimeoutMultiplier(), 0},
        {"WriteTotalTimeoutConstant", port.WriteTotalTimeoutConstant(), 0},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.value, row.described) << row.property;
    // The DTR and RTS boxes start unchecked, matching the disabled controls.
    EXPECT_FALSE(Find<QCheckBox>("CheckBoxDtr")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>("CheckBoxRts")->isChecked());

    // Another descriptor on the terminal, opened before the port takes it for itself.
    const core::UniqueFd view(
        ::open(m_pty.slavePath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK));
    ASSERT_TRUE(view.valid());
    StartPort();
    termios t{};
    // Read through the other descriptor: neither hardware flow control nor XON/XOFF in either
    // direction is set on the terminal.
    ASSERT_EQ(::tcgetattr(view.get(), &t), 0);
    EXPECT_EQ(t.c_cflag & CRTSCTS, 0u);
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF | IXANY), 0u);
    // Starting lowers DTR and then RTS, with one call each, in that order.
    EXPECT_EQ(devices->script->takeOutputs(),
              (OutputCalls{{OutputLine::Dtr, false}, {OutputLine::Rts, false}}));
    EXPECT_FALSE(Window().SystemInfoText().contains("串口驱动未接受")); // everything was taken
}

TEST_F(PortLinesTest, WhatTheDriverDidNotTakeIsToldInTheSystemPane) {
    {
        // A separate descriptor sets the terminal to 4800 baud before the window opens it. That
        // gives the refused rate below a known speed to report.
        const core::UniqueFd view(::open(m_pty.slavePath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY));
        termios t{};
        ASSERT_EQ(::tcgetattr(view.get(), &t), 0);
        cfsetspeed(&t, B4800);
        ASSERT_EQ(::tcsetattr(view.get(), TCSANOW, &t), 0);
    }
    Window();
    SetText("CmbBaudRate", "0"); // no rate at all: refused, the line keeps its speed
    // Data-bit index 2 asks for 7 bits and parity index 1 asks for Odd.
    Find<QComboBox>("CmbByteSize")->setCurrentIndex(2);
    Find<QComboBox>("CmbParity")->setCurrentIndex(1);
    StartPort();
    // A pseudo-terminal has eight data bits and no parity, whatever it is asked.
    EXPECT_EQ(
        Window().SystemInfoText(),
        "00:30:05 串口驱动未接受：波特率 0（实际为 4800）；数据位 7（实际为 8）；校验位 Odd（实际为 None）");
    // The refusal appears only as the system-pane line and raises no message box.
    EXPECT_EQ(m_messages.count(), 0);
}

// ---- line errors ----

TEST_F(PortLinesTest, LineErrorsAreToldWithTheirCountsAtMostOnceASecond) {
    const auto devices = std::make_shared<LineDevices>();
    CreateWindowWith(devices);
    StartPort();
    // Overrun and frame errors are reported with their counters. The pane line gives each kind
    // with its count, overruns first.
    devices->script->report(comm::CE_OVERRUN | comm::CE_FRAME, {1, 0, 3, 0, 0}, std::nullopt);
    ASSERT_TRUE(WaitUntil([&] { return Window().SystemInfoText().contains("接收错误"); }));
    EXPECT_TRUE(Window().SystemInfoText().endsWith("00:30:05 接收错误：溢出 3 次，帧错误 1 次"))
        << Window().SystemInfoText().toStdString();

    // More within the second: they wait, are counted together, and are told once it has passed.
    const int linesBefore = SystemInfoLines();
    // The next two reports come within the same second, so they are held and merged into one line.
    devices->script->report(comm::CE_OVERRUN, {0, 0, 2, 0, 0}, std::nullopt);
    devices->script->report(comm::CE_BREAK | comm::CE_RXPARITY, {0, 1, 0, 0, 0}, std::nullopt);
    // Waiting until the port's totals show the break proves both reports were taken in before
    // checking that no line was added yet.
    ASSERT_TRUE(WaitUntil([&] { return Window().Comm1().ReceiveErrorTotals().brk == 1; }));
    EXPECT_EQ(SystemInfoLines(), linesBefore);
    // The wait then allows up to 3000 ms for the held line, which gives overrun 2, parity 1 and
    // Break 1.
    ASSERT_TRUE(WaitUntil([&] { return SystemInfoLines() > linesBefore; }, 3000));
    EXPECT_TRUE(Window().SystemInfoText().endsWith("00:30:05 接收错误：溢出 2 次，校验错误 1 次，Break 1 次"))
        << Window().SystemInfoText().toStdString();
    EXPECT_EQ(m_messages.count(), 0);
}

// ---- the modem-line row ----

TEST_F(PortLinesTest, LampsFollowTheDevicesLinesAndAreUnavailableWhileStopped) {
    const auto devices = std::make_shared<LineDevices>();
    // Only CTS is asserted when the port opens.
    devices->script->setLines(comm::MS_CTS_ON);
    CreateWindowWith(devices);
    // Before the start, every lamp shows Unavailable rather than Off.
    EXPECT_EQ(Lamps(), kAllUnavailable);
    StartPort();
    EXPECT_EQ(Lamps(), (std::vector{LampState::On, LampState::Off, LampState::Off, LampState::Off}));

    // CTS drops, DSR and carrier rise: no modem event of the old kind for CTS and DSR.
    devices->script->setLines(comm::MS_DSR_ON | comm::MS_RLSD_ON);
    // The report carries the same lines that setLines stored, so the reader's event and any later
    // read of the lines agree.
    devices->script->report(0, {}, comm::MS_DSR_ON | comm::MS_RLSD_ON);
    // Waiting on DSR, the line that rises, shows that the event was handled.
    ASSERT_TRUE(WaitUntil([&] { return Row().State(Lamp::Dsr) == LampState::On; }));
    EXPECT_EQ(Lamps(), (std::vector{LampState::Off, LampState::On, LampState::Off, LampState::On}));
    // Each tooltip names its line and whether it is active.
    EXPECT_EQ(Find<QLabel>("LampCts")->toolTip(), "CTS：无效");
    EXPECT_EQ(Find<QLabel>("LampDcd")->toolTip(), "DCD：有效");

    // Stopping returns all four lamps to Unavailable.
    Click("BitBtn1");
    EXPECT_EQ(Lamps(), kAllUnavailable);
}

TEST_F(PortLinesTest, TogglesReachTheDeviceAtOnceWhileOpenAndAtTheNextStartWhileStopped) {
    const auto devices = std::make_shared<LineDevices>();
    CreateWindowWith(devices);
    StartPort();
    EXPECT_EQ(devices->script->takeOutputs(),
              (OutputCalls{{OutputLine::Dtr, false}, {OutputLine::Rts, false}}));

    // While the port is open, each click sends both lines' current levels at once, DTR then RTS,
    // not only the line that changed.
    Find<QCheckBox>("CheckBoxDtr")->click();
    EXPECT_EQ(devices->script->takeOutputs(),
              (OutputCalls{{OutputLine::Dtr, true}, {OutputLine::Rts, false}}));
    Find<QCheckBox>("CheckBoxRts")->click();
    EXPECT_EQ(devices->script->takeOutputs(),
              (OutputCalls{{OutputLine::Dtr, true}, {OutputLine::Rts, true}}));

    Click("BitBtn1");
    Find<QCheckBox>("CheckBoxDtr")->click(); // stopped: kept for the next start
    EXPECT_EQ(devices->script->takeOutputs(), OutputCalls{});
    // The next start applies the stored levels: DTR back to off and RTS still on.
    Click("BitBtn1");
    EXPECT_EQ(devices->script->takeOutputs(),
              (OutputCalls{{OutputLine::Dtr, false}, {OutputLine::Rts, true}}));
}

TEST_F(PortLinesTest, BreakReachesTheDeviceWithItsLengthAndItsEndIsTold) {
    const auto devices = std::make_shared<LineDevices>();
    CreateWindowWith(devices);
    auto* button = Find<QPushButton>("ButtonBreak");
    EXPECT_EQ(button->text(), "发送Break");
    EXPECT_FALSE(button->isEnabled()); // stopped
    StartPort();
    ASSERT_TRUE(button->isEnabled());
    // A 300 ms break. The button stays disabled until the pane reports that the break has ended.
    Find<QSpinBox>("SpinBreakLength")->setValue(300);
    button->click();
    EXPECT_FALSE(button->isEnabled()); // until the break is over
    ASSERT_TRUE(WaitUntil([&] { return Window().SystemInfoText().contains("Break"); }));
    EXPECT_TRUE(Window().SystemInfoText().endsWith("00:30:05 已发送Break：300 毫秒"));
    EXPECT_TRUE(button->isEnabled());
    // The lock is taken because the break list lives in the shared script.
    const std::lock_guard lock(devices->script->mutex);
    EXPECT_EQ(devices->script->breaks,
              std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(300)});
}

TEST_F(PortLinesTest, StoppingThePortEndsABreakAtOnceAndSaysSo) {
    Window();
    StartPort();
    // A 10000 ms break, long enough that stopping the port right after it cuts it short.
    Find<QSpinBox>("SpinBreakLength")->setValue(10000);
    Click("ButtonBreak");
    Click("BitBtn1");
    EXPECT_FALSE(Window().Connected());
    ASSERT_TRUE(WaitUntil([&] { return Window().SystemInfoText().contains("Break"); }));
    // The pane says the break was cut short because the port stopped, and the button stays
    // disabled while the port is stopped.
    EXPECT_TRUE(Window().SystemInfoText().endsWith("00:30:05 Break已中止：串口已停止"))
        << Window().SystemInfoText().toStdString();
    EXPECT_FALSE(Find<QPushButton>("ButtonBreak")->isEnabled());
}

// A pseudo-terminal has no modem lines: the lamps must not claim that every line is off.
TEST_F(PortLinesTest, OnAPseudoTerminalTheLampsShowUnavailable) {
    Window();
    StartPort();
    // Even with the port started, all four lamps stay Unavailable and every tooltip says so.
    EXPECT_EQ(Lamps(), kAllUnavailable);
    for (const char* lamp : {"LampCts", "LampDsr", "LampRi", "LampDcd"})
        EXPECT_EQ(Find<QLabel>(lamp)->toolTip(), "不可用") << lamp;
    // Receiving data leaves the lamps as they are.
    m_pty.deviceWrite("data");
    ASSERT_TRUE(WaitUntil([&] { return Window().RXCounter() == 1; }));
    EXPECT_EQ(Lamps(), kAllUnavailable);
}

} // namespace
} // namespace apptest
