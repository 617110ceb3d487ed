// The length converter: its arithmetic, the 15-digit text and the window's rows.
#include "tools/LengthUnits.h"
#include "tools/LengthWindow.h"

#include "tests/support/MessageScript.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace tools {
namespace {

// Checks rounding to 15 significant digits with trailing zeros dropped. Magnitudes from 1E-4 to
// below 1E15 print plainly, and all others in E notation with no plus sign or leading zeros in the
// exponent. For example, 2/3 rounds to 0.666666666666667.
TEST(LengthUnits, FifteenSignificantDigits) {
    struct Case {
        long double value;
        const char* text;
    };
    // Negative zero prints as "0". 999999999999999.9 first rounds to sixteen digits,
    // 1000000000000000, and only then is notation chosen, which gives 1E15.
    const Case cases[] = {
        {0.0L, "0"},
        {-0.0L, "0"},
        {1.0L, "1"},
        {0.1L, "0.1"},
        {1.0L / 3.0L, "0.333333333333333"},
        {2.0L / 3.0L, "0.666666666666667"},
        {-2.0L / 3.0L, "-0.666666666666667"},
        {0.0001L, "0.0001"}, // smallest plain magnitude
        {0.00001L, "1E-5"},
        {0.000123456789L, "0.000123456789"},
        {1.5e-10L, "1.5E-10"},
        {999999999999999.0L, "999999999999999"}, // largest plain magnitude
        {1e15L, "1E15"},
        {9999999999999999.0L, "1E16"}, // rounding carries into a new digit
        {999999999999999.9L, "1E15"},  // rounding first, notation after
        {0.0000999999999999999999L, "0.0001"},
        {123456789012345678.0L, "1.23456789012346E17"},
        {1234567890123455.0L, "1.23456789012346E15"}, // exact tie: half away from zero
        {-1234567890123455.0L, "-1.23456789012346E15"},
        {-2.5e20L, "-2.5E20"},
        {1e-4000L, "1E-4000"},
    };
    // Streaming the expected text into the failure message names the case that failed.
    for (const Case& c : cases)
        EXPECT_EQ(FormatSignificant15(c.value, u'.'), QString::fromLatin1(c.text)) << c.text;
    // The second argument is the decimal separator, used in both the plain and the E forms.
    EXPECT_EQ(FormatSignificant15(25.4L, u','), QStringLiteral("25,4"));
    EXPECT_EQ(FormatSignificant15(2.5e-7L, u','), QStringLiteral("2,5E-7"));
}

class LengthWindowTest : public ::testing::Test {
protected:
    // Rows 1 to 3 map to the fields Edit1 to Edit3 and the buttons Button1 to Button3.
    QLineEdit* field(int row) { return m_window.findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(row)); }
    QPushButton* button(int row) {
        return m_window.findChild<QPushButton*>(QStringLiteral("Button%1").arg(row));
    }

    testsupport::MessageScript m_messages;
    // Member order builds m_messages before the window, so any box the window shows goes to the
    // script.
    TForm2 m_window;
};

TEST_F(LengthWindowTest, Examples) {
    struct Case {
        int row; // 1 mil, 2 inch, 3 millimetre
        const char* input;
        const char* mil;
        const char* inch;
        const char* millimetre;
    };
    // For example, row 3 with "1": 1/25.4 rounds to 0.0393700787401575 inch, and times 1000 gives
    // 39.3700787401575 mil. The source field keeps its text as typed, such as "  25.4 " or
    // "+2.5e-3", while the other two get formatted values.
    const Case cases[] = {
        {1, "1", "1", "0.001", "0.0254"},
        {1, "0.01", "0.01", "1E-5", "0.000254"},
        {2, "1", "1000", "1", "25.4"},
        {2, "1E12", "1E15", "1E12", "25400000000000"},
        {3, "1", "39.3700787401575", "0.0393700787401575", "1"},
        {3, "25.4", "1000", "1", "25.4"},
        {1, "0", "0", "0", "0"},
        {2, "0", "0", "0", "0"},
        {3, "0", "0", "0", "0"},
        {1, "-1", "-1", "-0.001", "-0.0254"},
        {3, "-25.4", "-1000", "-1", "-25.4"},
        {3, "  25.4 ", "1000", "1", "  25.4 "}, // blanks ignored; the own field stays as typed
        {2, "+2.5e-3", "2.5", "+2.5e-3", "0.0635"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + " " + c.input);
        // Every field is reset to "0" before each case, so a value left from the previous case
        // cannot make a check pass.
        for (int row = 1; row <= 3; ++row)
            field(row)->setText(QStringLiteral("0"));
        field(c.row)->setText(QString::fromLatin1(c.input));
        button(c.row)->click();
        EXPECT_EQ(field(1)->text(), QString::fromLatin1(c.mil));
        EXPECT_EQ(field(2)->text(), QString::fromLatin1(c.inch));
        EXPECT_EQ(field(3)->text(), QString::fromLatin1(c.millimetre));
    }
    EXPECT_EQ(m_messages.count(), 0);
}

// Setting field 1 to "x" before Button3Click shows that the button reads only field 3 and
// overwrites the others.
TEST_F(LengthWindowTest, RoundTripGivesTheStartingValue) {
    field(1)->setText(QStringLiteral("1"));
    m_window.Button1Click();
    ASSERT_EQ(field(3)->text(), QStringLiteral("0.0254"));
    field(1)->setText(QStringLiteral("x"));
    m_window.Button3Click();
    EXPECT_EQ(field(1)->text(), QStringLiteral("1"));

    field(3)->setText(QStringLiteral("1"));
    m_window.Button3Click();
    // 0.0393700787401575 × 25.4 = 1.0000000000000005, which rounds to 15 digits as "1".
    m_window.Button2Click(); // from 0.0393700787401575 inch
    EXPECT_EQ(field(3)->text(), QStringLiteral("1"));
}

TEST_F(LengthWindowTest, TextThatIsNotANumberChangesNothing) {
    struct Case {
        int row;
        const char* input;
        const char* message;
    };
    // Blank input is reported as '', so the text is trimmed before the message is built. "1E4931"
    // is reported as an overflow rather than as invalid text.
    const Case cases[] = {
        {1, "abc", "'abc' is not a valid floating point value"},
        {2, "", "'' is not a valid floating point value"},
        {3, "   ", "'' is not a valid floating point value"},
        {1, "1,5", "'1,5' is not a valid floating point value"},
        {2, "12 mm", "'12 mm' is not a valid floating point value"},
        {2, "1E4931", "Floating point overflow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        // Every field starts at "7", so any write by the window would show.
        for (int row = 1; row <= 3; ++row)
            field(row)->setText(QStringLiteral("7"));
        field(c.row)->setText(QString::fromLatin1(c.input));
        // Clearing the script first means count() and value(0) see only this click.
        m_messages.clear();
        button(c.row)->click();
        EXPECT_EQ(m_messages.count(), 1);
        EXPECT_EQ(m_messages.lastText(), QString::fromLatin1(c.message));
        EXPECT_EQ(m_messages.shown().value(0).icon, ui::MessageIcon::Error);
        for (int row = 1; row <= 3; ++row)
            EXPECT_EQ(field(row)->text(), row == c.row ? QString::fromLatin1(c.input) : QStringLiteral("7"));
    }
}

} // namespace
} // namespace tools
