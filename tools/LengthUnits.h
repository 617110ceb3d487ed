#pragma once
// Mil, inch and millimetre conversions in 80-bit extended precision (long double on x86-64
// Linux), and the 15-significant-digit text the converter window shows.
#include <QString>
#include <array>

namespace tools {

enum class LengthUnit { Mil, Inch, Millimetre };

// The value of x in the two other units, in row order (mil, inch, millimetre without the
// unit converted from), each evaluated left to right in extended precision.
std::array<long double, 2> ConvertLength(LengthUnit from, long double x);

// At most 15 significant digits, rounded half away from zero, no trailing zeros. Plain
// digits for magnitudes from 0.0001 up to below 10^15, otherwise "d.dddE-n" / "dE15"
// (no "+", no leading zeros in the exponent). Zero is "0"; infinities and NaN "INF", "-INF",
// "NAN".
QString FormatSignificant15(long double value, QChar decimalPoint);

} // namespace tools
