#pragma once
// Port names: the forms a user types, the device path a name stands for, which serial ports
// exist and whether one can be opened now. NormalizeCommName is the same everywhere
// (PortNames.cpp); the rest is per platform (PortNames_linux.cpp).
//
// Threading: any thread; nothing here keeps state.
#include <QString>
#include <QStringList>

namespace comm {

// "COM3" and "COM3:" become "\\.\COM3"; names containing "\\.\" stay; a name starting
// with "/" is a device path and keeps its colons.
QString NormalizeCommName(const QString& name);
// "\\.\COM3" -> /dev/ttyS2, "\\.\ttyUSB0" -> /dev/ttyUSB0, "\\.\/dev/pts/3" -> /dev/pts/3.
QString ResolveDevicePath(const QString& normalizedName);

// Port names a user types (ttyUSB0, ttyS0, ...), from the sysfs tty class, in natural order.
QStringList EnumSerialPortNames(const QString& sysfsRoot = QStringLiteral("/sys/class/tty"));
// True when the port can be opened for reading and writing right now (and is not held).
bool ProbePort(const QString& portText);

} // namespace comm
