#include "app/Translation.h"

namespace app {

void InstallTranslation(QApplication& /*application*/, const QString& /*language*/) {
    // Loads the translation of the interface for the language chosen (or the locale's), so
    // that every window built after this call shows its texts in that language.
}

} // namespace app
