// The main window's send path as the device sees it: line endings, the send encodings whatever
// the locale, refused characters, and sending a file with its progress window.
#include "app/FileSendDialog.h"
#include "app/FileSendRules.h"
#include "app/LineEndings.h"
#include "app/SendFileChooser.h"
#include "app/SendLogic.h"
#include "commands/CommandWindow.h"
#include "core/ProfileStore.h"
#include "core/SettingsKeys.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestFiles.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>

#include <atomic>
#include <mutex>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace apptest {
namespace {

using namespace std::chrono_literals;

class SendingTest : public MainWindowTest {
protected:
    // The combo's index order matches the LineEnding values, so the cast selects the wanted
    // ending.
    void SelectLineEnding(app::LineEnding ending) {
        Find<QComboBox>("ComboBoxLineEnding")->setCurrentIndex(static_cast<int>(ending));
    }
};

TEST_F(SendingTest, LineBreaksGoOutAsTheChosenEndingFromThePaneAndTheCommandRows) {
    StartPort();
    SetItemIndex("RadioGroup1", 0);
    commands::TForm9 commandWindow(Window());
    auto* row = commandWindow.findChild<QLineEdit*>(QStringLiteral("Edit1"));
    ASSERT_NE(row, nullptr);
    // RadioButton1 makes the command rows send as text.
    commandWindow.findChild<QRadioButton*>(QStringLiteral("RadioButton1"))->setChecked(true); // TXT
    EXPECT_EQ(Find<QComboBox>("ComboBoxLineEnding")->currentIndex(), 0) << "CR LF by default";
    // Each case sends "AT\nOK" from the pane and "AT\r\nOK" from row 1. Both must go out with the
    // break replaced by the chosen ending, so a CR LF in the input counts as one break, not two.
    const struct {
        app::LineEnding ending;
        QByteArray sent;
    } cases[] = {{app::LineEnding::CrLf, "AT\r\nOK"},
                 {app::LineEnding::Lf, "AT\nOK"},
                 {app::LineEnding::Cr, "AT\rOK"},
                 {app::LineEnding::None, "ATOK"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sent.toStdString());
        SelectLineEnding(c.ending);
        SetSendPane("AT\nOK");
        Click("Button5");
        EXPECT_EQ(m_pty.deviceRead(c.sent.size()), c.sent);
        row->setText(QStringLiteral("AT\r\nOK")); // a row pasted from elsewhere
        commandWindow.SendRow(1);
        EXPECT_EQ(m_pty.deviceRead(c.sent.size()), c.sent);
    }
    // Nothing beyond the expected bytes arrives after the eight sends.
    EXPECT_TRUE(m_pty.deviceReadUntilQuiet(100ms).isEmpty());
    // The monitor shows the pane's text as typed, not as it went out.
    EXPECT_TRUE(MonitorText().startsWith("TX: AT\nOK  " + kFixedStamp + "\n")) << "echoed as typed";
    // Four cases, each sending twice, give a TXCounter of 8.
    EXPECT_EQ(Window().TXCounter(), 8);
}

TEST_F(SendingTest, TheLineEndingIsSavedWithTheOtherSettings) {
    EXPECT_EQ(Find<QComboBox>("ComboBoxLineEnding")->currentText(), "CR LF (\\r\\n)");
    SelectLineEnding(app::LineEnding::Lf);
    bool canClose = false;
    // FormCloseQuery saves the settings as closing would, without destroying the window.
    Window().FormCloseQuery(canClose);
    ASSERT_TRUE(canClose);
    // Lf is saved as 1, its index in the combo.
    EXPECT_EQ(core::ProfileStore(SettingsPath()).ReadInteger(core::kSettingSection, core::kLineEndingKey, -1),
              1);
    // After DestroyWindow, the next Find builds a fresh window that must read the saved index
    // back.
    DestroyWindow();
    EXPECT_EQ(Find<QComboBox>("ComboBoxLineEnding")->currentIndex(), 1);
    auto* list = Find<QComboBox>("ComboBoxLineEnding");
    // The list also needs an accessible name and a label with it as buddy, so assistive tools and
    // the label's mnemonic reach it.
    EXPECT_EQ(list->accessibleName(), "换行符");
    const auto labels = Window().findChildren<QLabel*>();
    EXPECT_TRUE(
        std::any_of(labels.begin(), labels.end(), [&](QLabel* label) { return label->buddy() == list; }));
}

// ctest runs this test under LC_ALL=C too (tests/app/CMakeLists.txt): "ASCII" is GBK in both.
TEST_F(SendingTest, SendEncodingsWhateverTheLocale) {
    StartPort();
    SetItemIndex("RadioGroup1", 0);
    SetItemIndex("RadioGroup2", 0);
    // Each encoding gets its own expected bytes for the same text, compared whatever the process
    // locale. The fourth case is built with an explicit length of 6 because it holds a zero byte,
    // where a plain literal would stop.
    const struct {
        int encoding;
        QByteArray sent;
    } cases[] = {{0, "\xD6\xD0\xCE\xC4"
                     "A"},
                 {2, "\xE4\xB8\xAD\xE6\x96\x87"
                     "A"},
                 {4, QByteArray("\x4E\x2D\x65\x87\x00\x41", 6)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.encoding);
        Window().SetTXEncoding(c.encoding);
        SetSendPane("中文A");
        Click("Button5");
        // Comparing the hex forms makes a mismatch print readable bytes.
        EXPECT_EQ(m_pty.deviceRead(c.sent.size()).toHex(' '), c.sent.toHex(' '));
    }
    Find<QCheckBox>("CheckBox2")->setChecked(false);
    Window().Monitor().ClearPane();
    // Received bytes go through the RX encoding. The stamp is off, so the entry ends in two
    // spaces.
    m_pty.deviceWrite("\xB4\xAE\xBF\xDA OK"); // "串口 OK" from a GBK device
    ASSERT_TRUE(WaitUntil([&] { return Window().RXCounter() == 1; }));
    EXPECT_EQ(MonitorText(), "RX: 串口 OK  ");
    // No message means none of the encodings refused anything.
    EXPECT_EQ(m_messages.count(), 0);
}

TEST_F(SendingTest, ACharacterTheEncodingCannotCarryIsRefusedByName) {
    StartPort();
    SetItemIndex("RadioGroup1", 0);
    // The default send encoding cannot carry the emoji, so the whole send is refused.
    SetSendPane("ok 😀");
    Click("Button5");
    ASSERT_TRUE(WaitUntil([&] { return m_messages.count() == 1; }));
    // The message names the character by code point and glyph and names the encoding.
    EXPECT_EQ(m_messages.lastText(), "发送内容中的字符 U+1F600 “😀” 无法用 ASCII 编码，指令未发出！");
    EXPECT_EQ(m_messages.lastCaption(), app::kInputErrorCaption);
    EXPECT_EQ(m_messages.shown().last().icon, ui::MessageIcon::Warning);
    EXPECT_EQ(Window().RefusedSendCount(), 1u);

    // Automatic sending stops at the refused tick and asks once.
    Find<QLineEdit>("LabeledEdit1")->setText("20");
    Find<QCheckBox>("CheckBox1")->setChecked(true);
    Pump(300);
    EXPECT_FALSE(Find<QCheckBox>("CheckBox1")->isChecked());
    EXPECT_EQ(m_messages.count(), 2);

    // Latin-1 can carry é but not €, so the refusal names U+20AC.
    Window().SetTXEncoding(3); // Latin-1
    SetSendPane("é€");
    Click("Button5");
    ASSERT_TRUE(WaitUntil([&] { return m_messages.count() == 3; }));
    EXPECT_EQ(m_messages.lastText(), "发送内容中的字符 U+20AC “€” 无法用 Latin-1 编码，指令未发出！");

    // A refused send writes nothing, shows no entry and adds nothing to the count.
    EXPECT_TRUE(m_pty.deviceReadUntilQuiet(100ms).isEmpty()) << "nothing, not even a \"?\"";
    EXPECT_EQ(MonitorText(), "");
    EXPECT_EQ(Window().TXCounter(), 0);
}

// ---- Sending a file -------------------------------------------------------------------------

// The device end of the line, read on a thread of its own while the test runs the event loop;
// while paused it reads nothing and the line backs up.
class DeviceReader {
public:
    // m_thread is declared last, so it starts only after m_fd, both flags, the mutex and m_bytes
    // are built. Declaring it earlier would start run() on members not yet constructed.
    explicit DeviceReader(int masterFd) : m_fd(masterFd), m_thread([this] { run(); }) {}
    // Setting m_stop makes run() leave its loop within one poll timeout or sleep, so join returns.
    ~DeviceReader() {
        m_stop = true;
        m_thread.join();
    }
    // While paused the reader takes nothing from the line, so the pseudo-terminal fills up and the
    // sender's writes back up.
    void setReading(bool reading) { m_reading = reading; }
    // Returns a copy under the lock, because run() appends on the other thread.
    QByteArray bytes() const {
        std::lock_guard lock(m_mutex);
        return m_bytes;
    }
    qsizetype size() const { return bytes().size(); }

private:
    void run() {
        std::vector<char> buffer(65536);
        while (!m_stop) {
            // While paused it sleeps 5 ms between checks instead of spinning.
            if (!m_reading) {
                std::this_thread::sleep_for(5ms);
                continue;
            }
            // A 20 ms poll timeout lets the loop notice m_stop and m_reading even when no data
            // arrives.
            pollfd pfd{m_fd, POLLIN, 0};
            if (::poll(&pfd, 1, 20) <= 0)
                continue;
            // Reads at most 64 KiB per call. Errors and zero-byte reads are ignored and the loop
            // polls again.
            const ssize_t n = ::read(m_fd, buffer.data(), buffer.size());
            if (n > 0) {
                std::lock_guard lock(m_mutex);
                m_bytes.append(buffer.data(), n);
            }
        }
    }

    int m_fd;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_reading{true};
    // Mutable so that the const bytes() can lock it.
    mutable std::mutex m_mutex;
    QByteArray m_bytes;
    std::thread m_thread;
};

class SendFileTest : public SendingTest {
protected:
    void SetUp() override {
        SendingTest::SetUp();
        // The chooser hook records the folder each dialog would open in and returns m_chosen. An
        // empty m_chosen acts as a cancelled dialog.
        app::SetSendFileChooserForTesting([this](QWidget*, const QString& folder) {
            m_chooserFolders.append(folder);
            return m_chosen;
        });
    }
    void TearDown() override {
        // The hook is cleared so that no later test meets a chooser that captures this fixture.
        app::SetSendFileChooserForTesting({});
        SendingTest::TearDown();
    }
    QByteArray WriteFile(const QString& name, qsizetype size) {
        QByteArray bytes(size, Qt::Uninitialized);
        // Seeding with the size gives the same content for a given size in every run. Setting
        // m_chosen makes the next Choose pick this file.
        QRandomGenerator generator(size);
        for (char& byte : bytes)
            byte = static_cast<char>(generator.generate());
        m_chosen = m_dir.filePath(name);
        testsupport::WriteFileBytes(m_chosen, bytes);
        return bytes;
    }
    void Choose() { Find<QAction>("NSendFile")->trigger(); }
    app::FileSendDialog* Dialog() { return Window().FileSendWindow(); }
    // A send has ended once the dialog is gone and the send action is enabled again.
    bool SendEnded() { return Dialog() == nullptr && Find<QAction>("NSendFile")->isEnabled(); }

    QString m_chosen;
    QStringList m_chooserFolders;
};

TEST_F(SendFileTest, TheFileGoesOutUnchangedWithProgressAndCountsAsOneCommand) {
    StartPort();
    DeviceReader device(m_pty.masterFd());
    // The reader is paused from the start, so bytes stay queued and progress can be seen mid-send.
    device.setReading(false); // let the line back up, so there is progress to see
    // 3 MiB plus 5 bytes is 3145733, the size the entry and the system message show.
    const QByteArray file = WriteFile("firmware.bin", 3 * 1024 * 1024 + 5);
    Choose();
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_TRUE(Dialog()->isVisible());
    EXPECT_FALSE(Find<QAction>("NSendFile")->isEnabled());
    QList<qint64> progress;
    // Each progressed signal records Written(). The dialog is the context object, so the
    // connection ends with it.
    QObject::connect(&Dialog()->Sender(), &app::FileSender::progressed, Dialog(),
                     [&] { progress.append(Window().FileSendWindow()->Sender().Written()); });
    Pump(200);
    // The line backed up: what waits in the port is not counted as sent, and no more waits than
    // the window (the file is read as it goes, not whole).
    const app::FileSender& sender = Dialog()->Sender();
    EXPECT_GT(sender.Written(), 0);
    // Queued exceeds Written while bytes wait in the port. The gap is bounded by
    // kMaxFileSendWindow.
    EXPECT_GT(sender.Queued(), sender.Written());
    EXPECT_LE(sender.Queued() - sender.Written(), app::kMaxFileSendWindow);

    device.setReading(true);
    ASSERT_TRUE(WaitUntil([&] { return SendEnded(); }, 60000));
    ASSERT_TRUE(WaitUntil([&] { return device.size() >= file.size(); }));
    // Byte-for-byte equality once the reader resumes. EXPECT_TRUE keeps a failure from printing
    // megabytes.
    EXPECT_TRUE(device.bytes() == file);
    // Progress never goes back, includes at least one partial value and ends at the file size.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_TRUE(
        std::any_of(progress.begin(), progress.end(), [&](qint64 n) { return n > 0 && n < file.size(); }));
    EXPECT_EQ(progress.last(), file.size());
    EXPECT_EQ(MonitorText(), "TX: [文件] firmware.bin（3145733 字节）  " + kFixedStamp);
    EXPECT_EQ(Window().TXCounter(), 1);
    EXPECT_TRUE(Window().SystemInfoText().contains("文件发送完成：firmware.bin，3145733 字节。"));
    // The first chooser opens in the home folder.
    EXPECT_EQ(m_chooserFolders, QStringList{QDir::homePath()});
    EXPECT_EQ(m_messages.count(), 0);
}

TEST_F(SendFileTest, CancelStopsTheSendAndOnlyWhatWasQueuedGoesOut) {
    // A fixed steady clock lets the test advance time by exactly 10 s, so the rate in the progress
    // text is known.
    auto now = std::chrono::steady_clock::now();
    m_fileSendClock = [&now] { return now; };
    StartPort();
    DeviceReader device(m_pty.masterFd());
    device.setReading(false);
    const QByteArray file = WriteFile("big.bin", 8 * 1024 * 1024);
    Choose();
    ASSERT_NE(Dialog(), nullptr);
    Pump(200); // the line backs up
    now += 10s;
    Pump(50);
    const app::FileSender& sender = Dialog()->Sender();
    ASSERT_GT(sender.Written(), 0);
    // The text must equal FileSendProgressText for the bytes written, the file size and 10 s.
    EXPECT_EQ(Dialog()->ProgressText(), app::FileSendProgressText(sender.Written(), file.size(), 10s));
    EXPECT_TRUE(Dialog()->ProgressText().contains(" KB/s")) << Dialog()->ProgressText().toStdString();
    auto* bar = Dialog()->findChild<QProgressBar*>(QStringLiteral("ProgressBarFileSend"));
    // The bar counts in thousandths. For example, 4194304 written of 8388608 gives 500.
    EXPECT_EQ(bar->value(), sender.Written() * 1000 / file.size());

    // Queued is read before cancelling: bytes already handed to the port still reach the device,
    // and nothing after them does.
    const qint64 queued = sender.Queued();
    Dialog()->findChild<QPushButton*>(QStringLiteral("ButtonCancelFileSend"))->click();
    ASSERT_TRUE(WaitUntil([&] { return SendEnded(); }));
    device.setReading(true);
    ASSERT_TRUE(WaitUntil([&] { return device.size() >= queued; }));
    Pump(200);
    // After a further 200 ms the device holds exactly the queued bytes, which are the start of the
    // file.
    EXPECT_EQ(device.size(), queued);
    EXPECT_LT(queued, file.size());
    EXPECT_TRUE(device.bytes() == file.left(queued));
    // A cancelled send adds no TX entry and no count. Only the system info reports it, with the
    // queued byte count.
    EXPECT_EQ(MonitorText(), "");
    EXPECT_EQ(Window().TXCounter(), 0);
    EXPECT_TRUE(Window().SystemInfoText().contains(
        QStringLiteral("文件发送已取消：big.bin，已发送 %1 / 8388608 字节。").arg(queued)));
}

TEST_F(SendFileTest, StoppingThePortEndsTheSend) {
    StartPort();
    DeviceReader device(m_pty.masterFd());
    device.setReading(false);
    WriteFile("big.bin", 8 * 1024 * 1024);
    Choose();
    Pump(100);
    // Stopping the port while the line is backed up ends the send, and it is not counted.
    Click("BitBtn1");
    ASSERT_FALSE(Window().Connected());
    ASSERT_TRUE(WaitUntil([&] { return SendEnded(); }));
    EXPECT_TRUE(Window().SystemInfoText().contains("文件发送中断，串口已关闭：big.bin"));
    EXPECT_EQ(Window().TXCounter(), 0);
}

TEST_F(SendFileTest, RefusedWhileThePortIsClosedAndForWhatIsNoReadableFile) {
    WriteFile("a.bin", 10);
    Choose();
    // With the port closed the refusal comes before any chooser opens.
    EXPECT_EQ(m_messages.lastText(), app::kPortNotOpenMessage);
    EXPECT_TRUE(m_chooserFolders.isEmpty()) << "refused before a file is chosen";

    StartPort();
    m_messages.clear();
    // A missing file, a directory and /dev/zero each give the cannot-read message with their path,
    // and no send starts.
    for (const QString& name : {m_dir.filePath("missing.bin"), m_dir.path(), QStringLiteral("/dev/zero")}) {
        m_chosen = name;
        Choose();
        EXPECT_EQ(m_messages.lastText(), QStringLiteral("无法读取文件“%1”，文件未发送！").arg(name));
        EXPECT_TRUE(SendEnded());
    }
    // An empty choice is a cancelled dialog: it adds no message, so the count stays at three.
    m_chosen.clear(); // the dialog cancelled
    Choose();
    EXPECT_EQ(m_messages.count(), 3);

    // An empty file still counts as one command and shows zero bytes, while nothing reaches the
    // line.
    WriteFile("empty.bin", 0);
    Choose();
    ASSERT_TRUE(WaitUntil([&] { return SendEnded(); }));
    EXPECT_EQ(MonitorText(), "TX: [文件] empty.bin（0 字节）  " + kFixedStamp);
    EXPECT_EQ(Window().TXCounter(), 1);
    // The chooser opens in the folder of the last chosen path, here /dev from /dev/zero, even
    // though that choice was refused.
    EXPECT_EQ(m_chooserFolders.last(), "/dev") << "the dialog opens where the last file was chosen";
    EXPECT_TRUE(m_pty.deviceReadUntilQuiet(100ms).isEmpty());
}

} // namespace
} // namespace apptest
