#pragma once
// Number parsing with the messages users of the Windows program know.
#include <QString>

namespace core {

// Whole number in 32 bits: optional leading blanks, optional sign, decimal digits or a
// "$", "0x" or "0X" hexadecimal prefix, nothing after. Otherwise throws AppError
// "'%s' is not a valid integer value" with the text in place of %s.
int StrToInt(const QString& text);

// Like StrToInt, but returns the fallback instead of throwing.
int StrToIntDef(const QString& text, int fallback);

// Decimal number in 80-bit extended precision (long double on x86-64 Linux): optional sign,
// the locale's decimal separator, optional exponent; blanks around it are dropped. Otherwise
// throws AppError "'%s' is not a valid floating point value".
long double StrToFloat(const QString& text);

// The value of one hexadecimal digit, either case; -1 for any other character.
int HexDigitValue(QChar c);

} // namespace core
