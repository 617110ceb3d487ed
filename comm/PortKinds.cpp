/*
 * Gives a port name's kind from its prefix alone, after trimming blanks and ignoring case; a name
 * with no known prefix counts as a local device.
 */
#include "comm/PortKinds.h"

namespace comm {

PortKind KindOfPort(const QString& name) {
    const QString trimmed = name.trimmed();
    const auto startsWith = [&trimmed](const char* prefix) {
        return trimmed.startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
    };
    if (startsWith("demo:"))
        return PortKind::Demo;
    if (startsWith("tcp://"))
        return PortKind::Tcp;
    if (startsWith("rfc2217://"))
        return PortKind::Rfc2217;
    return PortKind::Local;
}

} // namespace comm
