/*
 * Checks the hex-text helpers against a table and against random input. NormalizeHexStr rewrites
 * accepted text in place into two-digit upper-case groups split by single spaces, leaves refused
 * text untouched, and returns whether it accepted. HexStrToByteStr turns the same raw text into
 * bytes, BytesToHexStr renders bytes back, and TrimBlanks strips control codes and spaces from the
 * ends. The random test compares conversion with ModelBytes, a plain regrouping model, so the
 * table and the model must agree on how odd-length groups are padded.
 */
#include "crc/HexText.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <random>

namespace {

struct NormalizeCase {
    const char* input;
    bool valid;
    const char* canonical; // nullptr: the input unchanged
    // Bytes the raw input converts to; empty for every refused input, so conversion gives no
    // partial result.
    QByteArray bytes;
};

// Each odd-length group gains a leading zero on its own, so "12 345 6789" splits 345 into 03 45
// and 6789 into 67 89. Commas count as separators and runs of them collapse. Tabs, newlines, lower
// case, a 0x prefix and full-width digits are refused. Empty text is refused, while a lone
// separator is accepted and gives empty text.
const NormalizeCase kNormalizeCases[] = {
    {"1", true, "01", "\x01"},
    {"F", true, "0F", "\x0F"},
    {"123", true, "01 23", "\x01\x23"},
    {"ABC", true, "0A BC", "\x0A\xBC"},
    {"5AA5", true, "5A A5", "\x5A\xA5"},
    {"A BC D", true, "0A BC 0D", "\x0A\xBC\x0D"},
    {"ABC DEF", true, "0A BC 0D EF", "\x0A\xBC\x0D\xEF"},
    {"12 345 6789", true, "12 03 45 67 89", "\x12\x03\x45\x67\x89"},
    {"1,2,3", true, "01 02 03", "\x01\x02\x03"},
    {"1  2,3", true, "01 02 03", "\x01\x02\x03"},
    {"AB,,CD", true, "AB CD", "\xAB\xCD"},
    {",AB,", true, "AB", "\xAB"},
    {"  12   34  ", true, "12 34", "\x12\x34"},
    {"0102 03", true, "01 02 03", "\x01\x02\x03"},
    {"01 02 03", true, nullptr, "\x01\x02\x03"},
    {"00 FF", true, nullptr, QByteArray("\x00\xFF", 2)},
    {"ab", false, nullptr, ""},
    {"12 3G", false, nullptr, ""},
    {"FF\t00", false, nullptr, ""},
    {"01\n02", false, nullptr, ""},
    {" 01 02\r\n", false, nullptr, ""},
    {"", false, nullptr, ""},
    {" , ", true, "", ""},
    {"0x12", false, nullptr, ""},
    {"１２", false, nullptr, ""}, // full-width digits
};

TEST(HexText, NormalizesConvertsAndRefusesAsTabulated) {
    for (const NormalizeCase& c : kNormalizeCases) {
        SCOPED_TRACE(c.input);
        // The literals are UTF-8, so the full-width case reaches the code as two non-ASCII
        // characters rather than as bytes.
        const QString input = QString::fromUtf8(c.input);
        QString text = input;
        EXPECT_EQ(crc::NormalizeHexStr(text), c.valid);
        EXPECT_EQ(text, c.canonical ? QString::fromUtf8(c.canonical) : input);
        // Conversion is given the raw input, not the normalised text, so it must do its own
        // regrouping.
        EXPECT_EQ(crc::HexStrToByteStr(input), c.bytes);
        if (c.valid) {
            QString again = text;
            // A second pass returns false only when the first gave empty text (from " , "),
            // because empty input is refused; the text still stays the same.
            EXPECT_EQ(crc::NormalizeHexStr(again), !text.isEmpty());
            EXPECT_EQ(again, text) << "normalising is idempotent";
        }
    }
}

TEST(HexText, RendersBytesWithTrailingSpace) {
    // Every byte, the last included, gets two upper-case digits and a trailing space; no bytes
    // give empty text.
    EXPECT_EQ(crc::BytesToHexStr(QByteArray("\x00\xFF", 2)), QStringLiteral("00 FF "));
    EXPECT_EQ(crc::BytesToHexStr(QByteArray("\x01\x0A\xFF")), QStringLiteral("01 0A FF "));
    EXPECT_EQ(crc::BytesToHexStr(QByteArray()), QString());
}

TEST(HexText, RenderingAndConversionRoundTripAllByteValues) {
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all += static_cast<char>(i);
    // All 256 values survive render then parse, the trailing space being ignored like any other
    // separator.
    EXPECT_EQ(crc::HexStrToByteStr(crc::BytesToHexStr(all)), all);
}

TEST(HexText, TrimBlanksRemovesCodesUpToSpaceOnly) {
    // Only codes up to and including U+0020 are stripped, so U+3000 and U+00A0 stay at both ends.
    EXPECT_EQ(crc::TrimBlanks(QStringLiteral("\r\n\t\x01 AB CD \x1F")), QStringLiteral("AB CD"));
    EXPECT_EQ(crc::TrimBlanks(QStringLiteral("\u3000AB\u00A0")), QStringLiteral("\u3000AB\u00A0"));
    EXPECT_EQ(crc::TrimBlanks(QStringLiteral(" \t ")), QString());
}

// The bytes typed text stands for, computed group by group.
QByteArray ModelBytes(const QString& input) {
    QString digits;
    // Commas become spaces, empty groups are skipped, and each odd group gets a leading zero: "ABC
    // DEF" gives the digits 0ABC0DEF and the bytes 0A BC 0D EF.
    for (QString group : QString(input).replace(u',', u' ').split(u' ', Qt::SkipEmptyParts)) {
        if (group.size() % 2 != 0)
            group.prepend(u'0');
        digits += group;
    }
    return QByteArray::fromHex(digits.toLatin1());
}

QString RandomText(std::mt19937& random) {
    static const char16_t kAlphabet[] = u"0123456789ABCDEF ,";
    // About one round in twenty allows lengths up to 20000, to exercise long text; the rest stay
    // at 40 or fewer.
    std::uniform_int_distribution<int> lengthPick(0, random() % 20 == 0 ? 20000 : 40);
    // Indices 0 to 17 cover the 18 characters of the alphabet and never reach its terminating
    // null.
    std::uniform_int_distribution<int> alphabetPick(0, 17);
    std::uniform_int_distribution<int> unitPick(0, 0xFFFF);
    // About two rounds in three draw a foreign unit once per 500 characters, so most inputs stay
    // in the alphabet; the rest draw one in four.
    const bool mostlyValid = random() % 3 != 0;
    QString text;
    for (int i = lengthPick(random); i > 0; --i) {
        const bool foreign = mostlyValid ? random() % 500 == 0 : random() % 4 == 0;
        // A foreign unit may itself be an alphabet character or a lone surrogate, so validity is
        // judged from the finished text by alphabetOnly, not from this flag.
        text += QChar(foreign ? static_cast<char16_t>(unitPick(random)) : kAlphabet[alphabetPick(random)]);
    }
    return text;
}

TEST(HexText, NormalizeSurvivesRandomInputAndKeepsItsPromises) {
    const QRegularExpression canonicalForm(QStringLiteral("^([0-9A-F]{2}( [0-9A-F]{2})*)?$"));
    // The + requires at least one character, so empty input counts as refused, as in the table.
    const QRegularExpression alphabetOnly(QStringLiteral("^[0-9A-F ,]+$"));
    std::mt19937 random(20240611);
    int accepted = 0;
    for (int round = 0; round < 3000; ++round) {
        const QString input = RandomText(random);
        QString text = input;
        const bool valid = crc::NormalizeHexStr(text);
        ASSERT_EQ(valid, alphabetOnly.match(input).hasMatch()) << "round " << round;
        if (!valid) {
            ASSERT_EQ(text, input) << "round " << round;
            continue;
        }
        ++accepted;
        ASSERT_TRUE(canonicalForm.match(text).hasMatch()) << "round " << round;
        ASSERT_EQ(crc::HexStrToByteStr(input), ModelBytes(input)) << "round " << round;
    }
    // Guards against a generator that yields almost only refused text and so tests little.
    EXPECT_GT(accepted, 500) << "the generator should produce plenty of valid text";
}

} // namespace
