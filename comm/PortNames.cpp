#include "comm/PortNames.h"
#include "comm/PortKinds.h"

namespace comm {

namespace {

const QString kDevicePrefix = QStringLiteral("\\\\.\\");

} // namespace

QString NormalizeCommName(const QString& name) {
    if (!IsLocalPort(name))
        return name.trimmed();
    if (name.contains(kDevicePrefix))
        return name;
    // A device path keeps its colons: they are part of names such as
    // /dev/serial/by-path/pci-0000:00:14.0-usb-0:2:1.0-port0.
    if (name.startsWith(QLatin1Char('/')))
        return kDevicePrefix + name;
    QString withoutColons = name;
    withoutColons.remove(QLatin1Char(':'));
    return kDevicePrefix + withoutColons;
}

} // namespace comm
