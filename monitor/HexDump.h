#pragma once
// The hex dump view of a received frame, as hex editors show bytes: per row of 16 bytes the
// offset, the bytes in two groups of eight, and their ASCII column.
//   00000000  41 42 43 00 01 02 03 04  05 06 07 08 09 0A 0B 0C  |ABC.............|
#include <QByteArrayView>
#include <QString>

namespace monitor {

inline constexpr int kDumpRowBytes = 16;
inline constexpr int kDumpOffsetDigits = 8;

// The rows, joined by "\n"; no row for no bytes. A short last row keeps the ASCII column in
// its place.
QString HexDumpRows(QByteArrayView bytes);

// Where the k-th byte's two digits stand in a row (k from 0 to 15).
constexpr qsizetype DumpByteColumn(int k) {
    return kDumpOffsetDigits + 2 + 3 * k + (k >= kDumpRowBytes / 2 ? 1 : 0);
}

} // namespace monitor
