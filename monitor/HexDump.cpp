/*
 * HexDumpRows cuts the bytes into rows of kDumpRowBytes and AppendRow writes each one as offset,
 * two groups of hex bytes and an ASCII column.
 */
#include "monitor/HexDump.h"

namespace monitor {
namespace {

constexpr char kDigits[] = "0123456789ABCDEF";

void AppendRow(QString& out, QByteArrayView row, qsizetype offset) {
    // Eight upper-case hex digits and two spaces: row 2 starts "00000020  ".
    out += QStringLiteral("%1  ").arg(offset, kDumpOffsetDigits, 16, QLatin1Char('0')).toUpper();
    for (int k = 0; k < kDumpRowBytes; ++k) {
        if (k < row.size()) {
            const auto byte = static_cast<uchar>(row[k]);
            out += QLatin1Char(kDigits[byte >> 4]);
            out += QLatin1Char(kDigits[byte & 0xF]);
            out += QLatin1Char(' ');
        } else {
            // Three spaces per missing byte keep the ASCII column in place on a short row.
            out += QLatin1String("   ");
        }
        if (k == kDumpRowBytes / 2 - 1)
            out += QLatin1Char(' ');
    }
    out += QLatin1String(" |");
    for (const char byte : row)
        out += (byte >= 0x20 && byte < 0x7F) ? QLatin1Char(byte) : QLatin1Char('.');
    out += QLatin1Char('|');
}

} // namespace

QString HexDumpRows(QByteArrayView bytes) {
    QString out;
    // Rounds up: 17 bytes need 2 rows, 0 bytes none, giving an empty string.
    const qsizetype rows = (bytes.size() + kDumpRowBytes - 1) / kDumpRowBytes;
    // A full row takes 59 characters up to the last byte, plus " |", 16 ASCII characters, "|" and
    // the newline: 79.
    out.reserve(rows * (DumpByteColumn(kDumpRowBytes) + 2 + kDumpRowBytes + 2));
    for (qsizetype row = 0; row < rows; ++row) {
        if (row > 0)
            out += QLatin1Char('\n');
        const qsizetype offset = row * kDumpRowBytes;
        AppendRow(out, bytes.sliced(offset, std::min<qsizetype>(kDumpRowBytes, bytes.size() - offset)),
                  offset);
    }
    return out;
}

} // namespace monitor
