/*
 * Converts text through iconv descriptors that are cached per thread, with UTF-16LE always on one
 * side. Encoding feeds the string's UTF-16LE bytes to iconv; decoding produces UTF-16LE and reads
 * it back into a QString. RunIconv drives each conversion through a fixed buffer and passes bad
 * input to a handler that either writes a replacement and skips it, or refuses. Strict GBK
 * encoding checks its result by decoding it again.
 */
#include "crc/TextCodec.h"

#include <QList>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cerrno>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <map>
#include <memory>
#include <type_traits>
#include <utility>

namespace crc {
namespace {

// glibc's "GBK", "CP936" and "WINDOWS-936" are one converter; it follows Windows code page 936
// (0x80 is the euro sign, A1A4 the middle dot), unlike GB18030, which adds four-byte forms.
constexpr char kGbkCharset[] = "GBK";
constexpr char kUtf16LE[] = "UTF-16LE";
// The replacement character's UTF-16LE bytes, appended when decoding meets bytes it cannot
// convert.
constexpr char kReplacementUtf16LE[] = "\xFD\xFF"; // U+FFFD
constexpr char16_t kReplacementCharacter = 0xFFFD;

struct IconvCloser {
    void operator()(void* descriptor) const { iconv_close(static_cast<iconv_t>(descriptor)); }
};
using IconvHandle = std::unique_ptr<std::remove_pointer_t<iconv_t>, IconvCloser>;

struct LocaleFreer {
    void operator()(locale_t locale) const { freelocale(locale); }
};
using LocaleHandle = std::unique_ptr<std::remove_pointer_t<locale_t>, LocaleFreer>;

// iconv descriptors carry conversion state and are not thread-safe: each thread keeps its own.
iconv_t Converter(const QByteArray& to, const QByteArray& from) {
    // Keyed by (to, from). A failed iconv_open leaves an empty handle in the map, so each later
    // call returns null without trying again.
    thread_local std::map<std::pair<QByteArray, QByteArray>, IconvHandle> cache;
    auto [entry, inserted] = cache.try_emplace({to, from});
    if (inserted) {
        const iconv_t descriptor = iconv_open(to.constData(), from.constData());
        if (descriptor != reinterpret_cast<iconv_t>(-1))
            entry->second.reset(descriptor);
    }
    return entry->second.get();
}

// What to do at input iconv cannot convert: write a replacement and step over the input
// (returning true), or give up (false). `in` and `inLeft` describe the input from that point;
// `error` is EILSEQ for an invalid sequence, EINVAL for one cut short by the end of the input.
struct Position {
    // References to RunIconv's own cursor, so a Skip made in the handler moves the conversion
    // forward.
    char*& in;
    size_t& inLeft;
    int error;
};

template <typename InvalidInputHandler>
std::optional<QByteArray> RunIconv(iconv_t descriptor, QByteArrayView input, InvalidInputHandler onInvalid) {
    // Resets the shift state, since a cached descriptor may still hold state from an earlier
    // conversion that stopped midway.
    iconv(descriptor, nullptr, nullptr, nullptr, nullptr);
    QByteArray output;
    std::array<char, 4096> buffer;
    char* in = const_cast<char*>(input.data());
    size_t inLeft = static_cast<size_t>(input.size());
    const auto drain = [&](bool flush) {
        char* out = buffer.data();
        size_t outLeft = buffer.size();
        const size_t result = flush ? iconv(descriptor, nullptr, nullptr, &out, &outLeft)
                                    : iconv(descriptor, &in, &inLeft, &out, &outLeft);
        const int error = errno;
        output.append(buffer.data(), out - buffer.data());
        // Gives 0 on success, or else the errno value; E2BIG only means the buffer filled up, and
        // the loop drains again from where iconv stopped.
        return result == static_cast<size_t>(-1) ? error : 0;
    };
    while (inLeft > 0) {
        const int error = drain(false);
        if (error == 0 || error == E2BIG)
            continue;
        if (error != EILSEQ && error != EINVAL)
            return std::nullopt;
        Position position{in, inLeft, error};
        // A handler that returns true must have advanced the input; otherwise the same error comes
        // back on the next pass.
        if (!onInvalid(output, position))
            return std::nullopt;
    }
    // The flush writes any last bytes a stateful target still holds, again in buffer-sized pieces.
    while (drain(true) == E2BIG) {
    }
    return output;
}

void Skip(Position& position, size_t count) {
    count = std::min(count, position.inLeft);
    position.in += count;
    position.inLeft -= count;
}

char16_t Utf16UnitAt(const char* bytes) {
    return qFromLittleEndian<char16_t>(bytes);
}

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The UTF-16LE bytes of the one character that starts at the position: a pair or a single unit.
size_t CharacterLength(const Position& position) {
    if (position.inLeft >= 4 && IsHighSurrogate(Utf16UnitAt(position.in)) &&
        IsLowSurrogate(Utf16UnitAt(position.in + 2)))
        return 4;
    return 2;
}

// A surrogate without its partner at unit index i of UTF-16LE bytes holding unitCount units.
bool IsLoneSurrogateAt(QByteArrayView bytes, qsizetype i, qsizetype unitCount) {
    const char16_t unit = Utf16UnitAt(bytes.data() + 2 * i);
    if (IsHighSurrogate(unit))
        return i + 1 >= unitCount || !IsLowSurrogate(Utf16UnitAt(bytes.data() + 2 * i + 2));
    if (IsLowSurrogate(unit))
        return i == 0 || !IsHighSurrogate(Utf16UnitAt(bytes.data() + 2 * i - 2));
    return false;
}

std::optional<QByteArray> EncodeUtf16Input(const QString& text, const QByteArray& charset, bool strict) {
    const iconv_t descriptor = Converter(charset, kUtf16LE);
    if (descriptor == nullptr)
        return std::nullopt;
    return RunIconv(descriptor, EncodeUtf16LE(text), [strict](QByteArray& output, Position& position) {
        // Strict mode fails at the first character it cannot convert, instead of writing '?'.
        if (strict)
            return false;
        output += '?';
        Skip(position, CharacterLength(position));
        return true;
    });
}

// The first surrogate without its partner, if any: no encoding has a form for it.
std::optional<char32_t> FirstLoneSurrogate(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text[i];
        if (unit.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (unit.isSurrogate())
            return unit.unicode();
    }
    return std::nullopt;
}

QByteArray SwapByteOrder(QByteArray bytes) {
    // Swaps each pair of bytes, turning UTF-16LE into UTF-16BE and back; an odd last byte stays
    // where it is.
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        std::swap(bytes[i], bytes[i + 1]);
    return bytes;
}

// GBK has no state between characters, so the character that keeps a text from encoding is the
// first one that does not encode on its own.
char32_t FirstCharacterWithoutGbkForm(const QString& text) {
    const QList<uint> characters = text.toUcs4();
    for (const uint character : characters) {
        const char32_t code = character;
        // Each code point is encoded on its own, one iconv run per character, so this runs only
        // after the whole text has failed.
        if (!EncodeGbkStrict(QString::fromUcs4(&code, 1)))
            return code;
    }
    // When every character encodes on its own, U+FFFD is reported.
    return kReplacementCharacter;
}

} // namespace

QByteArray LocaleCharset() {
    // The same answer as nl_langinfo(CODESET) after setlocale(LC_ALL, ""), without touching the
    // process-wide locale.
    static const QByteArray charset = [] {
        const LocaleHandle userLocale(newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr)));
        if (!userLocale)
            return QByteArray("ANSI_X3.4-1968");
        return QByteArray(nl_langinfo_l(CODESET, userLocale.get()));
    }();
    return charset;
}

QByteArray EncodeWithCharset(const QString& text, const QByteArray& charset) {
    // An unknown charset gives empty bytes; a character without a form becomes '?', and a
    // surrogate pair gives a single '?'.
    return EncodeUtf16Input(text, charset, false).value_or(QByteArray());
}

QString DecodeWithCharset(QByteArrayView bytes, const QByteArray& charset) {
    const iconv_t descriptor = Converter(kUtf16LE, charset);
    if (descriptor == nullptr)
        return {};
    const std::optional<QByteArray> utf16 =
        RunIconv(descriptor, bytes, [](QByteArray& output, Position& position) {
            output.append(kReplacementUtf16LE, 2);
            // EINVAL means the input ends inside a sequence, so the whole rest becomes one U+FFFD;
            // EILSEQ skips a single byte and the conversion resumes after it.
            Skip(position, position.error == EINVAL ? position.inLeft : 1);
            return true;
        });
    // An iconv error other than EILSEQ, EINVAL or E2BIG makes RunIconv give nullopt, and the
    // result is then empty text.
    return DecodeUtf16LE(utf16.value_or(QByteArray()));
}

QByteArray EncodeAnsi(const QString& text) {
    return EncodeWithCharset(text, LocaleCharset());
}

QString DecodeAnsi(QByteArrayView bytes) {
    return DecodeWithCharset(bytes, LocaleCharset());
}

QByteArray EncodeUtf16LE(const QString& text) {
    // Each unit takes two bytes, low byte first; surrogates are copied as they are, whether paired
    // or not.
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        qToLittleEndian<char16_t>(text[i].unicode(), bytes.data() + 2 * i);
    return bytes;
}

QString DecodeUtf16LE(QByteArrayView bytes) {
    const qsizetype unitCount = bytes.size() / 2;
    QString text(unitCount, Qt::Uninitialized);
    for (qsizetype i = 0; i < unitCount; ++i) {
        const bool lone = IsLoneSurrogateAt(bytes, i, unitCount);
        text[i] = QChar(lone ? kReplacementCharacter : Utf16UnitAt(bytes.data() + 2 * i));
    }
    return text;
}

EncodedText EncodeText(const QString& text, int encoding) {
    // A lone surrogate is refused in every encoding, before the encoding is even looked at.
    if (const std::optional<char32_t> lone = FirstLoneSurrogate(text))
        return {{}, lone};
    switch (encoding) {
    case kEncodingUnicode:
        return {EncodeUtf16LE(text), std::nullopt};
    case kEncodingUtf16BE:
        return {SwapByteOrder(EncodeUtf16LE(text)), std::nullopt};
    case kEncodingUtf8:
        return {text.toUtf8(), std::nullopt};
    case kEncodingLatin1:
        // The first unit above U+00FF is refused. Read from that point as UCS-4, a surrogate pair
        // gives its full code point rather than its high half.
        if (const auto wide =
                std::find_if(text.begin(), text.end(), [](QChar c) { return c.unicode() > 0xFF; });
            wide != text.end())
            return {{}, QStringView(text).sliced(wide - text.begin()).toUcs4().value(0)};
        return {text.toLatin1(), std::nullopt};
    // Any value other than 1 to 4 means GBK, negative values and values beyond kEncodingCount
    // included.
    default:
        if (std::optional<QByteArray> bytes = EncodeGbkStrict(text))
            return {std::move(*bytes), std::nullopt};
        return {{}, FirstCharacterWithoutGbkForm(text)};
    }
}

QString DescribeCharacter(char32_t character) {
    QString description =
        QStringLiteral("U+%1").arg(static_cast<uint>(character), 4, 16, QLatin1Char('0')).toUpper();
    const bool surrogate = character >= 0xD800 && character <= 0xDFFF;
    if (!surrogate && QChar::isPrint(character))
        description += QStringLiteral(" \u201C%1\u201D").arg(QString::fromUcs4(&character, 1));
    return description;
}

QString DecodeText(QByteArrayView bytes, int encoding) {
    switch (encoding) {
    case kEncodingUnicode:
        return DecodeUtf16LE(bytes);
    case kEncodingUtf16BE:
        // An odd last byte is cut off before the swap, so the swap and the decode see only whole
        // units.
        return DecodeUtf16LE(SwapByteOrder(bytes.first(bytes.size() & ~qsizetype(1)).toByteArray()));
    case kEncodingUtf8:
        return QString::fromUtf8(bytes);
    case kEncodingLatin1:
        return QString::fromLatin1(bytes);
    default:
        return DecodeGbk(bytes);
    }
}

std::optional<QByteArray> EncodeGbkStrict(const QString& text) {
    std::optional<QByteArray> bytes = EncodeUtf16Input(text, kGbkCharset, true);
    // glibc drops some characters without a word (the tag characters U+E0000 to U+E007F).
    if (bytes && DecodeGbk(*bytes) != text)
        return std::nullopt;
    return bytes;
}

QString DecodeGbk(QByteArrayView bytes) {
    return DecodeWithCharset(bytes, kGbkCharset);
}

bool IsValidGbk(QByteArrayView bytes) {
    const iconv_t descriptor = Converter(kUtf16LE, kGbkCharset);
    return descriptor != nullptr &&
           RunIconv(descriptor, bytes, [](QByteArray&, Position&) { return false; }).has_value();
}

qsizetype Utf8SequenceLength(QByteArrayView bytes, qsizetype i) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80)
        return 1;
    int continuation = 0;
    char32_t minimum = 0;
    char32_t code = 0;
    if ((lead & 0xE0) == 0xC0) {
        // Each lead-byte pattern sets its count of continuation bytes, the smallest code point
        // allowed at that length, and the lead's payload bits.
        continuation = 1, minimum = 0x80, code = lead & 0x1FU;
    } else if ((lead & 0xF0) == 0xE0) {
        continuation = 2, minimum = 0x800, code = lead & 0x0FU;
    } else if ((lead & 0xF8) == 0xF0) {
        continuation = 3, minimum = 0x10000, code = lead & 0x07U;
    } else {
        return 0;
    }
    // Every continuation byte must lie inside the view, so i + continuation may be at most size -
    // 1.
    if (i + continuation >= bytes.size())
        return 0;
    for (int k = 1; k <= continuation; ++k) {
        const auto next = static_cast<unsigned char>(bytes[i + k]);
        if ((next & 0xC0) != 0x80)
            return 0;
        // Example: E4 B8 AD gives 4, then 0x138, then 0x4E2D; that is at least 0x800, so the
        // length is 3.
        code = (code << 6) | (next & 0x3FU);
    }
    // The minimum catches overlong forms: C0 80 decodes to 0, which is below 0x80.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return continuation + 1;
}

bool IsValidUtf8(QByteArrayView bytes) {
    qsizetype i = 0;
    while (i < bytes.size()) {
        const qsizetype length = Utf8SequenceLength(bytes, i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

} // namespace crc
