#pragma once
// Failures an action reports to the user. Every handler that Qt calls runs its body through
// Guarded(), which shows such a failure in the standard error box, so no exception ever
// crosses the event loop.
#include <QString>
#include <stdexcept>
#include <utility>

namespace core {

class AppError : public std::runtime_error {
public:
    explicit AppError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

// Runs an event handler's body; any exception is shown in the standard error box.
void ReportException(const std::exception& error) noexcept;
void ReportUnknownException() noexcept;

template <typename Body>
void Guarded(Body&& body) noexcept {
    try {
        std::forward<Body>(body)();
    } catch (const std::exception& error) {
        ReportException(error);
    } catch (...) {
        ReportUnknownException();
    }
}

} // namespace core
