// Device identities from sysfs: a tty's "device" link leads into the device tree; the USB
// device of an adapter is the nearest folder above it that has an idVendor file (above the
// interface for ttyACM, above the interface and the port for ttyUSB).
#include "comm/DeviceIdentity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace comm {

namespace {

// From the tty's device up to its USB device is two or three steps; the bound keeps a
// made-up or looping tree from being walked for long.
constexpr int kMaxStepsToUsbDevice = 8;

QString ReadAttribute(const QDir& folder, const QString& name) {
    QFile file(folder.filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Attributes are one short line; a product string longer than this is cut.
    return QString::fromUtf8(file.read(256)).trimmed();
}

} // namespace

std::optional<UsbIdentity> ReadUsbIdentity(const QString& sysfsRoot, const QString& name) {
    if (name.isEmpty())
        return std::nullopt;
    const QString device =
        QFileInfo(QDir(sysfsRoot).filePath(name + QStringLiteral("/device"))).canonicalFilePath();
    if (device.isEmpty())
        return std::nullopt;
    QDir folder(device);
    for (int step = 0; step < kMaxStepsToUsbDevice && !folder.isRoot(); ++step) {
        if (QFileInfo::exists(folder.filePath(QStringLiteral("idVendor")))) {
            UsbIdentity identity{ReadAttribute(folder, QStringLiteral("idVendor")),
                                 ReadAttribute(folder, QStringLiteral("idProduct")),
                                 ReadAttribute(folder, QStringLiteral("serial")),
                                 ReadAttribute(folder, QStringLiteral("product"))};
            return identity;
        }
        if (!folder.cdUp())
            break;
    }
    return std::nullopt;
}

PortIdentity IdentifyDevicePath(const QString& sysfsRoot, const QString& devicePath) {
    const QDir root(sysfsRoot);
    const QString target = QFileInfo(devicePath).canonicalFilePath();
    for (const QString& candidate : {QFileInfo(target).fileName(), QFileInfo(devicePath).fileName()}) {
        if (!candidate.isEmpty() && QFileInfo::exists(root.filePath(candidate)))
            return PortIdentity{candidate, ReadUsbIdentity(sysfsRoot, candidate)};
    }
    return {};
}

} // namespace comm
