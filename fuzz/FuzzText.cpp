/*
 * Splits a fuzz input into its choice byte, a decoded value and the file bytes. It also gives the
 * read-back form of a stored value and the failure report that stops the run.
 */
#include "fuzz/FuzzText.h"

#include "crc/TextCodec.h"

#include <QtEndian>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace fuzzing {
namespace {

QString CodePoints(QByteArrayView bytes) {
    std::vector<char32_t> points;
    // Reads whole four-byte groups, ignoring 1 to 3 trailing bytes. Each value is wrapped modulo
    // 0x110000 into the code-point range.
    for (qsizetype i = 0; i + 4 <= bytes.size(); i += 4) {
        char32_t point = qFromLittleEndian<quint32>(bytes.data() + i) % 0x110000;
        if (point >= 0xD800 && point <= 0xDFFF)
            point = 0xFFFD;
        points.push_back(point);
    }
    return QString::fromUcs4(points.data(), static_cast<qsizetype>(points.size()));
}

QString TextOf(QByteArrayView bytes, unsigned how) {
    switch (how % 3) {
    case 0:
        return QString::fromUtf8(bytes);
    case 1:
        return crc::DecodeGbk(bytes);
    default:
        return CodePoints(bytes);
    }
}

} // namespace

Input SplitInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView all(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (all.size() < 3)
        return Input{0, {}, all};
    Input input;
    input.choice = data[0];
    // The declared length is clamped to the bytes present. With 10 bytes and a length field of
    // 100, the value takes the last 7 bytes and the file is empty.
    const qsizetype length = std::min<qsizetype>(qFromLittleEndian<quint16>(data + 1), all.size() - 3);
    input.value = TextOf(all.sliced(3, length), input.choice >> 4);
    input.file = all.sliced(3 + length);
    return input;
}

QString AsReadBack(const QString& written) {
    QString text = written;
    // CRLF is replaced first, so the pair becomes one blank rather than two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    if (text.size() > 2047) {
        // A dangling high surrogate is dropped, so the result may be 2046 characters.
        text.truncate(2047);
        if (text.back().isHighSurrogate())
            text.chop(1);
    }
    return text;
}

void Fail(const char* invariant, const QString& detail) {
    std::fprintf(stderr, "invariant broken: %s\n%s\n", invariant, detail.toUtf8().constData());
    std::abort();
}

} // namespace fuzzing
