#pragma once
// Every handler that Qt calls runs its body through Guarded(), which shows a failure
// (core::AppError or any other exception) in the standard error box, so no exception ever
// crosses the event loop.
#include <exception>
#include <utility>

namespace ui {

void ReportException(const std::exception& error) noexcept;
void ReportUnknownException() noexcept;

// Runs an event handler's body; any exception is shown in the standard error box.
template <typename Body> void Guarded(Body&& body) noexcept {
    try {
        std::forward<Body>(body)();
    } catch (const std::exception& error) {
        ReportException(error);
    } catch (...) {
        ReportUnknownException();
    }
}

} // namespace ui
