/*
 * Checks help-page opening through a replaceable Launcher. OpenHelpPage resolves the page URL,
 * hands it to the launcher, and shows a warning when the launcher fails or no page is found.
 * RecordingLauncher records every URL it is given and returns a fixed success flag;
 * SetLauncherForTesting installs it, and nullptr is installed at the end. HelpPageUrlFor is
 * checked separately against a fake tree in a temporary directory.
 */
#include "ui/Launcher.h"
#include "tests/support/MessageScript.h"
#include "tests/support/QtPrinters.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class RecordingLauncher final : public ui::Launcher {
public:
    // The recorder keeps a reference to the caller's list, so the list must outlive it; both
    // launchers in the first test append to the same list.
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

    ui::SetLauncherForTesting(std::make_unique<RecordingLauncher>(opened, true));
    ui::OpenHelpPage();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], ui::HelpPageUrl());
    // Canonical paths are compared because the URL may name the file through a different but
    // equivalent path.
    EXPECT_EQ(QFileInfo(opened[0].toLocalFile()).canonicalFilePath(), QFileInfo(page).canonicalFilePath());
    EXPECT_EQ(script.count(), 0);

    // The failing launcher still records the URL but returns false, which must produce one warning
    // whose text begins with the fixed prefix.
    ui::SetLauncherForTesting(std::make_unique<RecordingLauncher>(opened, false));
    ui::OpenHelpPage();
    ASSERT_EQ(script.count(), 1);
    EXPECT_TRUE(script.lastText().startsWith(QStringLiteral("无法打开帮助页面：")));
    EXPECT_EQ(script.shown().last().icon, ui::MessageIcon::Warning);

    QFile::remove(page);
    programDir.rmdir("help");
    ui::OpenHelpPage();
    if (ui::HelpPageUrl().isEmpty()) { // unless the program is installed on this machine
        ASSERT_EQ(script.count(), 2);
        EXPECT_TRUE(script.lastText().startsWith(QStringLiteral("找不到帮助页面")));
        // The count of opened URLs stays at 2, so with no page found nothing new is handed to the
        // launcher.
        EXPECT_EQ(opened.size(), 2);
    }
    ui::SetLauncherForTesting(nullptr);
}

// An installed program opens the installed pages even when a stray help/ stands beside it; one
// run from its build tree opens the copy beside it.
TEST(HelpPage, InstalledPagesFirstThenTheBuildTreesCopy) {
    QTemporaryDir root;
    const QDir dir(root.path());
    // Creates an empty file at the given path under the temporary root and returns its canonical
    // file URL, so symlinks in the temporary path do not spoil the comparisons.
    const auto page = [&](const QString& path) {
        EXPECT_TRUE(dir.mkpath(QFileInfo(dir.filePath(path)).path()));
        QFile file(dir.filePath(path));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return QUrl::fromLocalFile(QFileInfo(file).canonicalFilePath());
    };
    const QUrl installed = page("usr/share/serialterm/help/index.html");
    page("usr/bin/help/index.html");
    const QUrl buildTree = page("build/app/help/index.html");
    EXPECT_EQ(ui::HelpPageUrlFor(dir.filePath("usr/bin")), installed);
    EXPECT_EQ(ui::HelpPageUrlFor(dir.filePath("build/app")), buildTree);
    // A path containing ".." still resolves to the installed page.
    EXPECT_EQ(ui::HelpPageUrlFor(dir.filePath("usr/lib/../bin")), installed);
}

} // namespace
