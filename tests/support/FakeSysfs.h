#pragma once
// A made-up sysfs: a tty class folder whose entries' "device" links lead into a device tree,
// with USB devices carrying idVendor, idProduct, serial and product as the kernel shows them.
#include <QString>

namespace testsupport {

struct FakeUsbDevice {
    QString vendorId;
    QString productId;
    QString serialNumber;                    // empty: the device has no serial attribute
    QString product;                         // empty: no product attribute
    QString busPort = QStringLiteral("1-2"); // where it is plugged in
};

class FakeSysfs {
public:
    // classFolder plays /sys/class/tty, devicesFolder /sys/devices; both are made.
    FakeSysfs(QString classFolder, QString devicesFolder);

    const QString& classFolder() const { return m_classFolder; }

    // A USB serial converter (ttyUSB: the tty sits below the interface and the port) or a
    // modem-class adapter (ttyACM: the tty's device is the interface).
    void plugUsb(const QString& ttyName, const FakeUsbDevice& device);
    // A port with a device that is not on USB (an on-board UART).
    void addPlain(const QString& ttyName);
    // The tty's entry and, for a USB adapter, its device go.
    void unplug(const QString& ttyName);

private:
    QString m_classFolder;
    QString m_devicesFolder;
};

} // namespace testsupport
