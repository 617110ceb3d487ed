#pragma once
// Keeps the port list in step with the system while the program runs: the tty class is read
// every kPortListPollMs (a few directory reads; nothing runs between the looks) and a list
// that differs from the one shown is handed on.
//
// Threading: the creating thread only (the timer's).
#include "comm/DeviceIdentity.h"

#include <QList>
#include <QString>
#include <QTimer>
#include <functional>

namespace app {

inline constexpr int kPortListPollMs = 1000;

class PortListWatch {
public:
    // Shows a changed list; false when it cannot be shown now (the list is open under the
    // user's pointer), so the next look hands it on again.
    using Show = std::function<bool(const QList<comm::SerialPortEntry>& ports)>;

    PortListWatch(QString sysfsRoot, Show show);

    // Starts looking; `shown` is the list as the window shows it now.
    void start(QList<comm::SerialPortEntry> shown);
    // One look, as the timer takes it.
    void poll();
    const QTimer& timer() const { return m_timer; }

private:
    QString m_sysfsRoot;
    Show m_show;
    QList<comm::SerialPortEntry> m_shown;
    QTimer m_timer;
};

} // namespace app
