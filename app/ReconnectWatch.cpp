#include "app/ReconnectWatch.h"

#include "comm/PortKinds.h"
#include "comm/PortNames.h"

#include <QDir>
#include <QFileInfo>

namespace app {

namespace {

// A name typed without a folder ("ttyUSB0", "COM3") comes back as a name; a path as a path.
QString TextForTty(const LostPort& lost, const QString& ttyName, const QString& deviceFolder) {
    if (lost.portText.contains(QLatin1Char('/')))
        return QDir(deviceFolder).filePath(ttyName);
    return ttyName;
}

std::optional<QString> TtyAtPath(const QString& sysfsRoot, const QString& devicePath) {
    if (!QFileInfo::exists(devicePath))
        return std::nullopt;
    return comm::IdentifyDevicePath(sysfsRoot, devicePath).ttyName;
}

} // namespace

std::optional<QString> ReturnedPortText(const LostPort& lost, const QList<comm::SerialPortEntry>& present,
                                        const std::optional<QString>& ttyAtPath,
                                        const QString& deviceFolder) {
    const std::optional<comm::UsbIdentity>& usb = lost.identity.usb;
    if (!usb || usb->serialNumber.isEmpty())
        return ttyAtPath ? std::optional<QString>(lost.portText) : std::nullopt;
    // Recognised by its serial number: the path alone may lead to another adapter by now.
    for (const comm::SerialPortEntry& entry : present) {
        if (!entry.usb || !usb->sameAdapter(*entry.usb))
            continue;
        if (ttyAtPath == entry.name)
            return lost.portText;
        return TextForTty(lost, entry.name, deviceFolder);
    }
    return std::nullopt;
}

ReconnectWatch::ReconnectWatch(QString sysfsRoot, QString deviceFolder, Reopen reopen)
    : m_sysfsRoot(std::move(sysfsRoot)), m_deviceFolder(std::move(deviceFolder)),
      m_reopen(std::move(reopen)) {
    m_timer.setInterval(kReconnectPollMs);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { poll(); });
}

void ReconnectWatch::start(LostPort lost) {
    m_lost = std::move(lost);
    m_timer.start(comm::IsNetworkPort(m_lost->portText) ? kNetworkRetryMs : kReconnectPollMs);
}

void ReconnectWatch::cancel() {
    m_timer.stop();
    m_lost.reset();
}

void ReconnectWatch::poll() {
    if (!m_lost)
        return;
    // A port without a device node (a demo device) has nothing to look for: the look is the
    // attempt to open it.
    if (!comm::IsLocalPort(m_lost->portText)) {
        if (m_reopen(m_lost->portText))
            cancel();
        return;
    }
    // The class is listed only when an adapter is to be recognised by its serial number.
    const bool byAdapter = m_lost->identity.usb && !m_lost->identity.usb->serialNumber.isEmpty();
    const std::optional<QString> text = ReturnedPortText(
        *m_lost, byAdapter ? comm::ListSerialPorts(m_sysfsRoot) : QList<comm::SerialPortEntry>{},
        TtyAtPath(m_sysfsRoot, m_lost->devicePath), m_deviceFolder);
    if (text && m_reopen(*text))
        cancel();
}

} // namespace app
