#pragma once
// Text <-> bytes for the send and receive paths and for the settings files, through glibc's
// iconv. The send and receive encodings never follow the locale: "ASCII" is GBK (code page
// 936), what the Windows program's "ASCII" is on the Chinese systems it comes from, and
// "UNICODE" is UTF-16LE. The locale's set serves the saved pane files only.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace crc {

// The values of TXEncoding and RXEncoding as stored in the settings file. The Windows program
// knows 0 and 1; the others come after them so that stored values keep their meaning. Any
// other value means ASCII.
enum TextEncoding {
    kEncodingAscii = 0,   // GBK
    kEncodingUnicode = 1, // UTF-16LE
    kEncodingUtf8 = 2,
    kEncodingLatin1 = 3, // ISO-8859-1
    kEncodingUtf16BE = 4,
};
inline constexpr int kEncodingCount = 5;

// The locale's character set name, e.g. "UTF-8" or "GBK".
QByteArray LocaleCharset();

// Characters the locale's set cannot hold become its replacement ("?").
QByteArray EncodeAnsi(const QString& text);
// Undecodable bytes become U+FFFD.
QString DecodeAnsi(QByteArrayView bytes);

// The same conversions with a named iconv character set in place of the locale's; an unknown
// name encodes to nothing and decodes to nothing.
QByteArray EncodeWithCharset(const QString& text, const QByteArray& charset);
QString DecodeWithCharset(QByteArrayView bytes, const QByteArray& charset);

QByteArray EncodeUtf16LE(const QString& text);
// An odd last byte is dropped; a lone surrogate becomes U+FFFD.
QString DecodeUtf16LE(QByteArrayView bytes);

// Text in a send encoding: its bytes, or the first character the encoding has no form for
// (a lone surrogate has none in any of them). Nothing is ever replaced by "?".
struct EncodedText {
    QByteArray bytes;
    std::optional<char32_t> refused;
};
EncodedText EncodeText(const QString& text, int encoding);
// "U+00E9 “é”": how a message names a character (a surrogate or a control character
// without its glyph).
QString DescribeCharacter(char32_t character);

// Decoding never fails: bytes that do not decode become U+FFFD, and an odd last byte of
// UTF-16 is dropped.
QString DecodeText(QByteArrayView bytes, int encoding);

// GBK (code page 936) for the settings files: nullopt when a character has no GBK form that
// decodes back to it.
std::optional<QByteArray> EncodeGbkStrict(const QString& text);
// Undecodable bytes become U+FFFD.
QString DecodeGbk(QByteArrayView bytes);
bool IsValidGbk(QByteArrayView bytes);

bool IsValidUtf8(QByteArrayView bytes);
// The length of the well-formed UTF-8 sequence at index i (no overlong forms, no surrogates,
// nothing above U+10FFFF), or 0 when none starts there.
qsizetype Utf8SequenceLength(QByteArrayView bytes, qsizetype i);

} // namespace crc
