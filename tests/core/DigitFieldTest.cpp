/*
 * Checks digitFieldTakes, which decides whether typed text may enter a digits-only field, given
 * the field's current length and a digit limit. In these cases a digit is taken only while the
 * length is below the limit. Control characters and empty input pass regardless of length, and
 * composed text passes only when all its characters are the digits 0-9.
 */
#include "core/DigitField.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* name;
    QString typed;
    qsizetype fieldLength;
    // kNoDigitLimit switches the length check off, as the case with a length of 100000 shows.
    int limit;
    bool takes;
};

TEST(DigitField, TakesDigitsAndControlCharactersWithinTheLimit) {
    const int none = core::kNoDigitLimit;
    const Case cases[] = {
        {"digit below the limit", "1", 3, 4, true},
        {"digit at the limit", "1", 4, 4, false},
        {"zero at a limit of three", "0", 3, 3, false},
        {"backspace at the limit", "\b", 4, 4, true},
        {"letter", "a", 0, 4, false},
        {"minus sign", "-", 2, 3, false},
        {"blank", " ", 0, none, false},
        {"Chinese character", QString(QChar(0x4E2D)), 0, 3, false},
        {"full-width digit", QString(QChar(0xFF11)), 0, none, false},
        {"clipboard shortcut character", "\x16", 9, 4, true},
        {"nothing typed", "", 4, 4, true},
        {"composed digits", "123", 0, none, true},
        {"composed digits and a letter", "12a", 0, none, false},
        {"digit with no limit", "7", 100000, none, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(core::digitFieldTakes(c.typed, c.fieldLength, c.limit), c.takes) << c.name;
}

} // namespace
