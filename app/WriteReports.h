#pragma once
// What the main window tells about its writes in the system pane, where a user away from the
// bench still finds it: a command the port refused, once for a run of refusals, and a write
// that stalls or moves again.
#include "app/PortTexts.h"
#include "comm/WriteQueue.h"
#include "core/Throttle.h"
#include "core/TranslatedText.h"

#include <QString>
#include <chrono>
#include <cstdint>
#include <optional>

namespace app {

// The status bar's first panel while a write stalls (kReadyStatus, app/PortTexts.h, otherwise).
inline constexpr core::TranslatedText kWriteStalledStatus{"app::WriteReports",
                                                          QT_TRANSLATE_NOOP("app::WriteReports", "发送阻塞")};

// The system pane's line for a refused command, with the reason in the user's words.
QString RefusedSendText(comm::WriteQueueStatus status);
// The system pane's line when a write stalls (true) or moves again (false).
QString WriteStallText(bool stalled);

// A run of refusals for one reason is told again after this long: every sender that meets
// the same refusal at once (sixteen command rows, a generator) is told in one line, while a
// user who clicks "发 送" again later still sees why nothing went.
inline constexpr std::chrono::seconds kRefusalRetold{5};

// Counts refused commands and tells their reasons: a new reason at once, the same one again
// only after kRefusalRetold. A command the port takes ends the run.
class RefusedSends {
public:
    // The line to tell, or nothing when this run was told the reason just now.
    std::optional<QString> refused(comm::WriteQueueStatus status, core::Throttle::TimePoint now);
    void accepted();
    // A command refused before it reached the port (its text has a character the send encoding
    // cannot carry): counted like the others, told by its own message.
    void refusedUnqueued() { ++m_count; }
    std::uint64_t count() const { return m_count; }

private:
    std::optional<comm::WriteQueueStatus> m_told;
    core::Throttle m_retell{kRefusalRetold};
    std::uint64_t m_count = 0;
};

} // namespace app
