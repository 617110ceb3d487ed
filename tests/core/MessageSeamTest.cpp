/*
 * Exercises the message seam through MessageScript, which records each message request and
 * supplies answers. It also exercises the help-page launcher through a recording Launcher
 * installed with SetLauncherForTesting. Guarded must turn both an AppError and a thrown int into a
 * standard error box, and show nothing when the callable succeeds. OpenHelpPage must open the
 * page's URL through the launcher, warn when the launcher fails, and report a missing page.
 */
#include "core/Errors.h"
#include "core/Launcher.h"
#include "core/MessageSeam.h"
#include "tests/support/MessageScript.h"
#include "tests/support/QtPrinters.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

TEST(MessageSeam, GuardedShowsFailuresInTheStandardErrorBox) {
    testsupport::MessageScript script;
    core::Guarded([] { throw core::AppError(QStringLiteral("Unable to write to /tmp/设置.dll")); });
    // A non-AppError exception is still caught and shown; only the AppError's own text is checked
    // below.
    core::Guarded([] { throw 42; });
    bool ran = false;
    core::Guarded([&] { ran = true; });

    EXPECT_TRUE(ran);
    ASSERT_EQ(script.count(), 2);
    EXPECT_EQ(script.shown()[0].text, QStringLiteral("Unable to write to /tmp/设置.dll"));
    for (const auto& request : script.shown()) {
        EXPECT_EQ(request.caption, core::kApplicationTitle);
        EXPECT_EQ(request.icon, core::MessageIcon::Error);
        EXPECT_EQ(request.buttons, core::MessageButtons::Ok);
    }
}

TEST(MessageSeam, QuestionsGetTheScriptedAnswers) {
    testsupport::MessageScript script;
    // The scripted answer covers only the next question; the one after falls back to Yes, and a
    // plain warning with default buttons gives Ok.
    script.answerNext(core::MessageAnswer::No);
    EXPECT_EQ(core::ShowMessage("q1", "c", core::MessageIcon::Question, core::MessageButtons::YesNo),
              core::MessageAnswer::No);
    EXPECT_EQ(core::ShowMessage("q2", "c", core::MessageIcon::Question, core::MessageButtons::YesNo),
              core::MessageAnswer::Yes);
    EXPECT_EQ(core::ShowMessage("note", "c", core::MessageIcon::Warning), core::MessageAnswer::Ok);
}

// Every operation returns the fixed result, and OpenUrl also appends its URL to the caller's list,
// which must outlive this launcher.
class RecordingLauncher final : public core::Launcher {
public:
    explicit RecordingLauncher(QList<QUrl>& opened, bool succeed) : m_opened(opened), m_succeed(succeed) {}
    bool StartFirstAvailable(const QStringList&) override { return m_succeed; }
    bool OpenFolder(const QString&) override { return m_succeed; }
    bool OpenUrl(const QUrl& url) override {
        m_opened.append(url);
        return m_succeed;
    }

private:
    QList<QUrl>& m_opened;
    bool m_succeed;
};

// The help page is looked for beside the executable first; the test puts one there.
TEST(HelpPage, OpensThePageBesideTheProgramOrSaysWhy) {
    const QDir programDir(QCoreApplication::applicationDirPath());
    ASSERT_TRUE(programDir.mkpath("help"));
    const QString page = programDir.filePath("help/index.html");
    {
        QFile file(page);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<html></html>");
    }
    QList<QUrl> opened;
    testsupport::MessageScript script;

    core::SetLauncherForTesting(std::make_unique<RecordingLauncher>(opened, true));
    core::OpenHelpPage();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], core::HelpPageUrl());
    // Canonical paths are compared, so a different spelling of the same file still matches.
    EXPECT_EQ(QFileInfo(opened[0].toLocalFile()).canonicalFilePath(), QFileInfo(page).canonicalFilePath());
    EXPECT_EQ(script.count(), 0);

    core::SetLauncherForTesting(std::make_unique<RecordingLauncher>(opened, false));
    // The failing launcher still records the URL, so opened grows to two here.
    core::OpenHelpPage();
    ASSERT_EQ(script.count(), 1);
    EXPECT_TRUE(script.lastText().startsWith(QStringLiteral("无法打开帮助页面：")));
    EXPECT_EQ(script.shown().last().icon, core::MessageIcon::Warning);

    // With the page gone, OpenHelpPage should report it missing without calling the launcher,
    // which leaves opened at two.
    QFile::remove(page);
    programDir.rmdir("help");
    core::OpenHelpPage();
    if (core::HelpPageUrl().isEmpty()) { // unless the program is installed on this machine
        ASSERT_EQ(script.count(), 2);
        EXPECT_TRUE(script.lastText().startsWith(QStringLiteral("找不到帮助页面")));
        EXPECT_EQ(opened.size(), 2);
    }
    // The installed launcher refers to opened, a local variable, so it is replaced before the test
    // returns.
    core::SetLauncherForTesting(nullptr);
}

} // namespace
