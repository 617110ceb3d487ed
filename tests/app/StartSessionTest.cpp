/*
 * Checks StartSession against the main window fixture. The given port and baud rate show in the
 * combos as soon as it is called, while opening the port waits for the event loop. Without open
 * only the choices change, and empty values keep the remembered ones. A port that cannot open
 * reports a message naming its path and leaves the window disconnected.
 */
#include "app/StartSession.h"
#include "app/CommandLine.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/QtPrinters.h"

#include <QComboBox>

namespace apptest {
namespace {

using StartSessionTest = MainWindowTest;

// Builds a command line from the three fields the tests vary.
app::CommandLine Session(const QString& port, const QString& baudRate, bool open) {
    app::CommandLine line;
    line.port = port;
    line.baudRate = baudRate;
    line.open = open;
    return line;
}

TEST_F(StartSessionTest, TheGivenPortIsChosenAndOpenedOnceTheEventLoopRuns) {
    app::StartSession(Window(), Session(m_pty.slavePath(), QStringLiteral("57600"), true));
    // Connected is still false right after the call, and the wait lets the event loop run the
    // open.
    EXPECT_FALSE(Window().Connected()) << "the start waits for the event loop";
    EXPECT_EQ(Find<QComboBox>("CmbPortName")->currentText(), m_pty.slavePath());
    EXPECT_EQ(Find<QComboBox>("CmbBaudRate")->currentText(), QStringLiteral("57600"));
    ASSERT_TRUE(WaitUntil([&] { return Window().Connected(); })) << m_messages.lastText().toStdString();
    EXPECT_TRUE(Window().RunningShown());
    EXPECT_EQ(m_messages.count(), 0);
    // Stops the port so the test ends with it closed.
    Click("BitBtn1");
}

TEST_F(StartSessionTest, WithoutOpenOnlyTheChoiceChangesAndNothingGivenKeepsTheRemembered) {
    const QString rememberedPort = Find<QComboBox>("CmbPortName")->currentText();
    const QString rememberedRate = Find<QComboBox>("CmbBaudRate")->currentText();
    app::StartSession(Window(), Session({}, {}, false));
    EXPECT_EQ(Find<QComboBox>("CmbPortName")->currentText(), rememberedPort);
    EXPECT_EQ(Find<QComboBox>("CmbBaudRate")->currentText(), rememberedRate);

    app::StartSession(Window(), Session(m_pty.slavePath(), {}, false));
    // Pumping gives a queued open the chance to run, so a false Connected shows none was queued.
    Pump(50);
    EXPECT_EQ(Find<QComboBox>("CmbPortName")->currentText(), m_pty.slavePath());
    EXPECT_EQ(Find<QComboBox>("CmbBaudRate")->currentText(), rememberedRate);
    EXPECT_FALSE(Window().Connected());
}

TEST_F(StartSessionTest, APortThatCannotOpenSaysWhyAsTheButtonDoes) {
    // A path inside the temporary directory that does not exist, so the open must fail.
    const QString missing = m_dir.filePath(QStringLiteral("dev/ttyUSB9"));
    app::StartSession(Window(), Session(missing, {}, true));
    ASSERT_TRUE(WaitUntil([&] { return m_messages.count() == 1; }));
    EXPECT_TRUE(m_messages.lastText().contains(missing)) << m_messages.lastText().toStdString();
    EXPECT_FALSE(Window().Connected());
    EXPECT_FALSE(Window().RunningShown());
}

} // namespace
} // namespace apptest
