#pragma once
// Watching for a lost port to come back, so that it is opened again with the settings it had.
// A port is the same when its path is there again, or, for a USB adapter with a serial
// number, when that adapter is there again under whatever name the system gave it this time
// (ttyUSB0 before, ttyUSB1 now). The watch looks every kReconnectPollMs; nothing runs
// between the looks.
//
// Threading: the creating thread only (the timer's).
#include "comm/DeviceIdentity.h"

#include <QList>
#include <QString>
#include <QTimer>
#include <functional>
#include <optional>

namespace app {

// How often a watch looks: a returning port is opened again within this and the open.
inline constexpr int kReconnectPollMs = 250;
// A network port has nothing to look at but the server itself: the watch tries to connect
// this long after the last try failed (a try itself lasts up to the connect timeout).
inline constexpr int kNetworkRetryMs = 2000;

// A port as it was opened, to be recognised when it comes back.
struct LostPort {
    QString portText;            // the text it was opened by (the port list's text)
    QString devicePath;          // the path that text stands for
    comm::PortIdentity identity; // the tty behind the path when it was opened
};

// The text to open the lost port by, if it is back: `present` is what the tty class holds
// now, `ttyAtPath` the tty the lost path leads to now (nullopt while the path is absent, ""
// when it leads to none the class knows), `deviceFolder` where the system puts the nodes.
std::optional<QString> ReturnedPortText(const LostPort& lost, const QList<comm::SerialPortEntry>& present,
                                        const std::optional<QString>& ttyAtPath, const QString& deviceFolder);

class ReconnectWatch {
public:
    // Tries to open the port by the given text with the settings it had; true when it is open.
    using Reopen = std::function<bool(const QString& portText)>;

    ReconnectWatch(QString sysfsRoot, QString deviceFolder, Reopen reopen);

    void start(LostPort lost);
    void cancel();
    bool active() const { return m_lost.has_value(); }

    // One look, as the timer takes it: a port that is back is opened, and the watch ends once
    // it is; one that cannot be opened yet (its node made before its rights, say) is tried
    // again at the next look. A network port is opened at every look; whether its server
    // answers is told later, and the window starts the watch again when it does not.
    void poll();
    const QTimer& timer() const { return m_timer; }

private:
    QString m_sysfsRoot;
    QString m_deviceFolder;
    Reopen m_reopen;
    std::optional<LostPort> m_lost;
    QTimer m_timer;
};

} // namespace app
