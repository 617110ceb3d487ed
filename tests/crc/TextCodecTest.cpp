#include "crc/TextCodec.h"

#include <gtest/gtest.h>

namespace {

// The tests run under LC_ALL=C.UTF-8, so the locale's set is UTF-8.
TEST(TextCodec, LocaleSetIsTheEnvironmentsCodeset) {
    EXPECT_EQ(crc::LocaleCharset(), QByteArray("UTF-8"));
}

TEST(TextCodec, SendEncodingsOfPlainText) {
    EXPECT_EQ(crc::EncodeText(QStringLiteral("AB"), crc::kEncodingAscii), QByteArray("AB"));
    EXPECT_EQ(crc::EncodeText(QStringLiteral("AB"), crc::kEncodingUnicode), QByteArray("A\0B\0", 4));
    EXPECT_EQ(crc::EncodeText(QStringLiteral("AB"), 2), QByteArray("AB")) << "unknown values mean ASCII";
    EXPECT_EQ(crc::EncodeText(QStringLiteral("中"), crc::kEncodingUnicode), QByteArray("\x2D\x4E"));
    EXPECT_EQ(crc::EncodeText(QStringLiteral("中\r\n"), crc::kEncodingAscii), QByteArray("\xE4\xB8\xAD\r\n"));
}

TEST(TextCodec, ReceiveDecodingsNeverFail) {
    EXPECT_EQ(crc::DecodeText(QByteArray("A\0B", 3), crc::kEncodingUnicode), QStringLiteral("A"));
    EXPECT_EQ(crc::DecodeText(QByteArray("\x3D\xD8\x00\xDE", 4), crc::kEncodingUnicode), QStringLiteral("😀"));
    EXPECT_EQ(crc::DecodeText(QByteArray("\x3D\xD8"
                                         "A\0",
                                         4),
                              crc::kEncodingUnicode),
              QStringLiteral("\uFFFDA"))
        << "a lone surrogate is replaced";
    EXPECT_EQ(crc::DecodeText(QByteArray("a\xFF"
                                         "b\xC3",
                                         4),
                              crc::kEncodingAscii),
              QStringLiteral("a\uFFFDb\uFFFD"));
    EXPECT_EQ(crc::DecodeText(QByteArray("\xE4\xB8\xAD\xE4\xB8", 5), crc::kEncodingAscii),
              QStringLiteral("中\uFFFD"));
    EXPECT_EQ(crc::DecodeText(QByteArray(), crc::kEncodingAscii), QString());
    EXPECT_EQ(crc::DecodeText(QByteArray("\0x", 2), crc::kEncodingAscii), QString(QChar(0)) + u'x');
}

TEST(TextCodec, LocaleSetWithoutAFormGivesQuestionMarks) {
    const QString text = QStringLiteral("A中😀") + QChar(0xD800) + u'B';
    EXPECT_EQ(crc::EncodeWithCharset(text, "ANSI_X3.4-1968"), QByteArray("A???B"));
    EXPECT_EQ(crc::EncodeWithCharset(QStringLiteral("中文"), "GBK"), QByteArray("\xD6\xD0\xCE\xC4"));
    EXPECT_EQ(crc::DecodeWithCharset(QByteArray("\xD6\xD0\xCE\xC4\xD6"), "GBK"),
              QStringLiteral("中文\uFFFD"));
    EXPECT_EQ(crc::EncodeAnsi(QString(QChar(0xDC00))), QByteArray("?"));
}

TEST(TextCodec, LargeTextConvertsWhole) {
    const QString text = QStringLiteral("中文 ABC ").repeated(5000);
    EXPECT_EQ(crc::DecodeAnsi(crc::EncodeAnsi(text)), text);
    EXPECT_EQ(crc::DecodeGbk(crc::EncodeGbkStrict(text).value()), text);
    EXPECT_EQ(crc::DecodeUtf16LE(crc::EncodeUtf16LE(text)), text);
}

TEST(TextCodec, StrictGbkRefusesCharactersOutsideIt) {
    EXPECT_EQ(crc::EncodeGbkStrict(QStringLiteral("串口调试 COM1")),
              QByteArray("\xB4\xAE\xBF\xDA\xB5\xF7\xCA\xD4 COM1"));
    EXPECT_EQ(crc::DecodeGbk(QByteArray("\xB4\xAE\xBF\xDA\xB5\xF7\xCA\xD4 COM1")),
              QStringLiteral("串口调试 COM1"));
    EXPECT_EQ(crc::EncodeGbkStrict(QStringLiteral("€")), QByteArray("\x80")) << "as in code page 936";
    EXPECT_EQ(crc::EncodeGbkStrict(QStringLiteral("ok😀")), std::nullopt);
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
