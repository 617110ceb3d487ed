/*
 * Turns typed hexadecimal text into canonical pairs and bytes, and renders bytes back as pairs.
 * NormalizeHexStr works on a copy, so a failure leaves the caller's text untouched; it pads odd
 * groups and joins them. HexStrToByteStr then reads the canonical pairs three characters at a
 * time.
 */
#include "crc/HexText.h"

#include <QList>

namespace crc {
namespace {

bool IsUpperHexDigit(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F');
}

int HexDigitValue(QChar c) {
    // Expects a character that passed IsUpperHexDigit: '0'-'9' give 0-9 and 'A'-'F' give 10-15.
    return c <= u'9' ? c.unicode() - u'0' : c.unicode() - u'A' + 10;
}

// Commas become spaces; false at the first character outside the alphabet.
bool ReplaceCommasChecked(QString& copy) {
    for (QChar& c : copy) {
        if (c == u',')
            c = u' ';
        else if (c != u' ' && !IsUpperHexDigit(c))
            return false;
    }
    return true;
}

// Concatenates the space-separated groups, giving each odd-length group a leading "0".
QString JoinGroupsPadded(const QString& spaced) {
    QString digits;
    digits.reserve(spaced.size() + spaced.size() / 2 + 1);
    for (const QStringView group : QStringView(spaced).split(u' ', Qt::SkipEmptyParts)) {
        // Example: "A 1B2" joins to "0A01B2": each odd group is padded on its own, so its digits
        // stay together.
        if (group.size() % 2 != 0)
            digits += u'0';
        digits += group;
    }
    return digits;
}

QString PairsWithSpaces(const QString& digits) {
    QString result;
    result.reserve(digits.size() + digits.size() / 2);
    for (qsizetype i = 0; i < digits.size(); i += 2) {
        if (i > 0)
            result += u' ';
        result += digits.mid(i, 2);
    }
    return result;
}

} // namespace

bool NormalizeHexStr(QString& text) {
    if (text.isEmpty())
        return false;
    QString copy = text;
    if (!ReplaceCommasChecked(copy))
        return false;
    // Text of only spaces and commas passes the check and normalises to empty text, returning
    // true.
    copy = copy.trimmed();
    // Without spaces the whole run is one group: "ABC" becomes "0ABC", then "0A BC".
    QString digits = copy.contains(u' ') ? JoinGroupsPadded(copy) : copy;
    if (digits.size() % 2 != 0)
        digits.prepend(u'0');
    text = PairsWithSpaces(digits);
    return true;
}

QByteArray HexStrToByteStr(const QString& text) {
    QString canonical = text;
    if (!NormalizeHexStr(canonical))
        return {};
    QByteArray bytes;
    bytes.reserve((canonical.size() + 1) / 3);
    // Steps of three cover the "HH " units; the i + 1 bound still reads the last pair, which has
    // no trailing space.
    for (qsizetype i = 0; i + 1 < canonical.size(); i += 3)
        bytes += static_cast<char>(HexDigitValue(canonical[i]) * 16 + HexDigitValue(canonical[i + 1]));
    return bytes;
}

QString BytesToHexStr(QByteArrayView bytes) {
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    // Written straight into the buffer: the receive path renders every byte of a flood here.
    QString result(bytes.size() * 3, Qt::Uninitialized);
    QChar* out = result.data();
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        *out++ = QChar(kDigits[value >> 4]);
        *out++ = QChar(kDigits[value & 0x0F]);
        *out++ = QChar(u' ');
    }
    return result;
}

QString TrimBlanks(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Everything up to U+0020 counts as blank, so tab, CR and LF are trimmed, while U+00A0 and
    // U+3000 are kept.
    while (begin < end && text[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

} // namespace crc
