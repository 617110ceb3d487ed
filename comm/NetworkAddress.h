#pragma once
// The network ports' names, "tcp://HOST:PORT" and "rfc2217://HOST:PORT" (PortKinds.h), taken
// apart, and the one check of a port name before anything starts: what is wrong with it, in
// the words the user is told. Pure: the host is not looked up here (that may take seconds
// and happens on the reader thread).
//
// Threading: any thread; nothing here keeps state.
#include "comm/PortKinds.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace comm {

struct NetworkAddress {
    PortKind kind = PortKind::Tcp;
    QString host; // a name, an IPv4 address, or an IPv6 address without its brackets
    std::uint16_t port = 0;
};

// nullopt when the name is not a network port's or is not well formed.
std::optional<NetworkAddress> ParseNetworkAddress(const QString& name);

// Empty when the name can be opened as far as its form tells; otherwise why not. Local
// device names are checked by opening them (ProbePort), not here.
QString CheckPortName(const QString& name);

} // namespace comm
