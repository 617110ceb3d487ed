/*
 * Builds a folder tree shaped like sysfs: a tty class folder whose entries each hold a "device"
 * symlink into a devices folder. USB devices sit under usb1/<busPort> with attribute files, and
 * plain ports under platform/serial8250. unplug follows that link back to remove a USB device's
 * folder too. Failing to make a folder, write a file or make a link throws std::runtime_error.
 */
#include "tests/support/FakeSysfs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace testsupport {

namespace {

void MakePath(const QString& path) {
    if (!QDir().mkpath(path))
        throw std::runtime_error("cannot make " + path.toStdString());
}

// An empty value writes no file, so the attribute is absent. A given value is written with a
// trailing line feed.
void WriteAttribute(const QString& folder, const QString& name, const QString& value) {
    if (value.isEmpty())
        return;
    QFile file(QDir(folder).filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write " + file.fileName().toStdString());
    file.write(value.toUtf8() + '\n');
}

void LinkDevice(const QString& classFolder, const QString& ttyName, const QString& deviceFolder) {
    const QString entry = QDir(classFolder).filePath(ttyName);
    MakePath(entry);
    if (!QFile::link(deviceFolder, QDir(entry).filePath(QStringLiteral("device"))))
        throw std::runtime_error("cannot link " + entry.toStdString());
}

} // namespace

FakeSysfs::FakeSysfs(QString classFolder, QString devicesFolder)
    : m_classFolder(std::move(classFolder)), m_devicesFolder(std::move(devicesFolder)) {
    MakePath(m_classFolder);
    MakePath(m_devicesFolder);
}

void FakeSysfs::plugUsb(const QString& ttyName, const FakeUsbDevice& device) {
    // With busPort "1-2", the device is usb1/1-2 and its interface is usb1/1-2/1-2:1.0.
    const QString usbDevice = QDir(m_devicesFolder).filePath(QStringLiteral("usb1/") + device.busPort);
    const QString interface = usbDevice + QLatin1Char('/') + device.busPort + QStringLiteral(":1.0");
    MakePath(interface);
    WriteAttribute(usbDevice, QStringLiteral("idVendor"), device.vendorId);
    WriteAttribute(usbDevice, QStringLiteral("idProduct"), device.productId);
    WriteAttribute(usbDevice, QStringLiteral("serial"), device.serialNumber);
    WriteAttribute(usbDevice, QStringLiteral("product"), device.product);
    QString ttyDevice = interface;
    // A ttyUSB name gets its own folder below the interface, and any other name links straight to
    // the interface.
    if (ttyName.startsWith(QStringLiteral("ttyUSB"))) {
        ttyDevice = interface + QLatin1Char('/') + ttyName;
        MakePath(ttyDevice);
    }
    LinkDevice(m_classFolder, ttyName, ttyDevice);
}

void FakeSysfs::addPlain(const QString& ttyName) {
    const QString device = QDir(m_devicesFolder).filePath(QStringLiteral("platform/serial8250/") + ttyName);
    MakePath(device);
    LinkDevice(m_classFolder, ttyName, device);
}

void FakeSysfs::unplug(const QString& ttyName) {
    const QString entry = QDir(m_classFolder).filePath(ttyName);
    // Resolved through the link before the entry is removed. It is empty when the link is missing
    // or leads nowhere.
    const QString device = QFileInfo(QDir(entry).filePath(QStringLiteral("device"))).canonicalFilePath();
    QDir(entry).removeRecursively();
    if (device.isEmpty() || !device.contains(QStringLiteral("/usb1/")))
        return;
    // Up to the USB device: the folder right below usb1.
    QString usbDevice = device;
    // Walks up until the parent folder is usb1, for example from usb1/1-2/1-2:1.0/ttyUSB0 to
    // usb1/1-2.
    while (QFileInfo(usbDevice).dir().dirName() != QStringLiteral("usb1"))
        usbDevice = QFileInfo(usbDevice).path();
    QDir(usbDevice).removeRecursively();
}

} // namespace testsupport
