// The numbers the live plot reads from frames: TXT columns and HEX fields.
#include "plot/PlotValues.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using plot::ByteOrder;
using plot::HexField;

// Lets the case tables write an empty column as `_` so their rows stay short.
constexpr std::nullopt_t _ = std::nullopt; // a column without a number

// One text frame with the columns, malformed count and extra count it should parse to.
struct TextCase {
    const char* name;
    QString frame;
    std::vector<std::optional<double>> values; // the columns found, in order
    // Fields found within the first kMaxCurves columns that are not a finite number: a word,
    // "nan", "inf" or "1..2" each count one.
    int malformed;
    // Fields past column kMaxCurves, counted whatever they hold: "9 x 11" gives 3.
    int extra;
};

// Any run of blanks, tabs, commas and semicolons is one separator, and a trailing "\r\n" adds no
// column. A field that is not a number still takes its column, so "T=21.5 7" puts 7 in column 1.
TEST(PlotTextSample, ColumnsByBlanksCommasAndSemicolons) {
    const TextCase cases[] = {
        {"one number", "42", {42}, 0, 0},
        {"blanks", "1 2\t3", {1, 2, 3}, 0, 0},
        {"commas and semicolons with the line end", "1.5,-2;3e2\r\n", {1.5, -2, 300}, 0, 0},
        {"a run of separators is one", "  +4 ,; 5,,6  ", {4, 5, 6}, 0, 0},
        {"eight columns", "1 2 3 4 5 6 7 8", {1, 2, 3, 4, 5, 6, 7, 8}, 0, 0},
        {"a word keeps its column empty", "1,abc,3", {1, _, 3}, 1, 0},
        {"a number glued to a word", "T=21.5 7", {_, 7}, 1, 0},
        {"not finite", "nan inf -inf 2", {_, _, _, 2}, 3, 0},
        {"two points", "1..2", {_}, 1, 0},
        {"a comma as decimal mark splits", "3,25", {3, 25}, 0, 0},
        {"ninth and later columns are counted, not read",
         "1 2 3 4 5 6 7 8 9 x 11",
         {1, 2, 3, 4, 5, 6, 7, 8},
         0,
         3},
        {"empty frame", "", {}, 0, 0},
        {"only a line end", "\r\n", {}, 0, 0},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        const plot::TextSample sample = plot::ParseTextSample(c.frame);
        // The columns count includes empty columns. ASSERT_EQ guards the indexing into c.values
        // below.
        ASSERT_EQ(sample.columns, static_cast<int>(c.values.size()));
        // All kMaxCurves slots are checked, so slots past the found columns must be nullopt.
        for (int column = 0; column < plot::kMaxCurves; ++column) {
            const std::optional<double> expected =
                column < sample.columns ? c.values[static_cast<std::size_t>(column)] : std::nullopt;
            EXPECT_EQ(sample.values[column], expected) << "column " << column;
        }
        EXPECT_EQ(sample.malformedFields, c.malformed);
        EXPECT_EQ(sample.extraFields, c.extra);
    }
}

TEST(PlotHexField, OffsetWidthByteOrderAndSign) {
    // Offsets 0 to 7 hold 01 FF 80 00 12 34 56 78. Each field gives offset, width in bytes, byte
    // order and signedness.
    const QByteArray frame = QByteArray::fromHex("01FF800012345678");
    const struct {
        const char* name;
        HexField field;
        std::optional<double> expected;
    } cases[] = {
        {"first byte", {0, 1, ByteOrder::Little, false}, 1},
        {"byte unsigned", {1, 1, ByteOrder::Little, false}, 255},
        {"byte signed", {1, 1, ByteOrder::Little, true}, -1},
        {"byte order is nothing to one byte", {2, 1, ByteOrder::Big, true}, -128},
        {"two bytes little", {1, 2, ByteOrder::Little, false}, 0x80FF},
        {"two bytes big", {1, 2, ByteOrder::Big, false}, 0xFF80},
        {"two bytes big signed", {1, 2, ByteOrder::Big, true}, -128},
        {"two bytes little signed, positive", {2, 2, ByteOrder::Little, true}, 0x0080},
        {"two bytes big signed, lowest", {2, 2, ByteOrder::Big, true}, -32768},
        {"four bytes big", {4, 4, ByteOrder::Big, false}, 0x12345678},
        {"four bytes little", {4, 4, ByteOrder::Little, false}, 0x78563412},
        {"four bytes big signed", {1, 4, ByteOrder::Big, true}, -8388590.0}, // FF 80 00 12
        {"four bytes unsigned, top bit set", {1, 4, ByteOrder::Big, false}, 4286578706.0},
        {"last byte", {7, 1, ByteOrder::Little, false}, 0x78},
        {"runs past the end", {7, 2, ByteOrder::Little, false}, std::nullopt},
        {"starts past the end", {8, 1, ByteOrder::Little, false}, std::nullopt},
        {"three bytes is no width", {0, 3, ByteOrder::Little, false}, std::nullopt},
        {"negative offset", {-1, 1, ByteOrder::Little, false}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plot::ExtractHexValue(frame, c.field), c.expected) << c.name;
    EXPECT_EQ(plot::ExtractHexValue(QByteArray(), HexField{}), std::nullopt) << "empty frame";
}

// Each pair of adjacent hex digits, in either case, becomes one byte, up to maxBytes. A digit with
// no neighbouring digit is skipped, and other characters give nothing.
TEST(PlotHexField, BytesFromTheFramesTextWhateverTheSpacing) {
    const struct {
        const char* name;
        QString text;
        qsizetype maxBytes;
        QByteArray expected;
    } cases[] = {
        {"as the monitor shows it", "01 A0 FF ", 8, QByteArray::fromHex("01A0FF")},
        {"only the bytes asked for", "01 A0 FF ", 2, QByteArray::fromHex("01A0")},
        {"no spacing", "01a0", 8, QByteArray::fromHex("01A0")},
        {"a lone digit is no byte", "0 1A 2", 8, QByteArray::fromHex("1A")},
        {"nothing asked", "01 02 ", 0, QByteArray()},
        {"no digits", "RX", 8, QByteArray()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plot::HexTextBytes(c.text, c.maxBytes), c.expected) << c.name;
}

} // namespace
