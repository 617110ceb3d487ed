#pragma once
// Hexadecimal command text: pairs of two upper-case digits separated by single spaces.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace crc {

// Validates typed text (digits, "A"-"F", blanks, commas) and rewrites it into canonical form.
// Invalid text: returns false and leaves the text untouched. Never throws.
bool NormalizeHexStr(QString& text);
// The bytes of a normalised copy of the text; empty when the text is invalid.
QByteArray HexStrToByteStr(const QString& text);
// Each byte as two upper-case digits and one space, the trailing space included.
QString BytesToHexStr(QByteArrayView bytes);

// The text without leading and trailing characters up to U+0020 (controls and line breaks
// included, nothing above U+0020): the blank rule of the send and checksum commands.
QString TrimBlanks(const QString& text);

} // namespace crc
