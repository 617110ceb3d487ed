#pragma once
// Starting other programs: the desktop's text editor and calculator, the file manager on a
// folder, web pages in the browser. One interface; the Linux implementation sits beside it.
#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>

namespace ui {

class Launcher {
public:
    virtual ~Launcher() = default;
    // Starts the first of the programs found on the PATH; false when none exists.
    virtual bool StartFirstAvailable(const QStringList& programs) = 0;
    // Shows a folder in the desktop's file manager.
    virtual bool OpenFolder(const QString& path) = 0;
    // Opens a web address or local page in the default browser.
    virtual bool OpenUrl(const QUrl& url) = 0;
};

Launcher& launcher();
// Tests install a recording launcher; nullptr restores the Linux one.
void SetLauncherForTesting(std::unique_ptr<Launcher> replacement);

// The program's help page (a local HTML page installed with the program).
QUrl HelpPageUrl();
// The same for a program in programDir: the installation's share/serialterm/help first, then
// help/ beside the program (a build tree), then /usr/share/serialterm/help; empty when none exists.
QUrl HelpPageUrlFor(const QString& programDir);
// Opens the help page; says so in a message box when no browser could show it.
void OpenHelpPage();

} // namespace ui
