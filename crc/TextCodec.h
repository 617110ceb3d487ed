#pragma once
// Text <-> bytes for the send and receive paths and for the settings files, through glibc's
// iconv. "ASCII" is the character set of the user's locale (nl_langinfo(CODESET) after
// setlocale(LC_ALL, "")); "UNICODE" is UTF-16LE.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace crc {

enum TextEncoding { kEncodingAscii = 0, kEncodingUnicode = 1 };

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

// Encoding 1 is UTF-16LE; every other value the locale's set.
QByteArray EncodeText(const QString& text, int encoding);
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
