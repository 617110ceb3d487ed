#pragma once
// The interface's language.
#include <QString>

class QApplication;

namespace app {

// Loads the translation of the interface: language "zh" or "en" from the command line, or
// empty for the choice the locale makes.
void InstallTranslation(QApplication& application, const QString& language);

} // namespace app
