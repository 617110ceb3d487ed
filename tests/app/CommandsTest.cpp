// The main window's menus, buttons, checksum commands, data files, tool launchers and the
// About window.
#include "app/About.h"
#include "app/Controls.h"
#include "app/WindowSet.h"
#include "core/DocumentsFolder.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestFiles.h"
#include "ui/Launcher.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace apptest {
namespace {

// A ui::Launcher that records every request instead of starting anything, and gives every call the
// same answer. Tests can then check what would have been launched, and the messages shown on
// failure.
class RecordingLauncher : public ui::Launcher {
public:
    explicit RecordingLauncher(bool succeeds) : m_succeeds(succeeds) {}
    bool StartFirstAvailable(const QStringList& programs) override {
        // The whole candidate list is stored per call, so a test can check which programs were
        // offered for one tool.
        started.append(programs);
        return m_succeeds;
    }
    bool OpenFolder(const QString& path) override {
        folders.append(path);
        return m_succeeds;
    }
    bool OpenUrl(const QUrl& url) override {
        urls.append(url);
        return m_succeeds;
    }
    QList<QStringList> started;
    QStringList folders;
    QList<QUrl> urls;

private:
    bool m_succeeds;
};

class CommandsTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // Each test gets a Documents folder inside m_dir, so every save lands in the test's own
        // directory.
        m_documents = m_dir.filePath("Documents");
        QDir().mkpath(m_documents);
        core::SetDocumentsFolderForTesting(m_documents);
    }
    void TearDown() override {
        // Both seams are emptied so that later tests use the real folder and launcher.
        core::SetDocumentsFolderForTesting(QString());
        ui::SetLauncherForTesting(nullptr);
        MainWindowTest::TearDown();
    }
    RecordingLauncher& InstallLauncher(bool succeeds) {
        auto launcher = std::make_unique<RecordingLauncher>(succeeds);
        // The reference is taken before the unique_ptr is moved away, since launcher is empty
        // afterwards.
        RecordingLauncher& recording = *launcher;
        ui::SetLauncherForTesting(std::move(launcher));
        return recording;
    }
    void Trigger(const char* actionName) {
        auto* action = Find<QAction>(actionName);
        // ASSERT in a void helper ends only this helper, not the calling test.
        ASSERT_NE(action, nullptr);
        action->trigger();
    }
    QStringList MenuTexts(const QString& title) {
        for (QAction* menuAction : Window().menuBar()->actions()) {
            if (menuAction->text() == title && menuAction->menu() != nullptr) {
                QStringList texts;
                for (QAction* item : menuAction->menu()->actions())
                    texts.append(item->isSeparator() ? QStringLiteral("-") : item->text());
                return texts;
            }
        }
        return {};
    }

    QString m_documents;
};

// ---- Checksums -------------------------------------------------------------------------------

TEST_F(CommandsTest, ChecksumButtonsAppendToTheSendPane) {
    struct Case {
        const char* name;
        int sendMode;
        QString pane;
        QString variant;
        const char* button;
        QString result;
    };
    // Rows with sendMode 1 hold hex panes and get hex checksum bytes appended. The "text" row uses
    // mode 0, and its checksum is still appended in hex. "canonical first" shows the pane
    // rewritten as two-digit bytes before the checksum. A blank pane stays as it was.
    const Case cases[] = {
        {"modbus", 1, "01 03 00 00 00 01", "CRC-16 (Modbus)", "Button7", "01 03 00 00 00 01 0A 84"},
        {"kermit", 1, "31 32 33 34 35 36 37 38 39", "CRC-CCITT (Kermit)", "Button7",
         "31 32 33 34 35 36 37 38 39 89 21"},
        {"crc32", 1, "31 32 33 34 35 36 37 38 39", "CRC-16 (Modbus)", "Button8",
         "31 32 33 34 35 36 37 38 39 CB F4 39 26"},
        {"canonical first", 1, "1 2,3", "CRC-16 (Modbus)", "Button7", "01 02 03 61 61"},
        {"text", 0, "123456789", "CRC-16", "Button7", "123456789 BB 3D"},
        {"blank pane", 1, "   ", "CRC-16 (Modbus)", "Button7", "   "},
    };
    // One window serves every row, and each row sets its own mode, pane and variant.
    Window();
    for (const Case& c : cases) {
        SetItemIndex("RadioGroup1", c.sendMode);
        SetSendPane(c.pane);
        Find<QComboBox>("ComboBox1")->setEditText(c.variant);
        Click(c.button);
        EXPECT_EQ(SendPane(), c.result) << c.name;
    }
    // No row, the blank one included, raises a message.
    EXPECT_EQ(m_messages.count(), 0);
    // Twice appends twice, each over the text before it.
    SetItemIndex("RadioGroup1", 1);
    SetSendPane("01 03 00 00 00 01");
    Find<QComboBox>("ComboBox1")->setEditText("CRC-16 (Modbus)");
    Click("Button7");
    Click("Button7");
    // The second checksum covers the first result, its appended bytes included, so the two
    // appended pairs differ.
    EXPECT_EQ(SendPane(), "01 03 00 00 00 01 0A 84 C4 E5");
}

TEST_F(CommandsTest, ChecksumMessages) {
    Window();
    SetSendPane("01 02");
    Find<QComboBox>("ComboBox1")->setEditText("CRC-17");
    Click("Button7");
    // An unknown variant leaves the pane untouched, and the input-error message names the variant.
    EXPECT_EQ(SendPane(), "01 02");
    EXPECT_TRUE(m_messages.lastText().contains("CRC-17"));
    EXPECT_EQ(m_messages.lastCaption(), "输入错误");

    SetSendPane("0a");
    Click("Button7");
    EXPECT_EQ(m_messages.lastText(), "十六进制输入格式有误！");
    EXPECT_EQ(m_messages.lastCaption(), "输入错误");
    Click("Button8");
    EXPECT_EQ(m_messages.lastCaption(), "信息提示");
    SetSendPane(" ");
    Click("Button8");
    EXPECT_EQ(m_messages.lastText(), "发送内容不能为空！");
    // The two captions differ only by the trailing fullwidth colon, so the exact strings are
    // compared.
    EXPECT_EQ(m_messages.lastCaption(), "信息提示：");
    EXPECT_EQ(SendPane(), " ");

    // A no-break space is no blank, as in a command row.
    for (const char* button : {"Button7", "Button8"}) {
        SetSendPane("01\u00A003");
        // Cleared so that lastText can only come from this button's click.
        m_messages.clear();
        Click(button);
        EXPECT_EQ(m_messages.lastText(), "十六进制输入格式有误！") << button;
        // The refused pane stays exactly as typed, the no-break space included.
        EXPECT_EQ(SendPane(), "01\u00A003") << button;
    }
}

TEST_F(CommandsTest, VariantBoxListsTheElevenNames) {
    auto* box = Find<QComboBox>("ComboBox1");
    // Eleven entries: the first and last texts are pinned, and the current text must start on the
    // Modbus variant.
    ASSERT_EQ(box->count(), 11);
    EXPECT_EQ(box->itemText(0), "CRC16定义");
    EXPECT_EQ(box->itemText(10), "CRC-DB35/987");
    EXPECT_EQ(box->currentText(), "CRC-16 (Modbus)");
}

// ---- Data files -----------------------------------------------------------------------------

TEST_F(CommandsTest, SavingWritesThePaneWithCrLfInTheStampedFile) {
    // The port is started so that Button5 really sends, and each sent entry reaches the monitor.
    StartPort();
    SetItemIndex("RadioGroup1", 0);
    SetSendPane("中文");
    Click("Button5");
    m_pty.deviceRead(6);
    SetItemIndex("RadioGroup1", 1);
    SetSendPane("01");
    Click("Button5");
    // The save behind N19 holds the whole monitor, sent lines included, one CRLF-ended line per
    // entry, under a name stamped to the millisecond.
    Trigger("N19");
    const QString file = m_documents + "/Vornic/RX/RX20210302003005123.txt";
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_EQ(testsupport::ReadFileBytes(file),
              QByteArray("TX: \xE4\xB8\xAD\xE6\x96\x87  2021-03-02 00:30:05:123\r\n"
                         "TX: 01  2021-03-02 00:30:05:123\r\n"));

    // The same millisecond gives the same name: the second save replaces the first.
    Trigger("N4");
    Trigger("N19");
    // After N4 the save holds only "\r\n", so an empty monitor still writes one line end.
    EXPECT_EQ(testsupport::ReadFileBytes(file), QByteArray("\r\n"));
    // Only one file remains, so the second save replaced the first instead of adding a file.
    EXPECT_EQ(QDir(m_documents + "/Vornic/RX").entryList(QDir::Files).size(), 1);

    Trigger("N21");
    EXPECT_EQ(testsupport::ReadFileBytes(m_documents + "/Vornic/TX/TX20210302003005123.txt"),
              QByteArray("\r\n"));
    EXPECT_EQ(m_messages.count(), 0);
}

TEST_F(CommandsTest, ASavedPaneSaysHowManyEntriesItsBoundsDropped) {
    // The first limit is two entries, so the third append drops the oldest, and the saved file
    // reports one dropped entry.
    m_monitorLimits = {2, 1000};
    for (const char* entry : {"TX: 01  ", "RX: 02  ", "TX: 03  "})
        Window().Monitor().AppendEntry(entry, app::kTxEntryColour);
    Trigger("N21");
    EXPECT_EQ(testsupport::ReadFileBytes(m_documents + "/Vornic/TX/TX20210302003005123.txt"),
              QByteArray("（已省略较早的 1 条记录）\r\nRX: 02  \r\nTX: 03  \r\n"));
    Trigger("N4");
    // After N4 the count of dropped entries is gone as well, and the save is just a line end.
    Trigger("N19");
    EXPECT_EQ(testsupport::ReadFileBytes(m_documents + "/Vornic/RX/RX20210302003005123.txt"),
              QByteArray("\r\n"));
}

TEST_F(CommandsTest, AFailedSaveNamesTheFileAndLeavesNothing) {
    const QString folder = m_documents + "/Vornic/RX";
    QDir().mkpath(folder);
    // Read and execute but no write, so creating the file fails while the folder can still be
    // listed for the check below.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    Window();
    Trigger("N19");
    EXPECT_TRUE(m_messages.lastText().contains("RX20210302003005123.txt"));
    EXPECT_EQ(m_messages.shown().last().icon, ui::MessageIcon::Error);
    // Hidden entries are listed too, so no partial or temporary file escapes the check.
    EXPECT_TRUE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    // Write permission is given back so that the folder can be removed again.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(CommandsTest, OpenCommandsShowTheFoldersTheSavesWriteInto) {
    RecordingLauncher& launcher = InstallLauncher(true);
    Window();
    Trigger("N20");
    Trigger("N22");
    // N20 and N22 open the receive and send folders in that order. The send folder must exist
    // after the call, though nothing was saved there.
    EXPECT_EQ(launcher.folders, (QStringList{m_documents + "/Vornic/RX", m_documents + "/Vornic/TX"}));
    EXPECT_TRUE(QDir(m_documents + "/Vornic/TX").exists());
}

// ---- Tools, web pages, About ----------------------------------------------------------------

TEST_F(CommandsTest, ToolsStartTheDesktopProgramsOrSaySoWhenNoneExists) {
    RecordingLauncher& found = InstallLauncher(true);
    Window();
    Trigger("N14");
    Trigger("N15");
    ASSERT_EQ(found.started.size(), 2);
    // Each tool passes a list of candidates; the test only requires that the named program is
    // among them.
    EXPECT_TRUE(found.started[0].contains("gedit"));
    EXPECT_TRUE(found.started[1].contains("gnome-calculator"));
    EXPECT_EQ(m_messages.count(), 0);

    InstallLauncher(false);
    Trigger("N14");
    // A failing launcher turns each request into exactly one message naming the tool.
    EXPECT_EQ(m_messages.count(), 1);
    EXPECT_TRUE(m_messages.lastText().contains("记事本"));
    Trigger("N15");
    EXPECT_TRUE(m_messages.lastText().contains("计算器"));
}

// "官方网站" and "官方博客" open the addresses the build configured; one left empty takes its
// item away (and the separator below the two when both are gone).
TEST_F(CommandsTest, WebPageItemsOpenTheConfiguredAddressesOrAreHidden) {
    const QString site = QStringLiteral("https://serialterm.test/");
    const QString blog = QStringLiteral("file:///usr/share/serialterm/help/index.html#news");
    const struct {
        const char* name;
        QString site;
        QString blog;
    } cases[] = {{"both", site, blog}, {"site_only", site, {}}, {"none", {}, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The options are read when the window is created, so each row destroys it and creates it
        // again with the row's addresses.
        m_adjustOptions = [&c](app::MainWindowOptions& options) {
            options.webSiteUrl = c.site;
            options.blogUrl = c.blog;
        };
        DestroyWindow();
        RecordingLauncher& launcher = InstallLauncher(true);
        CreateWindow();
        EXPECT_EQ(Find<QAction>("N7")->isVisible(), !c.site.isEmpty());
        EXPECT_EQ(Find<QAction>("N8")->isVisible(), !c.blog.isEmpty());
        int visibleSeparators = 0;
        // Counts the visible separators in the menu that holds N3. The count is two when any web
        // item shows and one when both are hidden.
        for (QAction* menuAction : Window().menuBar()->actions())
            if (menuAction->menu() != nullptr && menuAction->menu()->actions().contains(Find<QAction>("N3")))
                for (QAction* item : menuAction->menu()->actions())
                    visibleSeparators += item->isSeparator() && item->isVisible();
        EXPECT_EQ(visibleSeparators, c.site.isEmpty() && c.blog.isEmpty() ? 1 : 2);
        Trigger("N7");
        Trigger("N8");
        // Both items are triggered in every row. The launcher must have received only the
        // non-empty addresses, site before blog.
        QList<QUrl> expected;
        for (const QString& address : {c.site, c.blog})
            if (!address.isEmpty())
                expected.append(QUrl(address));
        EXPECT_EQ(launcher.urls, expected);
    }
}

TEST_F(CommandsTest, ClearCountersThenAFrameShowsOne) {
    StartPort();
    for (int i = 0; i < 5; ++i) {
        SetSendPane("01");
        Click("Button5");
        m_pty.deviceWrite(QByteArray::fromHex("02"));
        const qint64 frames = i + 1;
        // Waiting for RXCounter to reach i + 1 keeps the rounds apart, so each reply is counted as
        // a frame of its own.
        ASSERT_TRUE(WaitUntil([&] { return Window().RXCounter() == frames; }));
        Pump(30);
    }
    ASSERT_TRUE(WaitUntil([&] { return Window().StatusPanelText(2) == "5"; }));
    EXPECT_EQ(Window().StatusPanelText(4), "5");
    // Button1 zeroes both counters. A single received frame afterwards moves only panel 2, so
    // panel 2 follows received frames and panel 4 sent ones.
    Click("Button1");
    EXPECT_EQ(Window().StatusPanelText(2), "0");
    EXPECT_EQ(Window().StatusPanelText(4), "0");
    m_pty.deviceWrite(QByteArray::fromHex("03"));
    ASSERT_TRUE(WaitUntil([&] { return Window().StatusPanelText(2) == "1"; }));
    EXPECT_EQ(Window().StatusPanelText(4), "0");
}

TEST_F(CommandsTest, ShortcutsClearThePanes) {
    StartPort();
    SetSendPane("01");
    Click("Button5");
    Window().show();
    Window().activateWindow();
    // Key shortcuts reach only the active window, so the test waits for activation before pressing
    // keys.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    EXPECT_FALSE(MonitorText().isEmpty());
    // Ctrl+S empties the send pane and Ctrl+R empties the monitor; neither saves anything.
    QTest::keyClick(&Window(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(SendPane(), "");
    QTest::keyClick(&Window(), Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(MonitorText(), "");
    Click("BitBtn1");
}

TEST_F(CommandsTest, AttachedWindowsGetTheirMenuItemsInPlace) {
    QWidget dataWindow;
    QWidget lengthWindow;
    QWidget cosine;
    QWidget sine;
    Window().AttachWindow(app::SecondaryWindow::LengthConverter, lengthWindow);
    Window().AttachWindow(app::SecondaryWindow::CosineGenerator, cosine);
    Window().AttachWindow(app::SecondaryWindow::SineGenerator, sine);
    // Each attached window's item appears at a fixed place: the cosine window was attached before
    // the sine window, yet the sine item comes first.
    EXPECT_EQ(MenuTexts("工具(&T)"),
              (QStringList{"记事本", "计算器", "长度单位换算", "保存当前接收的数据", "打开已保存的接收区数据",
                           "保存当前发送的数据", "打开已保存的发送区数据", "-", "发送文件…"}));
    EXPECT_EQ(MenuTexts("波形发生器(&W)"), (QStringList{"正弦波发生器", "余弦波发生器"}));
    EXPECT_EQ(MenuTexts("帮助(&H)"), (QStringList{"帮助", "-", "官方网站", "官方博客", "-", "关于"}));

    auto* button = Find<QPushButton>("Button2");
    // Button2 stays disabled until the data window is attached.
    EXPECT_FALSE(button->isEnabled());
    Window().AttachWindow(app::SecondaryWindow::DataManagement, dataWindow);
    EXPECT_EQ(Find<QAction>("N13")->shortcut(), QKeySequence("Ctrl+D"));
    StartPort(); // shown while the port runs as well
    button->click();
    EXPECT_TRUE(dataWindow.isVisible());
    dataWindow.hide();
    // N13, bound to Ctrl+D, shows the same window as Button2.
    Trigger("N13");
    EXPECT_TRUE(dataWindow.isVisible());
    Click("BitBtn1");
}

TEST_F(CommandsTest, WindowSetShowsTheAboutWindow) {
    app::MainWindowOptions options;
    options.sysfsRoot = m_dir.filePath("sysfs");
    options.logFileName = LogPath();
    // An empty quit hook replaces the real way out, which the last test uses.
    options.quitApplication = [] {};
    app::WindowSet windows(options);
    app::TForm5& about = windows.Form5();
    EXPECT_EQ(about.windowTitle(), "关于");
    // The About window's size is fixed at 464×179, with a minimise button but no maximise button.
    EXPECT_EQ(about.size(), QSize(464, 179));
    EXPECT_FALSE(about.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(about.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(about.isVisible());
    auto* updates = about.findChild<QLabel*>("UpdateNote");
    ASSERT_NE(updates, nullptr);
    EXPECT_TRUE(updates->text().contains("Linux"));
    // Both the N3 item and ShowAboutWindow show the window. close only hides it, so it can be
    // shown again.
    windows.Form1().findChild<QAction*>("N3")->trigger();
    EXPECT_TRUE(about.isVisible());
    about.close();
    EXPECT_FALSE(about.isVisible());
    windows.Form1().ShowAboutWindow();
    EXPECT_TRUE(about.isVisible());
}

// A window whose close handler would ask its own question.
class QuestioningWindow : public QWidget {
public:
    int closeEvents = 0;

protected:
    void closeEvent(QCloseEvent* event) override {
        ++closeEvents;
        // Counts close attempts and refuses each one, so any attempt to close this window on the
        // way out shows in closeEvents.
        event->ignore();
    }
};

TEST_F(CommandsTest, YesEndsTheEventLoopWithoutClosingTheOtherWindows) {
    app::MainWindowOptions options; // the real way out: no quit hook
    options.sysfsRoot = m_dir.filePath("sysfs");
    options.logFileName = LogPath();
    app::WindowSet windows(options);
    QuestioningWindow other;
    other.show();
    windows.Form1().show();
    // The close runs inside the event loop so that the question can be asked there. The failsafe
    // exits with 1 after five seconds, so a result of 0 means the loop ended through the close.
    QTimer::singleShot(0, &windows.Form1(), [&] { windows.Form1().close(); });
    QTimer failsafe;
    failsafe.setSingleShot(true);
    QObject::connect(&failsafe, &QTimer::timeout, &other, [] { QCoreApplication::exit(1); });
    failsafe.start(5000);
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_EQ(other.closeEvents, 0);
    EXPECT_TRUE(other.isVisible());
    EXPECT_EQ(m_messages.lastText(), "您将要关闭此窗口，是否继续？");
    // Ending the program this way also writes the settings file.
    EXPECT_TRUE(QFile::exists(SettingsPath()));
}

} // namespace
} // namespace apptest
