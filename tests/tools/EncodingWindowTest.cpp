// The character encoding window: what it reads at creation, what OK and Cancel do.
#include "tools/EncodingWindow.h"

#include "core/ProfileStore.h"
#include "core/SettingsKeys.h"
#include "core/SettingsLocation.h"
#include "tests/support/IdleMainWindow.h"
#include "tests/support/MessageScript.h"
#include "tests/support/TestFiles.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tools {
namespace {

// Holds the two encoding fields the way the main window does; nothing else is used here.
class EncodingFields final : public testsupport::IdleMainWindow {
public:
    int TXEncoding() const override { return tx; }
    int RXEncoding() const override { return rx; }
    void SetTXEncoding(int encoding) override { tx = encoding; }
    void SetRXEncoding(int encoding) override { rx = encoding; }
    void ShowAboutWindow() override {}

    // Both fields start at -7, which no case stores or expects, so a test can see whether the
    // window set them.
    int tx = -7;
    int rx = -7;
};

class EncodingWindowTest : public ::testing::Test {
protected:
    // Each test gets a fresh temporary folder, and the settings path points into it, so the window
    // reads and writes only there.
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        m_path = m_folder.filePath(core::kSettingsFileName);
        core::SetSettingsFilePath(m_path);
    }

    // The window reads these keys when it is created, so Store must run before the window is
    // constructed.
    void Store(int tx, int rx) {
        core::ProfileStore store(m_path);
        store.WriteInteger(core::kSettingSection, core::kTxEncodingKey, tx);
        store.WriteInteger(core::kSettingSection, core::kRxEncodingKey, rx);
    }
    // A missing key reads as -1, which no case expects, so an unwritten key fails the check.
    int Stored(const QString& key) const {
        return core::ProfileStore(m_path).ReadInteger(core::kSettingSection, key, -1);
    }
    // Widgets are looked up by object name; findChild returns null when no child has that name.
    static QComboBox* List(TForm7& window, const char* name) {
        return window.findChild<QComboBox*>(QString::fromLatin1(name));
    }

    QTemporaryDir m_folder;
    QString m_path;
    // m_messages is constructed before any window in the test bodies, so every box the window
    // shows goes to the script.
    testsupport::MessageScript m_messages;
    EncodingFields m_main;
};

TEST_F(EncodingWindowTest, CreationReadsBothKeysIntoTheMainWindow) {
    struct Case {
        int tx, rx;
        const char* txText;
        const char* rxText;
    };
    // The lists show texts for codes 0 to 4. Other codes keep their number in the main window's
    // fields but show ASCII: {5, -1} leaves tx 5 and rx -1, with both lists on "ASCII".
    const Case cases[] = {{1, 0, "UNICODE", "ASCII"},
                          {0, 1, "ASCII", "UNICODE"},
                          {2, 4, "UTF-8", "UTF-16BE"},
                          {3, 2, "Latin-1", "UTF-8"},
                          {5, -1, "ASCII", "ASCII"}};
    for (const Case& c : cases) {
        // The trace value combines both codes; for example, tx 2 and rx 4 give 24.
        SCOPED_TRACE(c.tx * 10 + c.rx);
        Store(c.tx, c.rx);
        TForm7 window(m_main);
        EXPECT_EQ(m_main.tx, c.tx);
        EXPECT_EQ(m_main.rx, c.rx);
        EXPECT_EQ(List(window, "ComboBox1")->currentText(), QString::fromLatin1(c.txText));
        EXPECT_EQ(List(window, "ComboBox2")->currentText(), QString::fromLatin1(c.rxText));
    }

    // With no file at all, both fields become 0, and creating the window does not write the file.
    QFile::remove(m_path);
    TForm7 window(m_main);
    EXPECT_EQ(m_main.tx, 0);
    EXPECT_EQ(m_main.rx, 0);
    EXPECT_FALSE(QFile::exists(m_path)); // reading creates nothing
}

TEST_F(EncodingWindowTest, OkTakesTheTrimmedListTextsAndWritesBothKeys) {
    struct Case {
        const char* name;
        int storedTx, storedRx;
        const char* txText;
        const char* rxText;
        int tx, rx;
    };
    // Matches are exact and case-sensitive after trimming blanks and tabs. " Latin-1 " gives 3,
    // while "ascii", "GBK" or "" keep the main window's current value. In "stored 5 shows ASCII",
    // the list shows ASCII, so OK writes 0.
    const Case cases[] = {
        {"untouched", 0, 0, nullptr, nullptr, 0, 0},
        {"stored 5 shows ASCII", 5, 5, nullptr, nullptr, 0, 0},
        {"stored UTF-8 stays", 2, 2, nullptr, nullptr, 2, 2},
        {"the choices after the Windows program's", 0, 0, "UTF-16BE", " Latin-1 ", 4, 3},
        {"UTF-8 chosen", 1, 1, "UTF-8", "UTF-8", 2, 2},
        {"blanks around", 0, 0, "  UNICODE ", "\tUNICODE", 1, 1},
        {"lower case changes nothing", 1, 0, "ascii", "utf-8", 1, 0},
        {"other text changes nothing", 0, 1, "GBK", "", 0, 1},
        {"back to ASCII", 1, 1, "ASCII", "ASCII", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the file first means the checked keys can only come from this case's Store and
        // click.
        QFile::remove(m_path);
        Store(c.storedTx, c.storedRx);
        TForm7 window(m_main);
        // The window is shown first, so isVisible() afterwards shows that OK hid it.
        window.show();
        if (c.txText)
            List(window, "ComboBox1")->setEditText(QString::fromLatin1(c.txText));
        if (c.rxText)
            List(window, "ComboBox2")->setEditText(QString::fromLatin1(c.rxText));
        window.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
        EXPECT_EQ(m_main.tx, c.tx);
        EXPECT_EQ(m_main.rx, c.rx);
        EXPECT_EQ(Stored(core::kTxEncodingKey), c.tx);
        EXPECT_EQ(Stored(core::kRxEncodingKey), c.rx);
        EXPECT_FALSE(window.isVisible());
    }

    QFile::remove(m_path); // OK writes both keys even when nothing changed
    TForm7 window(m_main);
    // Button1Click is called on a window that was never shown; it still writes both keys.
    window.Button1Click();
    EXPECT_EQ(Stored(core::kTxEncodingKey), 0);
    EXPECT_EQ(Stored(core::kRxEncodingKey), 0);
    // A successful OK shows no message box.
    EXPECT_EQ(m_messages.count(), 0);
}

TEST_F(EncodingWindowTest, CancelAndCloseChangeNothingButKeepTheTypedText) {
    Store(0, 1);
    // The file's bytes are kept so the test can prove that neither Cancel nor close rewrites the
    // settings.
    const QByteArray before = testsupport::ReadFileBytes(m_path);
    TForm7 window(m_main);
    window.show();
    List(window, "ComboBox1")->setEditText(QStringLiteral("UNICODE"));
    window.findChild<QPushButton*>(QStringLiteral("Button2"))->click();
    EXPECT_FALSE(window.isVisible());

    window.show();
    // Showing the window again does not rebuild it, so the text typed before Cancel is still
    // there.
    EXPECT_EQ(List(window, "ComboBox1")->currentText(), QStringLiteral("UNICODE"));
    List(window, "ComboBox2")->setEditText(QStringLiteral("ASCII"));
    // close() returns true when the window accepts the close.
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());

    // Neither Cancel nor close touched the main window's fields.
    EXPECT_EQ(m_main.tx, 0);
    EXPECT_EQ(m_main.rx, 1);
    EXPECT_EQ(testsupport::ReadFileBytes(m_path), before);
    window.show();
    EXPECT_EQ(List(window, "ComboBox2")->currentText(), QStringLiteral("ASCII"));
}

TEST_F(EncodingWindowTest, OkOnAReadOnlyFolderReportsAndStaysOpen) {
    // A subfolder lets the test remove write permission without touching m_folder itself, and give
    // it back afterwards.
    const QString folder = m_folder.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkdir(folder));
    m_path = folder + u'/' + core::kSettingsFileName;
    core::SetSettingsFilePath(m_path);
    // The window is created before the permissions drop, so only the write on OK meets the
    // read-only folder.
    TForm7 window(m_main);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::ExeOther);
    window.show();
    List(window, "ComboBox1")->setEditText(QStringLiteral("UNICODE"));
    window.Button1Click();
    // Owner write is restored so the temporary folder can be deleted at teardown.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    EXPECT_EQ(m_messages.count(), 1);
    EXPECT_EQ(m_messages.lastText(), QStringLiteral("Unable to write to %1").arg(m_path));
    // value(0) returns a default request when nothing was shown, so the check fails rather than
    // reading out of range.
    EXPECT_EQ(m_messages.shown().value(0).icon, ui::MessageIcon::Error);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(m_main.tx, 1); // the field changed before the write failed
    // The failed write leaves no settings file behind.
    EXPECT_FALSE(QFile::exists(m_path));
}

} // namespace
} // namespace tools
