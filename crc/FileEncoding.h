#pragma once
// The character encoding of the text files shared with the Windows program: the settings file
// and the command-set files. One rule for reading and one for writing, so that every text we
// write reads back exactly and the Windows program's GBK files read right.
//
// Reading: a file that starts with the UTF-8 byte-order mark is UTF-8. Any other file is GBK
// (code page 936, what the Windows program writes on a Chinese system; 0x80 is the euro sign)
// unless its bytes are plainly UTF-8: valid UTF-8 holding non-ASCII characters that are all
// three or four bytes long (Chinese, symbols, emoji), or valid UTF-8 that is no GBK at all.
// Validity alone cannot decide: the GBK bytes of hundreds of common characters ("停止" is
// CD A3 D6 B9) are also valid UTF-8 of two-byte characters.
//
// Writing: GBK when every character has a GBK form and the bytes read back as GBK under the
// rule above; otherwise UTF-8 behind the byte-order mark.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <optional>

namespace crc {

enum class FileEncoding { Gbk, Utf8 };

inline constexpr QByteArrayView kUtf8Bom("\xEF\xBB\xBF");

// The reading rule, on a whole file's bytes, byte-order mark included.
FileEncoding DetectFileEncoding(QByteArrayView bytes);

// Text to and from one encoding, without a byte-order mark. Encoding in GBK gives nullopt when
// a character has no GBK form; undecodable bytes become U+FFFD.
std::optional<QByteArray> EncodeIn(const QString& text, FileEncoding encoding);
QString DecodeIn(QByteArrayView bytes, FileEncoding encoding);

// The writing rule, for a file that render() gives in either encoding (nullopt: not in that
// one). The answer carries the byte-order mark when it is UTF-8.
using FileRenderer = std::function<std::optional<QByteArray>(FileEncoding)>;
QByteArray ChooseFileBytes(const FileRenderer& render);

// Both rules on a whole text.
QString DecodeFileText(QByteArrayView bytes);
QByteArray EncodeFileText(const QString& text);

} // namespace crc
