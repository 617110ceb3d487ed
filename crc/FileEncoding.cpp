/*
 * Applies the reading and writing rules. ShapeOfUtf8 scans the bytes once as UTF-8, and
 * DetectFileEncoding weighs that shape against GBK validity. ChooseFileBytes tries GBK first and
 * keeps it only when those bytes would be detected as GBK again.
 */
#include "crc/FileEncoding.h"

#include "crc/TextCodec.h"

#include <algorithm>

namespace crc {
namespace {

struct Utf8Shape {
    bool valid = true;
    bool nonAscii = false;
    bool twoByteCharacters = false; // any character from U+0080 to U+07FF
};

Utf8Shape ShapeOfUtf8(QByteArrayView bytes) {
    Utf8Shape shape;
    for (qsizetype i = 0; i < bytes.size();) {
        const qsizetype length = Utf8SequenceLength(bytes, i);
        if (length == 0) {
            shape.valid = false;
            return shape;
        }
        // One pass records all the detection needs; it stops at the first invalid sequence.
        shape.nonAscii = shape.nonAscii || length > 1;
        shape.twoByteCharacters = shape.twoByteCharacters || length == 2;
        i += length;
    }
    return shape;
}

} // namespace

FileEncoding DetectFileEncoding(QByteArrayView bytes) {
    if (bytes.startsWith(kUtf8Bom))
        return FileEncoding::Utf8;
    const Utf8Shape shape = ShapeOfUtf8(bytes);
    if (!shape.valid || !shape.nonAscii)
        return FileEncoding::Gbk;
    if (!shape.twoByteCharacters)
        return FileEncoding::Utf8;
    // Valid UTF-8 with two-byte characters could be either encoding: GBK is chosen whenever the
    // same bytes are also valid GBK.
    return IsValidGbk(bytes) ? FileEncoding::Gbk : FileEncoding::Utf8;
}

std::optional<QByteArray> EncodeIn(const QString& text, FileEncoding encoding) {
    if (encoding == FileEncoding::Utf8)
        return text.toUtf8();
    return EncodeGbkStrict(text);
}

QString DecodeIn(QByteArrayView bytes, FileEncoding encoding) {
    // Most lines of these files are ASCII, the same in both encodings: no converter needed.
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return QString::fromLatin1(bytes);
    return encoding == FileEncoding::Utf8 ? QString::fromUtf8(bytes) : DecodeGbk(bytes);
}

QByteArray ChooseFileBytes(const FileRenderer& render) {
    // A GBK rendering that would read back as UTF-8 is dropped, so the written file decodes to the
    // text it came from.
    if (auto gbk = render(FileEncoding::Gbk); gbk && DetectFileEncoding(*gbk) == FileEncoding::Gbk)
        return std::move(*gbk);
    return kUtf8Bom.toByteArray() + render(FileEncoding::Utf8).value_or(QByteArray());
}

QString DecodeFileText(QByteArrayView bytes) {
    const FileEncoding encoding = DetectFileEncoding(bytes);
    // The mark is detected first and stripped after, so it never reaches the decoded text.
    if (bytes.startsWith(kUtf8Bom))
        bytes = bytes.sliced(kUtf8Bom.size());
    return DecodeIn(bytes, encoding);
}

QByteArray EncodeFileText(const QString& text) {
    return ChooseFileBytes([&text](FileEncoding encoding) { return EncodeIn(text, encoding); });
}

} // namespace crc
