// The window set: every window created at start in order, each opened from the main window.
#include "app/WindowSet.h"
#include "app/Controls.h"
#include "commands/CmdtTable.h"
#include "commands/CommandWindow.h"
#include "core/ProfileStore.h"
#include "datalog/ManagementSettings.h"
#include "datalog/TForm4.h"
#include "generators/GeneratorWindow.h"
#include "plot/PlotWindow.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/QtPrinters.h"
#include "tools/EncodingWindow.h"
#include "tools/LengthWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QTimer>

namespace apptest {
namespace {

using ui::MessageAnswer;

class WindowSetTest : public MainWindowTest {
protected:
    // Keeps the sysfs tree and the log inside the test's own directory, and gives a quit callback
    // that does nothing, so closing the main window leaves the test process running.
    app::MainWindowOptions Options() {
        app::MainWindowOptions options;
        options.sysfsRoot = m_dir.filePath("sysfs");
        options.logFileName = LogPath();
        options.quitApplication = [] {};
        return options;
    }
};

TEST_F(WindowSetTest, EveryMenuItemOpensItsWindow) {
    app::WindowSet windows(Options());
    struct Case {
        const char* item;
        QWidget* window;
        QString title;
    };
    // Each row pairs a menu action's object name with the window it must show and the title that
    // window must carry.
    const Case cases[] = {
        {"N13", static_cast<QWidget*>(&windows.Form4()), "数据管理"},
        {"N25", static_cast<QWidget*>(&windows.Form9()), "指令控制"},
        {"N23", static_cast<QWidget*>(&windows.Form6()), "正弦波发生器"},
        {"N24", static_cast<QWidget*>(&windows.Form8()), "余弦波发生器"},
        {"N6", static_cast<QWidget*>(&windows.Form7()), "字符编码设置"},
        {"N18", static_cast<QWidget*>(&windows.Form2()), "长度单位换算"},
        {"NPlot", static_cast<QWidget*>(&windows.Plot()), "数据曲线"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        EXPECT_FALSE(c.window->isVisible()); // created hidden at start
        // Actions are looked up by object name under the main window; a missing one stops the
        // whole test, and SCOPED_TRACE names the item.
        auto* action = windows.Form1().findChild<QAction*>(c.item);
        ASSERT_NE(action, nullptr);
        action->trigger();
        EXPECT_TRUE(c.window->isVisible());
        EXPECT_EQ(c.window->windowTitle(), c.title);
        // Hidden again so the check after the loop can only pass if Button2 itself shows the data
        // window.
        c.window->hide();
    }
    windows.Form1().findChild<QPushButton*>("Button2")->click();
    EXPECT_TRUE(static_cast<QWidget*>(&windows.Form4())->isVisible());
}

// From the device to the picture: the main window's receive path feeds the plot window.
TEST_F(WindowSetTest, ReceivedNumbersReachThePlotWindow) {
    app::WindowSet windows(Options());
    app::TForm1& main = windows.Form1();
    // Index 0 of each group makes the receive path take text split at newlines, which is the form
    // of the lines written below.
    main.findChild<app::RadioGroup*>("RadioGroup2")->SetItemIndex(0); // TXT
    main.findChild<app::RadioGroup*>("RadioGroup3")->SetItemIndex(0); // newline
    main.findChild<QComboBox*>("CmbPortName")->setEditText(m_pty.slavePath());
    main.findChild<QAction*>("NPlot")->trigger();
    // The same button toggles the port: this click connects, and the matching click at the end
    // disconnects.
    main.BitBtn1Click();
    ASSERT_TRUE(main.Connected());
    const plot::CurveStore& store = windows.Plot().Store();
    // One line with two numbers adds one point to each of two curves, so the count goes to 2; the
    // second line uses a semicolon and takes it to 4.
    m_pty.deviceWrite("1.5,-2\n");
    ASSERT_TRUE(WaitUntil([&] { return store.PointCount() == 2; })) << store.PointCount();
    m_pty.deviceWrite("7;8\n");
    ASSERT_TRUE(WaitUntil([&] { return store.PointCount() == 4; })) << store.PointCount();
    // The curve index follows a number's position in its line, and the point index follows the
    // order of the lines.
    EXPECT_EQ(store.Curve(0).At(0).y(), 1.5);
    EXPECT_EQ(store.Curve(1).At(0).y(), -2);
    EXPECT_EQ(store.Curve(0).At(1).y(), 7);
    EXPECT_EQ(store.Curve(1).At(1).y(), 8);
    main.BitBtn1Click();
}

TEST_F(WindowSetTest, StartUpRestoresTheCommandTableAndTheEncodings) {
    // Settings are written before the WindowSet is built, so every value checked below can only
    // come from what construction reads back.
    core::ProfileStore store(SettingsPath());
    store.WriteString("Cmdt", "ADASDAFER3", "01 02");
    store.WriteString("Cmdt", "ADASDAFER19", "500");
    store.WriteBool("Cmdt", "ADASDHFER19", true);
    store.WriteInteger("Setting", "ADAAREFRDFSAG", 1);
    app::WindowSet windows(Options());
    auto* timer = windows.Form9().findChild<QTimer*>("Timer3");
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive()); // although the command window was never shown
    EXPECT_EQ(timer->interval(), 500);
    // The one stored encoding value shows both as the main window's receive encoding and as the
    // encoding window's combo box text.
    EXPECT_EQ(windows.Form1().RXEncoding(), 1);
    EXPECT_EQ(windows.Form7().findChild<QComboBox*>("ComboBox2")->currentText(), "UNICODE");
}

TEST_F(WindowSetTest, EditsInTheOtherWindowsSurviveTheProgramsEnd) {
    // Edited and never closed: the program ends without their close handlers.
    app::WindowSet windows(Options());
    // Edits go straight into the widgets and no other window is closed, so only the main window's
    // close can store them.
    commands::TForm9& commandWindow = windows.Form9();
    commandWindow.findChild<QLineEdit*>("Edit3")->setText("01 02 03");
    commandWindow.findChild<QLineEdit*>("Edit19")->setText("250");
    commandWindow.findChild<QCheckBox*>("CheckBox19")->setChecked(true);
    datalog::TForm4& dataWindow = windows.Form4();
    dataWindow.findChild<QLineEdit*>("Edit1")->setText("20");
    dataWindow.findChild<QDateEdit*>("DateTimePicker1")->setDate(QDate(2021, 3, 2));
    dataWindow.findChild<QTimeEdit*>("DateTimePicker3")->setTime(QTime(8, 5, 9));
    dataWindow.findChild<QDateEdit*>("DateTimePicker4")->setDate(QDate(2021, 3, 4));
    dataWindow.findChild<QTimeEdit*>("DateTimePicker2")->setTime(QTime(17, 0, 1));
    // Taken before closing, to compare with what LoadCmdtTable reads back from the file
    // afterwards.
    const commands::CmdtTable table = commandWindow.CurrentTable();

    // The main window asks before it closes; answering No makes close() return false.
    m_messages.answerNext(MessageAnswer::No);
    EXPECT_FALSE(windows.Form1().close());
    EXPECT_FALSE(QFile::exists(SettingsPath())); // No writes nothing, theirs included
    m_messages.answerNext(MessageAnswer::Yes);
    EXPECT_TRUE(windows.Form1().close());
    EXPECT_EQ(m_messages.count(), 2); // only the main window asked

    const core::ProfileStore store(SettingsPath());
    const commands::CmdtTable stored = commands::LoadCmdtTable(store);
    // Row 2 carries Edit3, Edit19 and CheckBox19; its last two fields hold what that row had
    // without any edit.
    EXPECT_EQ(stored.rows[2], (commands::CmdtRow{"01 02 03", "250", true, false, "CRC-16 (Modbus)"}));
    EXPECT_EQ(stored, table);
    // The count text and both date-time ends of the query range come back from the file exactly as
    // set in the pickers.
    const datalog::QueryRange storedRange = datalog::ReadQueryRange(store);
    EXPECT_EQ(storedRange.countText, "20");
    EXPECT_EQ(storedRange.startDate, QDate(2021, 3, 2));
    EXPECT_EQ(storedRange.startTime, QTime(8, 5, 9));
    EXPECT_EQ(storedRange.endDate, QDate(2021, 3, 4));
    EXPECT_EQ(storedRange.endTime, QTime(17, 0, 1));
}

} // namespace
} // namespace apptest
