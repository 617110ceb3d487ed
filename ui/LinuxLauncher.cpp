// Starting programs and opening folders and pages on a Linux desktop.
#include "ui/Launcher.h"

#include "core/SettingsLocation.h"
#include "ui/MessageSeam.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace ui {
namespace {

class LinuxLauncher final : public Launcher {
public:
    bool StartFirstAvailable(const QStringList& programs) override {
        for (const QString& program : programs) {
            // findExecutable searches the PATH; the first program found is started detached, and
            // its start result is returned even when a later program in the list might have
            // started.
            const QString path = QStandardPaths::findExecutable(program);
            if (!path.isEmpty())
                return QProcess::startDetached(path, {});
        }
        return false;
    }

    bool OpenFolder(const QString& path) override {
        // The folder path becomes a file URL so the desktop's default handler opens it.
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }

    bool OpenUrl(const QUrl& url) override { return QDesktopServices::openUrl(url); }
};

// Holds a launcher installed for tests; while it is empty, launcher() falls back to the static
// Linux one.
std::unique_ptr<Launcher>& Replacement() {
    static std::unique_ptr<Launcher> replacement;
    return replacement;
}

const QString kHelpPageName = QStringLiteral("help/index.html");

// The page in the interface language first: a translation names its own page; the Chinese page
// stands in where that is missing.
QStringList HelpPageNames() {
    //: The help page in this language, beside the Chinese help/index.html.
    const QString translated = QCoreApplication::translate("ui::Launcher", "help/index.html");
    // An untranslated string equals the Chinese page name, so the list then holds it once; a
    // translation returning help/en/index.html gives that name followed by help/index.html.
    return translated == kHelpPageName ? QStringList{kHelpPageName} : QStringList{translated, kHelpPageName};
}

// The installation's share folder first; beside the executable when it runs from its build tree.
QStringList HelpPageCandidates(const QString& programDir = QCoreApplication::applicationDirPath()) {
    // Folders are tried in this order and, within each, the names in HelpPageNames order, so the
    // Chinese page in an earlier folder wins over a translated page in a later one.
    const QString folders[] = {core::InstalledDataFolder(programDir), programDir,
                               QStringLiteral("/usr/share/serialterm")};
    QStringList candidates;
    for (const QString& folder : folders) {
        for (const QString& name : HelpPageNames())
            candidates << QDir(folder).filePath(name);
    }
    return candidates;
}

} // namespace

Launcher& launcher() {
    // A test replacement takes precedence over the Linux launcher for as long as it is installed.
    if (Replacement())
        return *Replacement();
    static LinuxLauncher linuxLauncher;
    return linuxLauncher;
}

void SetLauncherForTesting(std::unique_ptr<Launcher> replacement) {
    Replacement() = std::move(replacement);
}

QUrl HelpPageUrl() {
    return HelpPageUrlFor(QCoreApplication::applicationDirPath());
}

QUrl HelpPageUrlFor(const QString& programDir) {
    for (const QString& candidate : HelpPageCandidates(programDir)) {
        // The first existing file wins; canonicalFilePath resolves symbolic links and dot segments
        // before the path becomes a URL.
        if (QFileInfo(candidate).isFile())
            return QUrl::fromLocalFile(QFileInfo(candidate).canonicalFilePath());
    }
    return {};
}

void OpenHelpPage() {
    const QUrl page = HelpPageUrl();
    // The message lists every path that was tried, joined with the translated separator.
    if (page.isEmpty()) {
        ShowMessage(
            QCoreApplication::translate("ui::Launcher", "找不到帮助页面，请检查程序是否完整安装（%1）。")
                .arg(HelpPageCandidates().join(QCoreApplication::translate("ui::Launcher", "；"))),
            QCoreApplication::translate("ui::Launcher", "信息提示："), MessageIcon::Warning);
        return;
    }
    // A page that exists but no browser can open gets its own message.
    if (!launcher().OpenUrl(page))
        ShowMessage(QCoreApplication::translate("ui::Launcher",
                                                "无法打开帮助页面：%1\n请检查系统是否设置了默认浏览器。")
                        .arg(page.toLocalFile()),
                    QCoreApplication::translate("ui::Launcher", "信息提示："), MessageIcon::Warning);
}

} // namespace ui
