/*
 * Converts lengths between mils, inches and millimetres in long double and formats results to 15
 * significant digits. RoundedDigits prints the magnitude with many digits and rounds that text by
 * hand. PlainNotation or ScientificNotation then places the decimal point from the exponent.
 * FormatSignificant15 handles sign, zero, infinity and NaN before choosing between the two
 * notations.
 */
#include "tools/LengthUnits.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tools {
namespace {

constexpr long double kInchesPerMil = 0.001L;
constexpr long double kMillimetresPerMil = 0.0254L;
constexpr long double kMilsPerInch = 1000.0L;

constexpr int kSignificantDigits = 15;

struct Decimal {
    QString digits;   // significant digits, first one not zero
    // The exponent is the power of ten of the first digit: 1234.5 has digits "12345" and exponent
    // 3.
    int exponent = 0; // value = d.ddd x 10^exponent
};

// The digits of |value| rounded half away from zero to 15 significant digits. Printing 46
// digits first makes the tie test exact: a long double that is not a tie differs from one by
// far more than the last of those digits.
Decimal RoundedDigits(long double magnitude) {
    char buffer[96];
    // %.45Le prints one digit, the point and 45 more, 46 digits in all, followed by e and a signed
    // exponent; 96 bytes holds that with room to spare.
    std::snprintf(buffer, sizeof buffer, "%.45Le", magnitude);
    const QString text = QString::fromLatin1(buffer);
    const qsizetype e = text.indexOf(u'e');
    // Dropping the point leaves the 46 digits, so all[15] is the first digit past the 15 kept.
    QString all = text.left(e).remove(u'.');
    int exponent = text.mid(e + 1).toInt();
    QString digits = all.left(kSignificantDigits);
    // Only the 16th digit decides: 5 or more rounds up, which is half away from zero because the
    // magnitude is never negative.
    if (all[kSignificantDigits] >= u'5') {
        int i = kSignificantDigits - 1;
        // Trailing 9s turn to 0 as the carry moves left: kept digits "199999999999999" followed by
        // a 5 become "200000000000000".
        for (; i >= 0 && digits[i] == u'9'; --i)
            digits[i] = u'0';
        if (i >= 0) {
            digits[i] = QChar(digits[i].unicode() + 1);
        } else {
            // Every kept digit was 9, so the result is 1 followed by zeros, one digit too long;
            // the last digit is dropped and the exponent rises, turning 9.99…95 into 1 × 10^1.
            digits.prepend(u'1');
            digits.chop(1);
            ++exponent;
        }
    }
    // Trailing zeros are removed, so 2.5 prints as "2.5", while at least one digit always remains.
    while (digits.size() > 1 && digits.endsWith(u'0'))
        digits.chop(1);
    return {digits, exponent};
}

QString PlainNotation(const Decimal& d, QChar decimalPoint) {
    const int integerDigits = d.exponent + 1;
    // Exponent -3 gives integerDigits -2, so digits "123" print as "0" + point + "00" + "123",
    // which is 0.00123.
    if (integerDigits <= 0)
        return QStringLiteral("0") + decimalPoint + QString(-integerDigits, u'0') + d.digits;
    // Digits "12" with exponent 4 are padded to "12000".
    if (d.digits.size() <= integerDigits)
        return d.digits + QString(integerDigits - d.digits.size(), u'0');
    // Otherwise the point splits the digits: "12345" with exponent 1 gives "12.345".
    return d.digits.left(integerDigits) + decimalPoint + d.digits.mid(integerDigits);
}

QString ScientificNotation(const Decimal& d, QChar decimalPoint) {
    // One leading digit is kept: "125" with exponent -7 gives "1.25E-7", and a single digit gives
    // "1E15".
    QString text = d.digits.left(1);
    if (d.digits.size() > 1)
        text += decimalPoint + d.digits.mid(1);
    return text + u'E' + QString::number(d.exponent);
}

} // namespace

std::array<long double, 2> ConvertLength(LengthUnit from, long double x) {
    switch (from) {
    case LengthUnit::Mil:
        // Results come in the order of the other two rows: from mil, inch first and then
        // millimetre.
        return {x * kInchesPerMil, x * kMillimetresPerMil};
    case LengthUnit::Inch:
        // Inch to millimetre goes through mils: 1 × 1000 × 0.0254 = 25.4.
        return {x * kMilsPerInch, x * kMilsPerInch * kMillimetresPerMil};
    case LengthUnit::Millimetre:
        return {x / kMillimetresPerMil, x / kMillimetresPerMil * kInchesPerMil};
    }
    // Reached only for a value outside the three enumerators; x is returned unchanged for both.
    return {x, x};
}

QString FormatSignificant15(long double value, QChar decimalPoint) {
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (value == 0)
        return QStringLiteral("0");
    const Decimal d = RoundedDigits(std::fabs(value));
    // Exponents -4 to 14 print plainly: 0.0001 stays plain, while 0.00001 becomes "1E-5" and 10^15
    // becomes "1E15".
    const bool plain = d.exponent >= -4 && d.exponent <= 14;
    const QString text = plain ? PlainNotation(d, decimalPoint) : ScientificNotation(d, decimalPoint);
    return value < 0 ? u'-' + text : text;
}

} // namespace tools
