#include "core/Errors.h"

#include "core/MessageSeam.h"

namespace core {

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

} // namespace core
