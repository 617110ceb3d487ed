#pragma once
// Where the settings file "vorfi.dll" lives: beside the executable when a settings file
// already stands there or that folder is writable; otherwise the same name in the user's
// configuration folder. Chosen once at start and used by every window.
// Where the log lives: beside the executable when that folder is writable, otherwise in the
// user's data folder; never the current folder, which depends on how the program was started.
// An installed program keeps neither beside itself: root can write to /usr/bin, and a file
// there would be shared by every user and left behind by the package manager.
#include <QString>

namespace core {

inline const QString kSettingsFileName = QStringLiteral("vorfi.dll");

// The folder an installation keeps the program's own files in (help pages), seen from the
// folder of its executable: <prefix>/share/serialterm beside <prefix>/bin.
QString InstalledDataFolder(const QString& executableDir);
// True for an installed program: its folder is one of the system's program folders, or the
// installation's data folder stands beside it. Such a program never writes into its folder.
bool IsInstalledProgramFolder(const QString& executableDir);

// The choice itself, from the two candidate folders (tests call it directly).
QString ChooseSettingsFilePath(const QString& executableDir, const QString& configDir);

// The path in force; set once by the application at start (and by tests).
QString SettingsFilePath();
void SetSettingsFilePath(const QString& path);

// The log's folder, from the two candidates (tests call it directly). Unlike the settings, a
// log that stands in a folder without write access is not used: the database writes its
// journal beside it.
QString ChooseLogFolder(const QString& executableDir, const QString& dataDir);
// The choice for this program, the data folder created when it is the one chosen.
QString LogFolder();

} // namespace core
