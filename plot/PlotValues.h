#pragma once
// The numbers a received frame carries for the live plot: in TXT mode the columns of a line of
// text, in HEX mode fields at fixed byte offsets. Plain functions, no widgets.
#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>
#include <array>
#include <optional>

namespace plot {

inline constexpr int kMaxCurves = 8;

// One TXT frame's columns. Fields are separated by runs of blanks (spaces, tabs, line ends),
// commas and semicolons; column i is curve i.
struct TextSample {
    std::array<std::optional<double>, kMaxCurves> values{}; // a column that held no number is empty
    int columns = 0;                                        // fields found, at most kMaxCurves
    int malformedFields = 0; // fields among those that were not a finite number
    int extraFields = 0;     // fields after the eighth, not read
};

TextSample ParseTextSample(QStringView frame);

enum class ByteOrder { Little, Big };

// Where one curve's value sits in a HEX frame.
struct HexField {
    int offset = 0; // of the first byte, from 0
    int width = 1;  // 1, 2 or 4 bytes
    ByteOrder order = ByteOrder::Little;
    bool isSigned = false;

    int end() const { return offset + width; }
    friend bool operator==(const HexField&, const HexField&) = default;
};

// The field's value, or nothing when the frame is shorter than the field or the field is not
// one of the widths above.
std::optional<double> ExtractHexValue(QByteArrayView frame, const HexField& field);

// The first maxBytes bytes of a HEX frame's text ("01 A0 FF "); anything but hexadecimal digits
// separates them, so the spacing does not matter. A lone digit at the end is no byte.
QByteArray HexTextBytes(QStringView hexText, qsizetype maxBytes);

} // namespace plot
