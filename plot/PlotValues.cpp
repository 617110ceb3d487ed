/*
 * Turns received frames into plot numbers. A TXT line is split into at most kMaxCurves fields,
 * each read as a finite double. A HEX frame's text is first turned into bytes, then each curve's
 * field is read from its fixed offset as an unsigned or sign-extended integer. The functions keep
 * no state, so they can be called in any order. HexTextBytes stops at the byte count its caller
 * asks for.
 */
#include "plot/PlotValues.h"

#include "core/Conversions.h"

#include <cmath>
#include <cstdint>

namespace plot {
namespace {

bool IsSeparator(QChar c) {
    return c.isSpace() || c == QLatin1Char(',') || c == QLatin1Char(';');
}

// A field that parses but is not finite (infinity or NaN) is refused as well, so it counts as
// malformed rather than reaching the plot.
std::optional<double> FiniteNumber(QStringView field) {
    bool ok = false;
    const double value = field.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

TextSample ParseTextSample(QStringView frame) {
    TextSample sample;
    qsizetype at = 0;
    const qsizetype size = frame.size();
    while (true) {
        while (at < size && IsSeparator(frame[at]))
            ++at;
        if (at == size)
            return sample;
        const qsizetype start = at;
        while (at < size && !IsSeparator(frame[at]))
            ++at;
        // Once every column is taken, the loop still scans each later field but only counts it, so
        // extraFields covers the whole line.
        if (sample.columns == kMaxCurves) {
            ++sample.extraFields;
            continue;
        }
        const std::optional<double> value = FiniteNumber(frame.sliced(start, at - start));
        if (!value)
            ++sample.malformedFields;
        // A malformed field still takes its column and leaves that curve empty, so later fields
        // keep their curve index: "1 x 3" gives curve 0 = 1, curve 1 empty, curve 2 = 3.
        sample.values[sample.columns++] = value;
    }
}

std::optional<double> ExtractHexValue(QByteArrayView frame, const HexField& field) {
    if (field.width != 1 && field.width != 2 && field.width != 4)
        return std::nullopt;
    if (field.offset < 0 || field.end() > frame.size())
        return std::nullopt;
    std::uint32_t bits = 0;
    for (int i = 0; i < field.width; ++i) {
        // Big endian takes the bytes in stream order. Little endian walks them backwards, so the
        // byte at the lowest offset ends up least significant.
        const int index = field.order == ByteOrder::Big ? i : field.width - 1 - i;
        bits = (bits << 8) | static_cast<std::uint8_t>(frame[field.offset + index]);
    }
    if (!field.isSigned)
        return static_cast<double>(bits);
    const int shift = 32 - 8 * field.width; // the field's top bit becomes the sign bit
    // Width 2 gives shift 16: bits 0xFFFE become 0xFFFE0000, which is negative as int32, and
    // shifting back gives -2. Width 4 shifts by 0.
    return static_cast<double>(static_cast<std::int32_t>(bits << shift) >> shift);
}

QByteArray HexTextBytes(QStringView hexText, qsizetype maxBytes) {
    QByteArray bytes;
    int high = -1;
    for (qsizetype at = 0; at < hexText.size() && bytes.size() < maxBytes; ++at) {
        const int digit = core::HexDigitValue(hexText[at]);
        if (digit < 0) {
            // A non-digit drops any half-read digit, so "A B" yields no byte while "AB" yields
            // 0xAB.
            high = -1;
            continue;
        }
        if (high < 0) {
            high = digit;
            continue;
        }
        bytes.append(static_cast<char>(high << 4 | digit));
        high = -1;
    }
    return bytes;
}

} // namespace plot
