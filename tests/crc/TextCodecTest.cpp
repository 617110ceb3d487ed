/*
 * Checks the text codec in both directions. EncodeText turns text into bytes for a numbered send
 * encoding and, on failure, names the first character it has no form for. DecodeText turns
 * received bytes into text and never fails, putting U+FFFD where bytes do not decode. The charset,
 * GBK, ANSI and UTF-16LE helpers convert and validate on their own. Because ctest runs the suite
 * under two locales, the expected codeset is read from the environment, and the send and receive
 * tables must give the same bytes under either.
 */
#include "crc/TextCodec.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

// The tests run under LC_ALL=C.UTF-8, and once more under LC_ALL=C (tests/crc/CMakeLists.txt),
// which names the set it expects.
TEST(TextCodec, LocaleSetIsTheEnvironmentsCodeset) {
    // Unset means the C.UTF-8 run; the C run sets this variable to the name LocaleCharset must
    // report.
    const QByteArray expected = qEnvironmentVariableIsSet("SERIALTERM_EXPECTED_CODESET")
                                    ? qgetenv("SERIALTERM_EXPECTED_CODESET")
                                    : QByteArray("UTF-8");
    EXPECT_EQ(crc::LocaleCharset(), expected);
}

// The send encodings whatever the locale: ctest runs this suite under LC_ALL=C as well.
TEST(TextCodec, SendEncodingsGiveTheirBytesOrNameTheRefusedCharacter) {
    // Built from UCS-4 so that the QString holds a surrogate pair, which the encoders must treat
    // as one character.
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    const struct {
        const char* name;
        QString text;
        // Any value other than the named constants, negative ones included, falls back to ASCII,
        // which these cases show encodes as GBK.
        int encoding;
        QByteArray bytes;
        // Code point of the first character the encoding cannot hold, with bytes then empty; empty
        // when encoding succeeds. In "中é한" under ASCII only U+D55C is named, since 中 and é have
        // GBK forms.
        std::optional<char32_t> refused;
    } cases[] = {
        {"ASCII is GBK", QStringLiteral("AB中文\r\n"), crc::kEncodingAscii, "AB\xD6\xD0\xCE\xC4\r\n", {}},
        {"unknown values mean ASCII", QStringLiteral("中"), 99, "\xD6\xD0", {}},
        {"negative values mean ASCII", QStringLiteral("中"), -1, "\xD6\xD0", {}},
        {"ASCII refuses an emoji", QStringLiteral("ok") + emoji + u'!', crc::kEncodingAscii, {}, 0x1F600},
        {"ASCII refuses the first of several", QStringLiteral("中é한"), crc::kEncodingAscii, {}, 0xD55C},
        {"UNICODE",
         QStringLiteral("A中") + emoji,
         crc::kEncodingUnicode,
         QByteArray("A\0\x2D\x4E\x3D\xD8\x00\xDE", 8),
         {}},
        {"UTF-8", QStringLiteral("A中") + emoji, crc::kEncodingUtf8, "A\xE4\xB8\xAD\xF0\x9F\x98\x80", {}},
        {"Latin-1", QStringLiteral("Aé\u00FF"), crc::kEncodingLatin1, "A\xE9\xFF", {}},
        {"Latin-1 refuses what is above U+00FF", QStringLiteral("é€"), crc::kEncodingLatin1, {}, 0x20AC},
        {"Latin-1 names a whole emoji", emoji, crc::kEncodingLatin1, {}, 0x1F600},
        {"UTF-16BE",
         QStringLiteral("A中") + emoji,
         crc::kEncodingUtf16BE,
         QByteArray("\0A\x4E\x2D\xD8\x3D\xDE\x00", 8),
         {}},
        {"a lone surrogate in UTF-8", QStringLiteral("a") + QChar(0xD800), crc::kEncodingUtf8, {}, 0xD800},
        {"a lone low surrogate in UNICODE", QString(QChar(0xDC00)) + u'b', crc::kEncodingUnicode, {}, 0xDC00},
        {"empty text", QString(), crc::kEncodingAscii, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const crc::EncodedText encoded = crc::EncodeText(c.text, c.encoding);
        // Bytes are compared as spaced hex so that a mismatch prints readable values.
        EXPECT_EQ(encoded.bytes.toHex(' '), c.bytes.toHex(' '));
        EXPECT_EQ(encoded.refused, c.refused);
    }
}

TEST(TextCodec, RefusedCharactersAreNamedReadably) {
    // Printable characters are quoted after their code point; a lone surrogate and a control code
    // get the code point alone, padded to at least four hex digits.
    EXPECT_EQ(crc::DescribeCharacter(0x1F600), QStringLiteral("U+1F600 “😀”"));
    EXPECT_EQ(crc::DescribeCharacter(0xE9), QStringLiteral("U+00E9 “é”"));
    EXPECT_EQ(crc::DescribeCharacter(0xD800), QStringLiteral("U+D800"));
    EXPECT_EQ(crc::DescribeCharacter(0x7), QStringLiteral("U+0007"));
}

TEST(TextCodec, ReceiveDecodingsNeverFail) {
    // Every case yields text. An odd trailing byte in UNICODE or UTF-16BE is dropped, so the ninth
    // byte of the UTF-16BE case gives no B, while a lone surrogate, an undecodable byte or a
    // cut-short GBK pair each becomes U+FFFD. A zero byte survives as U+0000 rather than ending
    // the text.
    const struct {
        const char* name;
        QByteArray bytes;
        int encoding;
        QString text;
    } cases[] = {
        {"UNICODE drops an odd byte", QByteArray("A\0B", 3), crc::kEncodingUnicode, QStringLiteral("A")},
        {"UNICODE pair", QByteArray("\x3D\xD8\x00\xDE", 4), crc::kEncodingUnicode, QStringLiteral("😀")},
        {"UNICODE lone surrogate",
         QByteArray("\x3D\xD8"
                    "A\0",
                    4),
         crc::kEncodingUnicode, QStringLiteral("\uFFFDA")},
        {"ASCII is GBK", "\xD6\xD0\xCE\xC4", crc::kEncodingAscii, QStringLiteral("中文")},
        {"ASCII undecodable and cut short",
         "a\xFF"
         "b\xD6",
         crc::kEncodingAscii, QStringLiteral("a\uFFFDb\uFFFD")},
        {"ASCII empty", "", crc::kEncodingAscii, QString()},
        {"ASCII zero byte", QByteArray("\0x", 2), crc::kEncodingAscii, QString(QChar(0)) + u'x'},
        {"unknown values mean ASCII", "\xD6\xD0", 7, QStringLiteral("中")},
        {"UTF-8", "\xE4\xB8\xAD\xF0\x9F\x98\x80", crc::kEncodingUtf8, QStringLiteral("中😀")},
        {"UTF-8 undecodable",
         "a\xFF"
         "b",
         crc::kEncodingUtf8, QStringLiteral("a\uFFFDb")},
        {"Latin-1", "A\xE9\xFF", crc::kEncodingLatin1, QStringLiteral("Aé\u00FF")},
        {"UTF-16BE", QByteArray("\0A\x4E\x2D\xD8\x3D\xDE\x00\x42", 9), crc::kEncodingUtf16BE,
         QStringLiteral("A中😀")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(crc::DecodeText(c.bytes, c.encoding), c.text);
    }
}

TEST(TextCodec, LocaleSetWithoutAFormGivesQuestionMarks) {
    const QString text = QStringLiteral("A中😀") + QChar(0xD800) + u'B';
    // A charset without a form writes one question mark per character: 中, the emoji (one mark for
    // its two UTF-16 units) and the lone surrogate give the three marks between A and B.
    EXPECT_EQ(crc::EncodeWithCharset(text, "ANSI_X3.4-1968"), QByteArray("A???B"));
    EXPECT_EQ(crc::EncodeWithCharset(QStringLiteral("中文"), "GBK"), QByteArray("\xD6\xD0\xCE\xC4"));
    // The final lead byte has no trail, so it decodes to U+FFFD after the two whole characters.
    EXPECT_EQ(crc::DecodeWithCharset(QByteArray("\xD6\xD0\xCE\xC4\xD6"), "GBK"),
              QStringLiteral("中文\uFFFD"));
    // A lone low surrogate has no form in the locale's set either and becomes a single question
    // mark.
    EXPECT_EQ(crc::EncodeAnsi(QString(QChar(0xDC00))), QByteArray("?"));
}

TEST(TextCodec, LargeTextConvertsWhole) {
    // 5000 repeats of eight characters give 40000; each round trip must return the whole text.
    const QString text = QStringLiteral("中文 ABC ").repeated(5000);
    EXPECT_EQ(crc::DecodeAnsi(crc::EncodeAnsi(text)), text);
    // value() throws if the strict encoder refuses, which fails the test instead of comparing an
    // empty result.
    EXPECT_EQ(crc::DecodeGbk(crc::EncodeGbkStrict(text).value()), text);
    EXPECT_EQ(crc::DecodeUtf16LE(crc::EncodeUtf16LE(text)), text);
}

TEST(TextCodec, StrictGbkRefusesCharactersOutsideIt) {
    EXPECT_EQ(crc::EncodeGbkStrict(QStringLiteral("串口调试 COM1")),
              QByteArray("\xB4\xAE\xBF\xDA\xB5\xF7\xCA\xD4 COM1"));
    EXPECT_EQ(crc::DecodeGbk(QByteArray("\xB4\xAE\xBF\xDA\xB5\xF7\xCA\xD4 COM1")),
              QStringLiteral("串口调试 COM1"));
    EXPECT_EQ(crc::EncodeGbkStrict(QStringLiteral("€")), QByteArray("\x80")) << "as in code page 936";
    // Refusal is nullopt, not empty bytes; empty text gives empty bytes, which is still a success.
    EXPECT_EQ(crc::EncodeGbkStrict(QStringLiteral("ok😀")), std::nullopt);
    // A lone surrogate is refused rather than replaced, unlike the ANSI and charset encoders.
    EXPECT_EQ(crc::EncodeGbkStrict(QString(QChar(0xD800))), std::nullopt);
    EXPECT_EQ(crc::EncodeGbkStrict(QString()), QByteArray());
    // iconv drops a tag character without a word: no form that decodes back to the text.
    EXPECT_EQ(crc::EncodeGbkStrict(QStringLiteral("停止") + QString::fromUcs4(U"\U000E0041")), std::nullopt);
}

TEST(TextCodec, GbkValidation) {
    const struct {
        QByteArray bytes;
        bool valid;
    } cases[] = {
        {"", true},
        {"plain", true},
        {"\xCD\xA3\xD6\xB9", true}, // 停止
        {"\x80", true},             // the euro sign of code page 936
        {"\x81\x40", true},         // the first pair of the extension
        {"\xD6\xD0\xCE", false},    // cut short
        {"\xFF", false},
        {"\x81\x7F", false}, // no trail byte
    };
    for (const auto& c : cases)
        EXPECT_EQ(crc::IsValidGbk(c.bytes), c.valid) << c.bytes.toHex().toStdString();
}

TEST(TextCodec, Utf8Validation) {
    const struct {
        QByteArray bytes;
        bool valid;
    } cases[] = {
        {"", true},
        {"plain", true},
        {"\xE4\xB8\xAD\xF0\x9F\x98\x80", true},
        {"\xD6\xD0\xCE\xC4", false}, // GBK
        {"\xC0\xAF", false},         // overlong
        {"\xED\xA0\x80", false},     // surrogate
        {"\xF4\x90\x80\x80", false}, // above U+10FFFF
        {"\xE4\xB8", false},         // cut short
        {"\x80", false},             // stray continuation
    };
    for (const auto& c : cases)
        EXPECT_EQ(crc::IsValidUtf8(c.bytes), c.valid) << c.bytes.toHex().toStdString();
}

} // namespace
