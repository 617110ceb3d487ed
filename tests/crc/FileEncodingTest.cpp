// The encoding rule of the settings and command-set files: what we write reads back, and the
// Windows program's GBK bytes read as GBK even where they happen to be valid UTF-8.
#include "crc/FileEncoding.h"
#include "crc/TextCodec.h"

#include <gtest/gtest.h>

namespace {

using crc::FileEncoding;

// Texts whose GBK bytes are valid UTF-8, texts that GBK cannot hold, and the rest.
const struct {
    const char* name;
    QString text;
    FileEncoding written;
} kTexts[] = {
    {"stop", QStringLiteral("停止"), FileEncoding::Gbk}, // CD A3 D6 B9
    {"state", QStringLiteral("状态"), FileEncoding::Gbk},
    {"write", QStringLiteral("写"), FileEncoding::Gbk},
    {"water", QStringLiteral("水"), FileEncoding::Gbk},
    {"time", QStringLiteral("时"), FileEncoding::Gbk},
    {"frame", QStringLiteral("帧"), FileEncoding::Gbk},
    {"inEntry", QStringLiteral("ADASDAFER1=停止 01 03\r\n"), FileEncoding::Gbk},
    {"invalidUtf8", QStringLiteral("查询温度"), FileEncoding::Gbk},
    {"euro", QStringLiteral("€5"), FileEncoding::Gbk}, // 0x80 in code page 936
    {"pinyin", QStringLiteral("é ü"), FileEncoding::Gbk},
    {"ascii", QStringLiteral("[Cmdt]\r\nADASDAFER1=01 03\r\n"), FileEncoding::Gbk},
    {"empty", QString(), FileEncoding::Gbk},
    // GBK bytes that would read as UTF-8 of three- and four-byte characters.
    {"gbkLikeThreeByteUtf8", QStringLiteral("唷班啊"), FileEncoding::Utf8}, // E0 A1 B0 E0 B0 A1
    {"gbkLikeFourByteUtf8", QStringLiteral("稹啊"), FileEncoding::Utf8},    // F0 A1 B0 A1
    {"gbkLikeMark", QStringLiteral("锘縒"), FileEncoding::Utf8},            // EF BB BF ...
    {"emoji", QStringLiteral("温度 \U0001F321"), FileEncoding::Utf8},
    {"hangul", QStringLiteral("한국어"), FileEncoding::Utf8},
    {"latinOutsideGbk", QStringLiteral("Köln"), FileEncoding::Utf8},
    {"tagCharacter", QStringLiteral("停止") + QString::fromUcs4(U"\U000E0041"), FileEncoding::Utf8},
};

TEST(FileEncoding, EveryTextWeWriteReadsBackExactly) {
    for (const auto& c : kTexts) {
        const QByteArray bytes = crc::EncodeFileText(c.text);
        EXPECT_EQ(bytes.startsWith(crc::kUtf8Bom), c.written == FileEncoding::Utf8) << c.name;
        EXPECT_EQ(crc::DetectFileEncoding(bytes), c.written) << c.name;
        EXPECT_EQ(crc::DecodeFileText(bytes), c.text) << c.name;
    }
    EXPECT_EQ(crc::EncodeFileText(QStringLiteral("停止")), QByteArray("\xCD\xA3\xD6\xB9"));
}

TEST(FileEncoding, FilesWrittenElsewhereRead) {
    const struct {
        const char* name;
        QByteArray bytes;
        QString text;
    } cases[] = {
        // The Windows program: GBK, also where the bytes are valid UTF-8.
        {"windowsStop", "ADASDAFER1=\xCD\xA3\xD6\xB9\r\n", QStringLiteral("ADASDAFER1=停止\r\n")},
        {"windowsState", "\xD7\xB4\xCC\xAC", QStringLiteral("状态")},
        {"windowsEuro", "\x80", QStringLiteral("€")},
        {"windowsCut", "\xD6\xD0\xCE", QStringLiteral("中\uFFFD")},
        // Earlier versions: UTF-8 without a mark when a character had no GBK form.
        {"utf8Chinese", QStringLiteral("查询温度 \U0001F321").toUtf8(),
         QStringLiteral("查询温度 \U0001F321")},
        {"utf8Hangul", QStringLiteral("停止 한국어").toUtf8(), QStringLiteral("停止 한국어")},
        {"utf8MixedNotGbk", QStringLiteral("温ö").toUtf8(), QStringLiteral("温ö")}, // no GBK parse
        // A mark decides alone, even before bytes that are no UTF-8.
        {"markedUtf8", "\xEF\xBB\xBF\xC3\xB6", QStringLiteral("ö")},
        {"markedBroken",
         "\xEF\xBB\xBF"
         "a\xFF",
         QStringLiteral("a\uFFFD")},
        {"markOnly", "\xEF\xBB\xBF", QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(crc::DecodeFileText(c.bytes), c.text) << c.name;
}

TEST(FileEncoding, TheRuleOnBytes) {
    const struct {
        const char* name;
        QByteArray bytes;
        FileEncoding read;
    } cases[] = {
        {"ascii", "[Cmdt]\r\n", FileEncoding::Gbk},
        {"twoByteUtf8ThatIsGbk", "\xCD\xA3", FileEncoding::Gbk},
        {"threeByteUtf8", "\xE4\xB8\xAD", FileEncoding::Utf8},
        {"fourByteUtf8", "\xF0\x9F\x98\x80", FileEncoding::Utf8},
        {"twoAndThreeThatIsGbk", "\xC3\xB6 \xE6\xB8\xA9\xE5\xBA\xA6",
         FileEncoding::Gbk}, // "Köln 温度" minus Kln
        {"twoAndThreeNotGbk", "\xE6\xB8\xA9\xC3\xB6", FileEncoding::Utf8},
        {"notUtf8", "\xD6\xD0\xCE\xC4", FileEncoding::Gbk},
        {"neither", "\xFF\xFE", FileEncoding::Gbk},
        {"mark", "\xEF\xBB\xBF", FileEncoding::Utf8},
    };
    for (const auto& c : cases)
        EXPECT_EQ(crc::DetectFileEncoding(c.bytes), c.read) << c.name;
}

} // namespace
