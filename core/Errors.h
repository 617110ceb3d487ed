#pragma once
// Failures an action reports to the user. They are thrown where they happen and shown by the
// handler that Qt called (ui/Guarded.h), so no exception ever crosses the event loop.
#include <QString>
#include <stdexcept>

namespace core {

class AppError : public std::runtime_error {
public:
    explicit AppError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

} // namespace core
