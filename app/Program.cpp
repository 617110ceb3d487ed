// Entry point: the command line, the CRC tables, the application, the settings location, the
// window set.
#include "app/About.h"
#include "app/BuildChoices.h"
#include "app/CommandLine.h"
#include "app/StartSession.h"
#include "app/Translation.h"
#include "app/WindowSet.h"
#include "core/SettingsLocation.h"
#include "crc/Unit_CRC.h"

#include <QApplication>
#include <QIcon>
#include <cstdio>

namespace {

QStringList RawArguments(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

void Print(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
}

} // namespace

int main(int argc, char* argv[]) {
    // An ASCII name, so the user's configuration folder gets a proper name.
    QCoreApplication::setApplicationName(QStringLiteral("serialterm"));
    QCoreApplication::setApplicationVersion(app::ProgramVersion());
    // Before the application exists: --help, --version and mistakes need no display.
    const app::CommandLine line = app::ParseCommandLine(RawArguments(argc, argv));
    switch (line.outcome) {
    case app::CommandLine::Outcome::ShowHelp:
    case app::CommandLine::Outcome::ShowVersion:
        Print(stdout, line.text);
        return 0;
    case app::CommandLine::Outcome::Error:
        Print(stderr, line.text);
        return app::kBadArgumentsStatus;
    case app::CommandLine::Outcome::Run:
        break;
    }
    crc::BuildCRCTables();
    QApplication application(argc, argv);
    // The desktop entry this program belongs to (its window is matched to it) and its icon.
    QGuiApplication::setDesktopFileName(app::kIconName);
    QApplication::setWindowIcon(QIcon::fromTheme(app::kIconName));
    app::InstallTranslation(application, line.language);
    // Chosen once, here, and used by every window for every read and write: beside the
    // executable when possible, otherwise in the user's configuration folder.
    core::SettingsFilePath();
    app::WindowSet windows;
    windows.Form1().showMaximized();
    app::StartSession(windows.Form1(), line);
    return application.exec();
}
