// The monitor's view controls in the main window over a pseudo-terminal: pausing the view while
// frames are counted and logged, and the hex dump view with its saved key.
#include "core/TimeStamp.h"
#include "monitor/HexDump.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestFiles.h"

#include <QCheckBox>

namespace apptest {
namespace {

class MonitorViewTest : public MainWindowTest {
protected:
    // The device sends one chunk; the line stays quiet until it arrived as a frame.
    void DeviceSends(const QByteArray& chunk) {
        const qint64 expected = Window().RXCounter() + 1;
        m_pty.deviceWrite(chunk);
        ASSERT_TRUE(WaitUntil([&] { return Window().RXCounter() == expected; }));
        Pump(40);
    }
};

TEST_F(MonitorViewTest, APausedViewLosesNothingAndCountingAndLoggingGoOn) {
    m_monitorLimits = {5, 100000};
    Window();
    StartPort();
    DeviceSends(QByteArray::fromHex("01"));
    ASSERT_EQ(MonitorText(), "RX: 01   " + kFixedStamp);
    Find<QCheckBox>("CheckBoxPauseView")->click();
    ASSERT_TRUE(Window().Monitor().Paused());
    for (int n = 2; n <= 8; ++n)
        DeviceSends(QByteArray(1, static_cast<char>(n)));
    EXPECT_TRUE(WaitUntil([&] { return Window().StatusPanelText(2) == "8"; }));
    EXPECT_EQ(LoggedFrames(), (QStringList{"01 ", "02 ", "03 ", "04 ", "05 ", "06 ", "07 ", "08 "}));
    EXPECT_EQ(MonitorText(), "RX: 01   " + kFixedStamp);

    Find<QCheckBox>("CheckBoxPauseView")->click();
    QStringList newest;
    for (int n = 4; n <= 8; ++n)
        newest.append(QStringLiteral("RX: 0%1   ").arg(n) + kFixedStamp);
    EXPECT_EQ(MonitorText(), newest.join('\n')); // within the pane's bound
    EXPECT_EQ(Window().Monitor().DroppedNotice(), QStringLiteral("（已省略较早的 3 条记录）"));
    DeviceSends(QByteArray::fromHex("09"));
    EXPECT_TRUE(MonitorText().endsWith("\nRX: 09   " + kFixedStamp));
}

TEST_F(MonitorViewTest, TheHexDumpViewShowsRowsLogsTheFrameAndIsSaved) {
    Window();
    EXPECT_FALSE(Find<QCheckBox>("CheckBoxHexDump")->isChecked());
    Find<QCheckBox>("CheckBoxHexDump")->setChecked(true);
    StartPort();
    const QByteArray frame = QByteArray("0123456789ABCDEF") + '\x7F';
    DeviceSends(frame);
    EXPECT_EQ(MonitorText(), "RX: " + kFixedStamp + "\n" + monitor::HexDumpRows(frame));
    EXPECT_EQ(LoggedFrames(), QStringList{"30 31 32 33 34 35 36 37 38 39 41 42 43 44 45 46 7F "});

    Click("BitBtn1");
    m_messages.answerNext(ui::MessageAnswer::Yes);
    ASSERT_TRUE(Window().close());
    EXPECT_TRUE(testsupport::ReadFileBytes(SettingsPath()).contains("HEXDUMPVIEW=1"));
    DestroyWindow();
    EXPECT_TRUE(Find<QCheckBox>("CheckBoxHexDump")->isChecked());
}

} // namespace
} // namespace apptest
