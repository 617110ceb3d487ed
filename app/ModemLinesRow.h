#pragma once
// The main window's modem-line row: DTR and RTS toggles, lamps for CTS, DSR, RI and DCD, and
// a break of a chosen length. It follows the port component it is given: the toggles are its
// DtrControl and RtsControl (applied at once while the port is open, kept for the next start
// while it is closed), the lamps show its ModemLines whenever it reports that a line changed,
// and the break goes through its SendBreak. The row takes the component's OnModemLinesChange
// and OnBreakSent events.
//
// A lamp never shows "off" for a line nobody can read: while the port is closed, or when the
// device cannot report its lines (a pseudo-terminal), the lamps show as unavailable.
#include "core/TranslatedText.h"

#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace comm {
class TComm;
}

namespace app {

inline constexpr core::TranslatedText kLampUnavailableTip{"app::ModemLinesRow",
                                                          QT_TRANSLATE_NOOP("app::ModemLinesRow", "不可用")};
inline constexpr int kDefaultBreakMs = 250;

class ModemLinesRow : public QWidget {
public:
    enum class Lamp { Cts, Dsr, Ring, Carrier };
    enum class LampState { On, Off, Unavailable };

    // `tell` puts a line in the window's system pane (the end of a break).
    ModemLinesRow(comm::TComm& port, std::function<void(const QString&)> tell, QWidget* parent = nullptr);

    // The port was started (true) or stopped.
    void PortStateChanged(bool running);
    LampState State(Lamp lamp) const;

private:
    void ShowLines(std::optional<std::uint32_t> modemLines);
    void ShowLamp(Lamp lamp, LampState state);
    void SendBreak();
    void BreakSent(bool sent);

    comm::TComm& m_port;
    std::function<void(const QString&)> m_tell;
    QCheckBox* m_dtr = nullptr;
    QCheckBox* m_rts = nullptr;
    QLabel* m_lamps[4] = {};
    LampState m_states[4] = {LampState::Unavailable, LampState::Unavailable, LampState::Unavailable,
                             LampState::Unavailable};
    QSpinBox* m_breakLength = nullptr;
    QPushButton* m_break = nullptr;
    std::optional<int> m_breakUnderWayMs; // the length of the break asked for, until it is over
    bool m_breakCutShort = false;         // the port stopped while it was under way
};

} // namespace app
