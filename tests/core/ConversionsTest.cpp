/*
 * Pins down the string-to-number conversions: which spellings StrToInt and StrToFloat accept, the
 * values they give, and the exact AppError message they throw for anything else. StrToIntDef is
 * checked to return its default instead of throwing.
 */
#include "core/Conversions.h"
#include "core/Errors.h"
#include "tests/support/QtPrinters.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

TEST(Conversions, StrToIntAcceptsDecimalAndHexadecimal) {
    // Leading blanks, a sign, leading zeros and the 0x, 0X and $ prefixes are accepted, with the
    // sign placed before the $. Hex spellings cover 32 bits and wrap into int, so 0xFFFFFFFF gives
    // -1, while decimal values must fit int itself.
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"0", 0},
        {"42", 42},
        {"  42", 42},
        {"+7", 7},
        {"-15", -15},
        {"0x10", 16},
        {"0X1f", 31},
        {"$FF", 255},
        {"-$10", -16},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"0xFFFFFFFF", -1},
        {"0007", 7},
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::StrToInt(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(Conversions, StrToIntRefusesWithTheDelphiMessage) {
    // Trailing blanks, bare prefixes or signs, exponents, full-width digits, decimals one past
    // either int bound, and hex needing 33 bits are all refused.
    const char* const bad[] = {"",  " ", "abc",        "12a",         "42 ",         "1.5", "0x",
                               "$", "+", "2147483648", "-2147483649", "0x100000000", "1e3", "１２"};
    for (const char* text : bad) {
        try {
            core::StrToInt(QString::fromUtf8(text));
            // Reached only if no exception was thrown, which means the text was wrongly accepted.
            ADD_FAILURE() << "accepted " << text;
        } catch (const core::AppError& error) {
            EXPECT_EQ(error.message(),
                      QStringLiteral("'%1' is not a valid integer value").arg(QString::fromUtf8(text)));
        }
    }
    EXPECT_EQ(core::StrToIntDef("12a", -5), -5);
    EXPECT_EQ(core::StrToIntDef("0x1F", -5), 31);
}

TEST(Conversions, StrToFloat) {
    ASSERT_EQ(QLocale::system().decimalPoint(), QStringLiteral(".")); // tests run under C.UTF-8
    // Blanks on both sides, a bare leading or trailing point and signed exponents are accepted;
    // 1e4000 lies beyond double but within long double.
    const struct {
        const char* text;
        long double value;
    } cases[] = {
        {"3.5", 3.5L},    {" -2.25 ", -2.25L}, {"10", 10.0L},     {".5", 0.5L},        {"5.", 5.0L},
        {"1e3", 1000.0L}, {"2.5E-2", 0.025L},  {"+1e+2", 100.0L}, {"1e4000", 1e4000L},
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::StrToFloat(QString::fromLatin1(c.text)), c.value) << c.text;
    // 80-bit precision: 0.1 differs from the double nearest to it.
    EXPECT_EQ(core::StrToFloat("0.1"), 0.1L);
    EXPECT_NE(core::StrToFloat("0.1"), static_cast<long double>(0.1));

    // A comma is refused because the point is the decimal separator, and 1e99999 overflows even
    // long double; inf and hex spellings are refused as well.
    const char* const bad[] = {"", "abc", "1,5", "1.2.3", "e5", "1e", "--1", "0x10", "inf", "1e99999"};
    for (const char* text : bad) {
        try {
            core::StrToFloat(QString::fromLatin1(text));
            ADD_FAILURE() << "accepted " << text;
        } catch (const core::AppError& error) {
            EXPECT_EQ(
                error.message(),
                QStringLiteral("'%1' is not a valid floating point value").arg(QString::fromLatin1(text)));
        }
    }
}

} // namespace
