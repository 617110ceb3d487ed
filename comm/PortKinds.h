#pragma once
// The kinds of port a name can stand for. A local serial device is named as the system names
// it ("COM3", "ttyUSB0", "/dev/ttyACM0"); the other kinds carry a prefix:
//   demo:NAME           a device simulated inside the program ("demo:modbus", "demo:echo")
//   tcp://HOST:PORT     a raw TCP stream to a serial device server
//   rfc2217://HOST:PORT a Telnet COM-PORT-OPTION server
// Such names are kept as typed (no "\\.\" prefix, colons kept) from the port box to the device.
//
// Threading: any thread; nothing here keeps state.
#include <QString>

namespace comm {

enum class PortKind { Local, Demo, Tcp, Rfc2217 };

// By prefix, ignoring case and surrounding blanks.
PortKind KindOfPort(const QString& name);

inline bool IsLocalPort(const QString& name) {
    return KindOfPort(name) == PortKind::Local;
}

// A port reached over the network: it connects after the start and can fail to.
inline bool IsNetworkPort(const QString& name) {
    const PortKind kind = KindOfPort(name);
    return kind == PortKind::Tcp || kind == PortKind::Rfc2217;
}

} // namespace comm
