// Entry point: the CRC tables, the application, the settings location, the window set.
#include "app/WindowSet.h"
#include "core/SettingsLocation.h"
#include "crc/Unit_CRC.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    crc::BuildCRCTables();
    QApplication application(argc, argv);
    // An ASCII name, so the user's configuration folder gets a proper name.
    QCoreApplication::setApplicationName(QStringLiteral("serialterm"));
    // Chosen once, here, and used by every window for every read and write: beside the
    // executable when possible, otherwise in the user's configuration folder.
    core::SettingsFilePath();
    app::WindowSet windows;
    windows.Form1().showMaximized();
    return application.exec();
}
