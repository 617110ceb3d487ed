#include "comm/NetworkAddress.h"

#include <QCoreApplication>

namespace comm {

namespace {

struct Split {
    QString host;
    QString port;
    bool bracketed = false;
};

// "HOST:PORT" or "[IPV6]:PORT"; the port is whatever follows the last colon.
std::optional<Split> SplitHostPort(const QString& rest) {
    if (rest.startsWith(QLatin1Char('['))) {
        const qsizetype close = rest.indexOf(QLatin1Char(']'));
        // The closing bracket must be followed at once by a colon, so "[::1]4001" and "[::1" are
        // refused; the brackets are stripped from the host.
        if (close < 0 || rest.mid(close + 1, 1) != QStringLiteral(":"))
            return std::nullopt;
        return Split{rest.mid(1, close - 1), rest.mid(close + 2), true};
    }
    // Without brackets the last colon splits, so "a:b:80" gives host "a:b", which HostLooksValid
    // then rejects.
    const qsizetype colon = rest.lastIndexOf(QLatin1Char(':'));
    if (colon < 0)
        return std::nullopt;
    return Split{rest.left(colon), rest.mid(colon + 1), false};
}

bool AllDigits(const QString& text) {
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// A number in 1..65535; leading zeros allowed, a sign or blanks not.
std::optional<std::uint16_t> PortNumber(const QString& text) {
    // More than ten digits is refused before conversion, so toULongLong cannot overflow; "00080"
    // passes and gives 80.
    if (!AllDigits(text) || text.size() > 10)
        return std::nullopt;
    const qulonglong value = text.toULongLong();
    if (value < 1 || value > 65535)
        return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

bool HostLooksValid(const Split& split) {
    if (split.host.isEmpty())
        return false;
    for (const QChar c : split.host) {
        if (c.isSpace() || c == QLatin1Char('/') || c == QLatin1Char('@'))
            return false;
        // A bare IPv6 address would be ambiguous with its port: it goes in brackets.
        if (c == QLatin1Char(':') && !split.bracketed)
            return false;
    }
    return true;
}

QString RestAfterScheme(const QString& trimmed) {
    // Takes everything after the first "://".
    return trimmed.mid(trimmed.indexOf(QStringLiteral("://")) + 3);
}

QString NetworkNameProblem(const QString& trimmed, PortKind kind) {
    const QString scheme = kind == PortKind::Tcp ? QStringLiteral("tcp") : QStringLiteral("rfc2217");
    const QString form =
        QCoreApplication::translate("comm::NetworkAddress",
                                    "\n网络端口的写法：%1://主机:端口，例如 %1://192.168.1.10:4001。")
            .arg(scheme);
    const std::optional<Split> split = SplitHostPort(RestAfterScheme(trimmed));
    if (!split || split->port.isEmpty())
        return QCoreApplication::translate("comm::NetworkAddress", "网络端口名 \"%1\" 缺少主机或端口号。")
                   .arg(trimmed) +
               form;
    if (!HostLooksValid(*split))
        return QCoreApplication::translate("comm::NetworkAddress", "网络端口名 \"%1\" 的主机 \"%2\" 无效。")
                   .arg(trimmed, split->host) +
               form;
    if (!PortNumber(split->port))
        return QCoreApplication::translate(
                   "comm::NetworkAddress",
                   "网络端口名 \"%1\" 的端口号 \"%2\" 无效：端口号是 1 到 65535 之间的整数。")
                   .arg(trimmed, split->port) +
               form;
    return {};
}

} // namespace

std::optional<NetworkAddress> ParseNetworkAddress(const QString& name) {
    const QString trimmed = name.trimmed();
    // KindOfPort sees the trimmed name, so leading blanks do not hide the scheme.
    const PortKind kind = KindOfPort(trimmed);
    if (kind != PortKind::Tcp && kind != PortKind::Rfc2217)
        return std::nullopt;
    const std::optional<Split> split = SplitHostPort(RestAfterScheme(trimmed));
    if (!split || !HostLooksValid(*split))
        return std::nullopt;
    const std::optional<std::uint16_t> port = PortNumber(split->port);
    if (!port)
        return std::nullopt;
    return NetworkAddress{kind, split->host, *port};
}

QString CheckPortName(const QString& name) {
    const QString trimmed = name.trimmed();
    // Only network names are checked for form here; local and demo names always pass.
    switch (const PortKind kind = KindOfPort(trimmed)) {
    case PortKind::Local:
        return {};
    case PortKind::Demo:
        // The demo devices' names are checked against their own list where they are made.
        return {};
    case PortKind::Tcp:
    case PortKind::Rfc2217:
        return NetworkNameProblem(trimmed, kind);
    }
    // Reached only when kind holds a value outside the listed enumerators.
    return {};
}

} // namespace comm
#include <QCoreApplication>
