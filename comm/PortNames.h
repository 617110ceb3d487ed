#pragma once
// Port names: the forms a user types, the device path a name stands for, which serial ports
// exist and whether one can be opened now. NormalizeCommName is the same everywhere
// (PortNames.cpp); the rest is per platform (PortNames_linux.cpp).
//
// Threading: any thread; nothing here keeps state.
#include "comm/DeviceIdentity.h"
#include "comm/SystemErrors.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace comm {

// "COM3" and "COM3:" become "\\.\COM3"; names containing "\\.\" stay; a name starting
// with "/" is a device path and keeps its colons.
QString NormalizeCommName(const QString& name);
// "\\.\COM3" -> /dev/ttyS2, "\\.\ttyUSB0" -> /dev/ttyUSB0, "\\.\/dev/pts/3" -> /dev/pts/3.
QString ResolveDevicePath(const QString& normalizedName);

// The serial ports present, from the sysfs tty class, in natural order of their names
// (ttyS2 before ttyS10), each with what the system tells of its device.
QList<SerialPortEntry> ListSerialPorts(const QString& sysfsRoot = QStringLiteral("/sys/class/tty"));
// Their names, as a user types them (ttyUSB0, ttyS0, ...).
QStringList EnumSerialPortNames(const QString& sysfsRoot = QStringLiteral("/sys/class/tty"));

// Whether a port can be opened for reading and writing right now (and is not held), and if
// not, why.
struct PortProbe {
    PortAccess access = PortAccess::Available;
    int systemError = 0; // errno of the refused call; 0 when available
    explicit operator bool() const { return access == PortAccess::Available; }
};
PortProbe ProbePort(const QString& portText);

} // namespace comm
