// The generator windows end to end: frames built from the window's fields, sent through a real
// port component to a pseudo-terminal, and the window's states and messages.
#include "generators/GeneratorWindow.h"

#include "tests/support/IdleMainWindow.h"
#include "tests/support/MessageScript.h"
#include "tests/support/PortMainWindow.h"
#include "tests/support/PtyPair.h"
#include "ui/MessageSeam.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <termios.h>
#include <unistd.h>

namespace generators {
namespace {

using namespace std::chrono_literals;

// Turns a compact hex literal into raw bytes, so an expected frame can be compared with what the
// device end read; "5AA5006455AA" gives six bytes.
QByteArray Bytes(const char* hex) {
    return QByteArray::fromHex(hex);
}

// Spins the event loop for a fixed wall-clock time, so timer ticks and port writes queued in the
// meantime can run; each processEvents call blocks at most 5 ms, so the loop overshoots the limit
// only slightly.
void ProcessEventsFor(int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Each test gets a fresh pseudo-terminal pair and a main window whose port is opened on the slave
// side in SetUp. Members are built in declaration order: m_messages first, then m_pty, then
// m_main. They are destroyed in reverse, so the port closes before the terminal goes away.
class GeneratorWindowTest : public ::testing::Test {
protected:
    void SetUp() override { m_main.open(m_pty.slavePath()); }

    // Sine builds a TForm6 and every other kind builds a TForm8; the tests only pass Sine and
    // Cosine.
    std::unique_ptr<GeneratorWindow> MakeWindow(WaveKind kind) {
        if (kind == WaveKind::Sine)
            return std::make_unique<TForm6>(m_main);
        return std::make_unique<TForm8>(m_main);
    }

    // Fields are found by object name. As the tests use them, Edit1 holds the amplitude, Edit2 the
    // step, Edit3 the period in milliseconds, Edit4 and Edit5 the head and tail, and Edit6 the
    // frame text.
    static QLineEdit* Edit(GeneratorWindow& window, const char* name) {
        return window.findChild<QLineEdit*>(QString::fromLatin1(name));
    }
    // The width is an editable combo box, so tests type into its edit text; values outside its
    // list, such as 3, reach the window this way.
    static QComboBox* Width(GeneratorWindow& window) {
        return window.findChild<QComboBox*>(QStringLiteral("ComboBox1"));
    }

    // Run with a period of 0: the window is running but only the test's direct ticks send.
    static void RunTickByTick(GeneratorWindow& window, const QString& amplitude, const QString& width,
                              const QString& step) {
        Edit(window, "Edit1")->setText(amplitude);
        Width(window)->setEditText(width);
        Edit(window, "Edit2")->setText(step);
        // With a period of 0 the timer sends nothing by itself, as PeriodZeroRunsButNeverSends
        // checks, so every frame comes from a direct Timer1Timer call.
        Edit(window, "Edit3")->setText(QStringLiteral("0"));
        // A failed ASSERT here returns from this helper only, so the calling test keeps going
        // after a refused run.
        window.Button4Click();
        ASSERT_TRUE(window.isRunning());
    }

    // The stopped state expected after Stop, Exit, close, a lost port or a refused run: the timer
    // is inactive, the progress bar is hidden, and every setting field and the Run button are
    // enabled again.
    static void ExpectIdle(GeneratorWindow& window) {
        EXPECT_FALSE(window.isRunning());
        EXPECT_FALSE(window.findChild<QTimer*>(QStringLiteral("Timer1"))->isActive());
        EXPECT_TRUE(window.findChild<QProgressBar*>(QStringLiteral("ProgressBar1"))->isHidden());
        for (const char* name : {"Edit1", "Edit2", "Edit3"})
            EXPECT_TRUE(Edit(window, name)->isEnabled()) << name;
        EXPECT_TRUE(Width(window)->isEnabled());
        EXPECT_TRUE(window.findChild<QPushButton*>(QStringLiteral("Button4"))->isEnabled());
    }

    // Records the message boxes the windows ask for; tests read count, countOf, lastText and
    // lastCaption from it and clear it between cases.
    testsupport::MessageScript m_messages;
    // The window's port writes to the slave end; deviceRead and deviceReadUntilQuiet return what
    // reached the other end.
    testsupport::PtyPair m_pty;
    // Its sentHex list gets one text entry per frame handed to the port, in order, and aboutShown
    // counts About requests.
    testsupport::PortMainWindow m_main;
};

// One row per checked angle, giving the whole frame expected for sine and for cosine at amplitude
// 100 and width 2.
struct TableRow {
    int degrees;
    const char* sineFrame;
    const char* cosineFrame;
};

// Only multiples of 10 appear, because with a step of 10 tick n sends entry 10·n. The row for 120
// is therefore frame 12, bytes 72 to 77 of the stream.
const TableRow kValueTable[] = {
    {0, "5AA5006455AA", "5AA500C855AA"},   {10, "5AA5007555AA", "5AA500C655AA"},
    {30, "5AA5009655AA", "5AA500BA55AA"},  {90, "5AA500C855AA", "5AA5006455AA"},
    {120, "5AA500BA55AA", "5AA5003155AA"}, {180, "5AA5006455AA", "5AA5000055AA"},
    {210, "5AA5003155AA", "5AA5000D55AA"}, {240, "5AA5000D55AA", "5AA5003255AA"},
    {270, "5AA5000055AA", "5AA5006355AA"}, {330, "5AA5003255AA", "5AA500BA55AA"},
};

TEST_F(GeneratorWindowTest, ValueTableFramesReachTheDevice) {
    for (WaveKind kind : {WaveKind::Sine, WaveKind::Cosine}) {
        SCOPED_TRACE(kind == WaveKind::Sine ? "sine" : "cosine");
        auto window = MakeWindow(kind);
        RunTickByTick(*window, QStringLiteral("100"), QStringLiteral("2"), QStringLiteral("10"));
        // At step 10, 36 ticks visit entries 0, 10, ... 350 once each.
        for (int tick = 0; tick < 36; ++tick)
            window->Timer1Timer();
        EXPECT_EQ(window->SendNodeSN(), 0); // past 350 the index restarts
        // Each frame here is six bytes: two for the head, two for the value at width 2 and two for
        // the tail. The 36 frames therefore make 216 bytes.
        const QByteArray sent = m_pty.deviceRead(36 * 6);
        ASSERT_EQ(sent.size(), 36 * 6);
        for (const TableRow& row : kValueTable) {
            SCOPED_TRACE(row.degrees);
            EXPECT_EQ(sent.mid(row.degrees / 10 * 6, 6),
                      Bytes(kind == WaveKind::Sine ? row.sineFrame : row.cosineFrame));
        }
        // One text entry per tick, so the count also shows that no tick was skipped or doubled.
        EXPECT_EQ(m_main.sentHex.size(), 36);
        EXPECT_EQ(Edit(*window, "Edit6")->text(), m_main.sentHex.last()); // the last frame sent
        // The second kind reuses the fixture's main window and pty. Both frame streams were read
        // in full, and sentHex is cleared so the count starts again from 0.
        window->Button5Click();
        ExpectIdle(*window);
        m_main.sentHex.clear();
    }
}

// A main window whose port is lost (and told) between two ticks.
class LosableMainWindow final : public testsupport::IdleMainWindow {
public:
    // Connected and PortLost both follow the one lost flag. SendHexStr only counts frames, so the
    // test can drop the port between two ticks without a real line.
    bool Connected() const override { return !lost; }
    bool PortLost() const override { return lost; }
    void SendHexStr(const QString&) override { ++frames; }
    bool lost = false;
    int frames = 0;
};

TEST_F(GeneratorWindowTest, ATickAfterThePortWasLostStopsTheGeneratorWithoutAMessage) {
    LosableMainWindow main;
    TForm6 window(main);
    RunTickByTick(window, QStringLiteral("10000"), QStringLiteral("2"), QStringLiteral("10"));
    window.Timer1Timer();
    EXPECT_EQ(main.frames, 1);
    main.lost = true;
    // With lost set, this tick must stop the generator instead of sending. frames therefore stays
    // at 1, and no message box is counted.
    window.Timer1Timer();
    ExpectIdle(window);
    EXPECT_EQ(main.frames, 1);
    EXPECT_EQ(m_messages.count(), 0);
}

TEST_F(GeneratorWindowTest, TimerSendsFramesUntilStopped) {
    TForm6 window(m_main);
    // A 2 ms period lets Timer1 drive the sends by itself; the remaining fields keep the window's
    // defaults.
    Edit(window, "Edit3")->setText(QStringLiteral("2"));
    window.Button4Click();
    ASSERT_TRUE(window.isRunning());
    EXPECT_FALSE(window.findChild<QProgressBar*>(QStringLiteral("ProgressBar1"))->isHidden());
    for (const char* name : {"Edit1", "Edit2", "Edit3"})
        EXPECT_FALSE(Edit(window, name)->isEnabled()) << name;
    EXPECT_FALSE(Width(window)->isEnabled());
    EXPECT_FALSE(window.findChild<QPushButton*>(QStringLiteral("Button4"))->isEnabled());
    // While running, the amplitude, step, period and width are locked, but the head can still be
    // edited.
    EXPECT_TRUE(Edit(window, "Edit4")->isEnabled()); // head and tail stay editable

    QElapsedTimer clock;
    clock.start();
    // Waits up to 5 s for three frames instead of sleeping a fixed time, so a slow machine only
    // makes the test slower.
    while (m_main.sentHex.size() < 3 && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    window.Button5Click();
    ExpectIdle(window);
    ASSERT_GE(m_main.sentHex.size(), 3);

    // Entries 0, 10 and 20 of the sine table: 100, 117, 134.
    EXPECT_EQ(m_pty.deviceRead(18).left(18), Bytes("5AA5006455AA"
                                                   "5AA5007555AA"
                                                   "5AA5008655AA"));
    // After Stop, 30 more milliseconds of events must add no frame, so the timer no longer sends.
    const auto sentBeforeWaiting = m_main.sentHex.size();
    ProcessEventsFor(30);
    EXPECT_EQ(m_main.sentHex.size(), sentBeforeWaiting);
}

// A period far shorter than the line needs: while the line is stopped the generator has at
// most one frame of its own outstanding, and it goes on once the line moves again.
TEST_F(GeneratorWindowTest, AStoppedLineHoldsAtMostOneFrameOutstanding) {
    // A second descriptor on the slave suspends output on the line with TCOOFF, so the port's
    // writes stop draining to the device end.
    const int terminal = ::open(m_pty.slavePath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(::tcflow(terminal, TCOOFF), 0);
    TForm6 window(m_main);
    Edit(window, "Edit3")->setText(QStringLiteral("1"));
    window.Button4Click();
    int mostPending = 0;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 1000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        // The highest pending-write count seen during one second of 1 ms ticks.
        mostPending = std::max(mostPending, m_main.port().PendingWriteCount());
    }
    // While the line is stopped only the first frame is handed on, although the 1 ms period ticked
    // many times.
    ASSERT_EQ(m_main.sentHex.size(), 1);
    // PendingWriteCount counts one request per byte, so one six-byte frame allows at most 6
    // outstanding.
    const int frameBytes = static_cast<int>(Bytes("5AA5006455AA").size()); // one request a byte
    EXPECT_LE(mostPending, frameBytes);
    EXPECT_GT(mostPending, 0);

    // TCOON resumes output; once the pending bytes drain, the generator must go on sending.
    ASSERT_EQ(::tcflow(terminal, TCOON), 0);
    ::close(terminal);
    while (m_main.sentHex.size() < 3 && clock.elapsed() < 6000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    window.Button5Click();
    EXPECT_GE(m_main.sentHex.size(), 3);
}

// A period of 0 is accepted as a run: the Run button is disabled, but neither the main window nor
// the device sees a frame.
TEST_F(GeneratorWindowTest, PeriodZeroRunsButNeverSends) {
    TForm8 window(m_main);
    Edit(window, "Edit3")->setText(QStringLiteral("0"));
    window.Button4Click();
    EXPECT_TRUE(window.isRunning());
    EXPECT_FALSE(window.findChild<QPushButton*>(QStringLiteral("Button4"))->isEnabled());
    ProcessEventsFor(100);
    EXPECT_TRUE(m_main.sentHex.isEmpty());
    EXPECT_TRUE(m_pty.deviceReadUntilQuiet(100ms).isEmpty());
    window.Button5Click();
    ExpectIdle(window);
}

// Each case lists the frames expected from consecutive ticks. At step 90 these are entries 0, 90,
// 180 and 270.
TEST_F(GeneratorWindowTest, ValueWidthAndSignShapeTheFrame) {
    struct Case {
        const char* name;
        const char* amplitude;
        const char* width;
        const char* step;
        std::vector<const char*> frames;
    };
    const std::vector<Case> cases = {
        // 400 needs three digits for a width of one byte: the pairing shifts.
        {"odd digits", "200", "1", "90", {"5AA5C855AA", "5A0A519055AA"}},
        // Negative samples as 16 digits of two's complement; entry 270 comes out 0.
        {"negative",
         "-100",
         "2",
         "90",
         {"5AA5FFFFFFFFFFFFFF9C55AA", "5AA5FFFFFFFFFFFFFF3855AA", "5AA5FFFFFFFFFFFFFF9C55AA",
          "5AA5000055AA"}},
        {"typed width 3", "100", "3", "90", {"5AA500006455AA", "5AA50000C855AA"}},
        {"width 4", "100", "4", "90", {"5AA50000006455AA"}},
    };
    // Each case makes a new window on the shared port. The device end must deliver exactly the
    // expected bytes, and then 50 ms of silence, so an extra or longer frame fails the case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TForm6 window(m_main);
        RunTickByTick(window, QString::fromLatin1(c.amplitude), QString::fromLatin1(c.width),
                      QString::fromLatin1(c.step));
        QByteArray expected;
        for (const char* frame : c.frames) {
            // One tick per expected frame; the expected bytes are built in the same order.
            window.Timer1Timer();
            expected += Bytes(frame);
        }
        EXPECT_EQ(m_pty.deviceRead(static_cast<int>(expected.size())), expected);
        EXPECT_TRUE(m_pty.deviceReadUntilQuiet(50ms).isEmpty());
    }
}

// Each tick sends the entry at the current index and then moves it. The index read after a tick is
// the one the next frame will use.
TEST_F(GeneratorWindowTest, StepsMoveTheIndex) {
    struct Case {
        const char* step;
        std::vector<int> indices; // SendNodeSN after each tick
    };
    const std::vector<Case> cases = {
        {"0", {0, 0, 0}},
        {"360", {0, 0, 0}},
        {" 7 ", {7, 14, 21}},
        {"-10", {350, 340, 330}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        TForm6 window(m_main);
        // Each case uses a fresh window, so its index starts at 0.
        RunTickByTick(window, QStringLiteral("100"), QStringLiteral("2"), QString::fromLatin1(c.step));
        for (int expected : c.indices) {
            window.Timer1Timer();
            EXPECT_EQ(window.SendNodeSN(), expected);
        }
    }
    // Steps 0 and 360 sent entry 0 three times each.
    EXPECT_EQ(m_pty.deviceRead(12 * 6).left(36), Bytes("5AA5006455AA").repeated(6));

    // Step 7 runs 0, 7, ... 357 and then restarts at 0.
    TForm6 window(m_main);
    RunTickByTick(window, QStringLiteral("100"), QStringLiteral("2"), QStringLiteral("7"));
    // 51 ticks from 0 reach 357, which is 51·7. The next step would give 364, and the index
    // restarts at 0 instead of carrying on to 4.
    for (int tick = 0; tick < 51; ++tick)
        window.Timer1Timer();
    EXPECT_EQ(window.SendNodeSN(), 357);
    window.Timer1Timer();
    EXPECT_EQ(window.SendNodeSN(), 0);
}

// Blanks and commas in the head and tail are tolerated. The text passed on is the canonical spaced
// form, and the bytes follow it.
TEST_F(GeneratorWindowTest, HeadAndTailWithBlanksAroundThem) {
    TForm6 window(m_main);
    Edit(window, "Edit4")->setText(QStringLiteral("  5A A5 "));
    Edit(window, "Edit5")->setText(QStringLiteral(" 55,AA  "));
    RunTickByTick(window, QStringLiteral("100"), QStringLiteral("2"), QStringLiteral("10"));
    window.Timer1Timer();
    Edit(window, "Edit4")->setText(QStringLiteral("01 ")); // a new head is used from the next frame on
    window.Timer1Timer();
    // Eleven bytes: the first six-byte frame, then a five-byte frame built with the one-byte head.
    EXPECT_EQ(m_pty.deviceRead(11), Bytes("5AA5006455AA"
                                          "01007555AA"));
    EXPECT_EQ(m_main.sentHex,
              (QStringList{QStringLiteral("5A A5 00 64 55 AA"), QStringLiteral("01 00 75 55 AA")}));
    EXPECT_EQ(m_messages.count(), 0);
}

// A lower-case tail makes the next frame invalid, as BuildFrame's cases in WaveFramesTest show.
// The 1 ms timer finds this on its first tick after Run.
TEST_F(GeneratorWindowTest, InvalidFrameStopsTheGeneratorBeforeItsMessage) {
    TForm6 window(m_main);
    Edit(window, "Edit3")->setText(QStringLiteral("1"));
    window.Button4Click();
    ASSERT_TRUE(window.isRunning());
    Edit(window, "Edit5")->setText(QStringLiteral("55 aa"));

    QList<bool> runningWhenShown;
    // The handler records whether the generator was still running when the box was asked for, and
    // keeps events flowing as a modal box would.
    ui::SetMessageHandler([&](const ui::MessageRequest& request) {
        EXPECT_EQ(request.text, QStringLiteral("16进制输入格式有误！"));
        EXPECT_EQ(request.caption, QStringLiteral("输入错误"));
        EXPECT_EQ(request.icon, ui::MessageIcon::Warning);
        runningWhenShown.append(window.isRunning());
        ProcessEventsFor(20); // a modal box keeps the event loop going: no further tick may warn
        return ui::MessageAnswer::Ok;
    });
    // At a 1 ms period, 60 ms would hold many ticks; the checks below expect exactly one warning.
    ProcessEventsFor(60);
    ui::SetMessageHandler({});

    EXPECT_EQ(runningWhenShown, QList<bool>{false});
    ExpectIdle(window);
    // The index stays 0 and nothing reached the port, because the first frame was refused before
    // sending.
    EXPECT_EQ(window.SendNodeSN(), 0);
    EXPECT_TRUE(m_main.sentHex.isEmpty());
    EXPECT_TRUE(m_pty.deviceReadUntilQuiet(50ms).isEmpty());
}

// Button3 rewrites the head and tail in their canonical spaced form. For widths 1, 2 and 4 it puts
// a frame with 2·W zero digits into Edit6; a width of 3 or one with a leading blank leaves Edit6
// untouched.
TEST_F(GeneratorWindowTest, SampleFrameButton) {
    struct Case {
        const char* width;
        const char* command;
    };
    const Case cases[] = {
        {"1", "5A A5 00 55 AA"}, {"2", "5A A5 00 00 55 AA"}, {"4", "5A A5 00 00 00 00 55 AA"},
        {"3", "unchanged"},      {" 2", "unchanged"}, // the width box's text exactly
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        TForm6 window(m_main);
        Edit(window, "Edit4")->setText(QStringLiteral(" 5AA5 "));
        Edit(window, "Edit5")->setText(QStringLiteral("55,AA"));
        Edit(window, "Edit6")->setText(QStringLiteral("unchanged"));
        Width(window)->setEditText(QString::fromLatin1(c.width));
        window.findChild<QPushButton*>(QStringLiteral("Button3"))->click();
        EXPECT_EQ(Edit(window, "Edit4")->text(), QStringLiteral("5A A5"));
        EXPECT_EQ(Edit(window, "Edit5")->text(), QStringLiteral("55 AA"));
        EXPECT_EQ(Edit(window, "Edit6")->text(), QString::fromLatin1(c.command));
    }
    EXPECT_EQ(m_messages.count(), 0);
    // The sample-frame button only edits fields; nothing goes to the main window.
    EXPECT_TRUE(m_main.sentHex.isEmpty()); // nothing is sent

    // With a lower-case head and a blank tail, two warnings are counted, and both fields keep
    // their text as typed.
    TForm6 window(m_main);
    Edit(window, "Edit4")->setText(QStringLiteral("5a"));
    Edit(window, "Edit5")->setText(QStringLiteral(" "));
    window.Button3Click();
    EXPECT_EQ(m_messages.countOf(QStringLiteral("十六进制输入格式有误！")), 2);
    EXPECT_EQ(m_messages.lastCaption(), QStringLiteral("输入错误"));
    EXPECT_EQ(Edit(window, "Edit4")->text(), QStringLiteral("5a"));
    EXPECT_EQ(Edit(window, "Edit5")->text(), QStringLiteral(" "));
}

// Each refused run shows exactly one message and leaves the window idle. A blank-padded " 12x " is
// quoted trimmed, and the width must lie between 1 and 1024.
TEST_F(GeneratorWindowTest, RunRefusesBadSettingsBeforeStarting) {
    struct Case {
        const char* field;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"Edit1", "abc", "'abc' is not a valid integer value"},
        {"Edit1", "1e3", "'1e3' is not a valid integer value"},
        {"Edit2", "1.5", "'1.5' is not a valid integer value"},
        {"Edit3", " 12x ", "'12x' is not a valid integer value"},
        {"Edit3", "-5", "触发周期不能为负数！"},
        {"ComboBox1", "two", "'two' is not a valid integer value"},
        {"ComboBox1", "0", "数值宽度必须是 1 到 1024 之间的整数！"},
        {"ComboBox1", "1025", "数值宽度必须是 1 到 1024 之间的整数！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.text);
        TForm6 window(m_main);
        const QString field = QString::fromLatin1(c.field);
        if (field == u"ComboBox1")
            Width(window)->setEditText(QString::fromLatin1(c.text));
        else
            Edit(window, c.field)->setText(QString::fromLatin1(c.text));
        // Cleared per case, so count checks only this run's messages.
        m_messages.clear();
        window.Button4Click();
        EXPECT_EQ(m_messages.count(), 1);
        EXPECT_EQ(m_messages.lastText(), QString::fromUtf8(c.message));
        ExpectIdle(window);
    }

    // A main window whose port was never opened refuses the run with the port message instead.
    testsupport::PortMainWindow closedPort;
    TForm8 window(closedPort);
    m_messages.clear();
    window.Button4Click();
    EXPECT_EQ(m_messages.lastText(), QStringLiteral("请先打开串口！"));
    EXPECT_EQ(m_messages.lastCaption(), QStringLiteral("信息提示："));
    ExpectIdle(window);
}

// Blank or all-blank fields are filled on Run: amplitude 10000, step 10, period 100 ms and width
// 2. The timer interval follows the period.
TEST_F(GeneratorWindowTest, BlankFieldsGetDefaultsOnRun) {
    TForm6 window(m_main);
    Edit(window, "Edit1")->setText(QString());
    Edit(window, "Edit2")->setText(QStringLiteral("  "));
    Edit(window, "Edit3")->setText(QString());
    Width(window)->setEditText(QStringLiteral(" "));
    window.Button4Click();
    EXPECT_TRUE(window.isRunning());
    EXPECT_EQ(Edit(window, "Edit1")->text(), QStringLiteral("10000"));
    EXPECT_EQ(Edit(window, "Edit2")->text(), QStringLiteral("10"));
    EXPECT_EQ(Edit(window, "Edit3")->text(), QStringLiteral("100"));
    EXPECT_EQ(Width(window)->currentText(), QStringLiteral("2"));
    EXPECT_EQ(window.findChild<QTimer*>(QStringLiteral("Timer1"))->interval(), 100);
    // Entry 90 holds twice the amplitude, 20000, matching 200 at amplitude 100 in the value table.
    EXPECT_DOUBLE_EQ(window.RowArray()[90], 20000.0);
    window.Button5Click();
}

TEST_F(GeneratorWindowTest, ExitCloseAndMenuItems) {
    TForm6 window(m_main);
    // Finds a menu action by its visible text; it returns null when none matches, so the ASSERT_NE
    // checks below fail cleanly.
    const auto action = [&](const QString& text) {
        for (QAction* item : window.menuBar()->findChildren<QAction*>())
            if (item->text() == text)
                return item;
        return static_cast<QAction*>(nullptr);
    };

    window.show();
    window.Button4Click();
    // Button6 stops a running generator and hides the window.
    window.Button6Click();
    ExpectIdle(window);
    EXPECT_FALSE(window.isVisible());

    window.show();
    window.Button4Click();
    // Closing while running stops the generator as well.
    EXPECT_TRUE(window.close()); // never refused, nothing asked
    ExpectIdle(window);
    EXPECT_FALSE(window.isVisible());

    window.show();
    window.Button4Click();
    ASSERT_NE(action(QStringLiteral("退出")), nullptr);
    action(QStringLiteral("退出"))->trigger();
    ExpectIdle(window);
    EXPECT_FALSE(window.isVisible());

    ASSERT_NE(action(QStringLiteral("关于")), nullptr);
    action(QStringLiteral("关于"))->trigger();
    // About is passed to the main window, which counts it, and no message box is shown.
    EXPECT_EQ(m_main.aboutShown, 1);
    EXPECT_EQ(m_messages.count(), 0);

    // The next run starts over at entry 0.
    RunTickByTick(window, QStringLiteral("100"), QStringLiteral("2"), QStringLiteral("10"));
    window.Timer1Timer();
    EXPECT_EQ(window.SendNodeSN(), 10);
    window.Button5Click();
    // Run resets the index to 0, so a stop and restart does not continue from 10.
    window.Button4Click();
    EXPECT_EQ(window.SendNodeSN(), 0);
    window.Button5Click();
}

} // namespace
} // namespace generators
