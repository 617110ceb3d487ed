#include "ui/Guarded.h"

#include "ui/MessageSeam.h"

#include <QString>

namespace ui {

void ReportException(const std::exception& error) noexcept {
    try {
        ShowStandardError(QString::fromUtf8(error.what()));
    } catch (...) {
        // Nothing is left to report with; the program runs on.
    }
}

void ReportUnknownException() noexcept {
    try {
        ShowStandardError(QStringLiteral("Unknown exception"));
    } catch (...) {
    }
}

} // namespace ui
