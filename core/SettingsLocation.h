#pragma once
// Where the settings file "vorfi.dll" lives: beside the executable when a settings file
// already stands there or that folder is writable; otherwise the same name in the user's
// configuration folder. Chosen once at start and used by every window.
#include <QString>

namespace core {

inline const QString kSettingsFileName = QStringLiteral("vorfi.dll");

// The choice itself, from the two candidate folders (tests call it directly).
QString ChooseSettingsFilePath(const QString& executableDir, const QString& configDir);

// The path in force; set once by the application at start (and by tests).
QString SettingsFilePath();
void SetSettingsFilePath(const QString& path);

} // namespace core
