// Port names on Linux: what a name means as a device path, which serial ports exist, and
// whether one can be opened now.
#include "comm/PortKinds.h"
#include "comm/PortNames.h"
#include "core/UniqueFd.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>

namespace comm {

namespace {

// Compares names the way people count: ttyS2 before ttyS10.
bool NaturalLess(const QString& left, const QString& right) {
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < left.size() && j < right.size()) {
        if (left[i].isDigit() && right[j].isDigit()) {
            qsizetype endLeft = i;
            while (endLeft < left.size() && left[endLeft].isDigit())
                ++endLeft;
            qsizetype endRight = j;
            while (endRight < right.size() && right[endRight].isDigit())
                ++endRight;
            // Compare the numbers without converting them: strip leading zeros, then length,
            // then digits.
            QStringView a = QStringView(left).mid(i, endLeft - i);
            QStringView b = QStringView(right).mid(j, endRight - j);
            while (a.size() > 1 && a.front() == QLatin1Char('0'))
                a = a.mid(1);
            while (b.size() > 1 && b.front() == QLatin1Char('0'))
                b = b.mid(1);
            if (a.size() != b.size())
                return a.size() < b.size();
            if (const int order = a.compare(b); order != 0)
                return order < 0;
            i = endLeft;
            j = endRight;
            continue;
        }
        if (left[i] != right[j])
            return left[i] < right[j];
        ++i;
        ++j;
    }
    return (left.size() - i) < (right.size() - j);
}

// A ttyS entry exists for every UART slot the kernel reserves; only a type other than 0
// (unknown) means a UART is really there.
bool UartPresent(const QDir& entry) {
    QFile type(entry.filePath(QStringLiteral("type")));
    if (!type.open(QIODevice::ReadOnly))
        return false;
    bool isNumber = false;
    const int value = QString::fromLatin1(type.readAll()).trimmed().toInt(&isNumber);
    return isNumber && value != 0;
}

PortProbe Refused(int error) {
    return PortProbe{ClassifyOpenErrno(error), error};
}

} // namespace

QString ResolveDevicePath(const QString& normalizedName) {
    if (!IsLocalPort(normalizedName))
        return normalizedName; // no device path: the name is what the user knows it by
    QString rest = normalizedName;
    if (rest.startsWith(QStringLiteral("\\\\.\\")) || rest.startsWith(QStringLiteral("//./")))
        rest = rest.mid(4);
    if (rest.startsWith(QLatin1Char('/')))
        return rest;
    static const QRegularExpression comName(QStringLiteral("^COM([1-9][0-9]{0,8})$"),
                                            QRegularExpression::CaseInsensitiveOption);
    if (const QRegularExpressionMatch match = comName.match(rest); match.hasMatch())
        return QStringLiteral("/dev/ttyS%1").arg(match.captured(1).toLongLong() - 1);
    return QStringLiteral("/dev/") + rest;
}

QList<SerialPortEntry> ListSerialPorts(const QString& sysfsRoot) {
    const QDir root(sysfsRoot);
    QStringList names;
    const QStringList entries = root.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : entries) {
        const QDir entry(root.filePath(name));
        // Virtual consoles, ptmx and the like have no device behind them.
        if (!QFileInfo::exists(entry.filePath(QStringLiteral("device"))))
            continue;
        if (name.startsWith(QStringLiteral("ttyS")) && !UartPresent(entry))
            continue;
        names.append(name);
    }
    std::sort(names.begin(), names.end(), NaturalLess);
    QList<SerialPortEntry> ports;
    ports.reserve(names.size());
    for (const QString& name : names)
        ports.append(SerialPortEntry{name, ReadUsbIdentity(sysfsRoot, name)});
    return ports;
}

QStringList EnumSerialPortNames(const QString& sysfsRoot) {
    QStringList names;
    for (const SerialPortEntry& port : ListSerialPorts(sysfsRoot))
        names.append(port.name);
    return names;
}

PortProbe ProbePort(const QString& portText) {
    // Only a local device can be tried without opening it; the others tell at the start.
    if (!IsLocalPort(portText))
        return PortProbe{};
    const QByteArray path = QFile::encodeName(ResolveDevicePath(NormalizeCommName(portText)));
    // Non-blocking: a blocking open of a real port waits for carrier detect and would freeze
    // the window.
    const core::UniqueFd port(::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!port)
        return Refused(errno);
    // Another program (or this one) holding the port is what the probe is for; the lock goes
    // with the descriptor.
    if (::flock(port.get(), LOCK_EX | LOCK_NB) != 0)
        return Refused(errno);
    return PortProbe{};
}

} // namespace comm
