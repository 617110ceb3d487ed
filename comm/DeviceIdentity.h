#pragma once
// What a serial port is, as the system describes it: for a USB adapter the vendor, product
// and serial number of its USB device, which stay the same when the adapter comes back under
// another name (ttyUSB0 unplugged, ttyUSB1 after it is plugged in again), and the product
// text people recognise it by. Read from the sysfs tty class (DeviceIdentity_linux.cpp); the
// class folder is handed in, so tests make up a tree of their own.
//
// Threading: any thread; nothing here keeps state.
#include <QString>
#include <optional>

namespace comm {

struct UsbIdentity {
    QString vendorId;     // idVendor: four hexadecimal digits
    QString productId;    // idProduct
    QString serialNumber; // empty when the adapter has none
    QString product;      // the product string, for people; may be empty

    // The same adapter: same vendor and product, and a serial number both have and share.
    // Without a serial number two adapters of one model cannot be told apart.
    bool sameAdapter(const UsbIdentity& other) const;

    bool operator==(const UsbIdentity&) const = default;
};

struct SerialPortEntry {
    QString name;                   // ttyUSB0: what the user types and the port opens by
    std::optional<UsbIdentity> usb; // none for on-board and virtual ports

    bool operator==(const SerialPortEntry&) const = default;
};

// "FT232R USB UART (0403:6001)"; "" when the system tells nothing about the device.
QString PortDescription(const SerialPortEntry& entry);

// The USB identity of the tty `name` in the class folder `sysfsRoot`; none when no USB
// device stands above it.
std::optional<UsbIdentity> ReadUsbIdentity(const QString& sysfsRoot, const QString& name);

// The tty a device path opens, and its identity: the tty the path leads to after its links
// (/dev/serial/by-id/... leads to ttyUSB0), or else the tty named like the path's last part.
// ttyName is empty when the class folder has neither.
struct PortIdentity {
    QString ttyName;
    std::optional<UsbIdentity> usb;
};
PortIdentity IdentifyDevicePath(const QString& sysfsRoot, const QString& devicePath);

} // namespace comm
