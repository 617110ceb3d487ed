// The hex dump rows of a received frame: offset, sixteen bytes in two groups, the ASCII column.
#include "monitor/HexDump.h"
#include "tests/support/QtPrinters.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

QByteArray Counting(int size) {
    QByteArray bytes;
    for (int n = 0; n < size; ++n)
        bytes.append(static_cast<char>(n));
    return bytes;
}

TEST(HexDumpTest, RowsOfSixteenWithTheirOffsetAndAsciiColumn) {
    const struct {
        const char* name;
        QByteArray bytes;
        QString rows;
    } cases[] = {
        {"no byte", {}, ""},
        {"one byte", "A", "00000000  41                                                |A|"},
        {"one row", QByteArray("0123456789") + Counting(6),
         "00000000  30 31 32 33 34 35 36 37  38 39 00 01 02 03 04 05  |0123456789......|"},
        {"one more",
         QByteArray("~") + QByteArray::fromHex("7F80FF20") + QByteArray("abcdefghijk") + QByteArray("|"),
         "00000000  7E 7F 80 FF 20 61 62 63  64 65 66 67 68 69 6A 6B  |~... abcdefghijk|\n"
         "00000010  7C                                                |||"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(monitor::HexDumpRows(c.bytes), c.rows) << c.name;
    // Offsets go on in hex past the first rows.
    EXPECT_TRUE(monitor::HexDumpRows(Counting(300)).split('\n').last().startsWith("00000120  20 21 22 23"));
}

} // namespace
