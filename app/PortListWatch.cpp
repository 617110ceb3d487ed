/*
 * Polls the serial ports under the sysfs root on a timer and passes any changed list to the show
 * callback.
 */
#include "app/PortListWatch.h"

#include "comm/PortNames.h"

namespace app {

PortListWatch::PortListWatch(QString sysfsRoot, Show show)
    : m_sysfsRoot(std::move(sysfsRoot)), m_show(std::move(show)) {
    m_timer.setInterval(kPortListPollMs);
    // The timer is the connection's context, so the lambda is disconnected when m_timer is
    // destroyed with this object.
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { poll(); });
}

void PortListWatch::start(QList<comm::SerialPortEntry> shown) {
    m_shown = std::move(shown);
    m_timer.start();
}

void PortListWatch::poll() {
    QList<comm::SerialPortEntry> ports = comm::ListSerialPorts(m_sysfsRoot);
    if (ports == m_shown || !m_show(ports))
        return;
    m_shown = std::move(ports);
}

} // namespace app
