/*
 * Checks DigitKeyFilter on a line edit that starts as "12" with the cursor at its end. Typed and
 * composed text passes only when it is all digits, and an optional limit stops insertion once the
 * field holds that many characters. Editing keys and Ctrl shortcuts keep working. Each test
 * creates the filter with new and attaches it to the field.
 */
#include "ui/DigitKeyFilter.h"
#include "tests/support/QtPrinters.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

class DigitKeyFilterTest : public ::testing::Test {
protected:
    // With the cursor at the end, pressed digits append, giving "1234" rather than inserting in
    // front of "12".
    void SetUp() override { m_field.setCursorPosition(m_field.text().size()); }

    // Sends a synthetic key press straight into the field's event path, so the filter sees the
    // given key, text and modifiers as if typed.
    void press(Qt::Key key, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(&m_field, &event);
    }
    void commit(const QString& text) {
        // An input-method commit delivers a whole composed string at once rather than key presses,
        // which is a second path the filter must check.
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(&m_field, &event);
    }

    QLineEdit m_field{QStringLiteral("12")};
};

TEST_F(DigitKeyFilterTest, TypedDigitsPassOtherCharactersAreSwallowed) {
    new ui::DigitKeyFilter(m_field);
    press(Qt::Key_A, "a");
    press(Qt::Key_Minus, "-");
    press(Qt::Key_Space, " ");
    press(Qt::Key_A, "a", Qt::AltModifier); // Alt does not make a letter a digit
    press(Qt::Key_3, "3");
    // A keypad digit still counts as a digit.
    press(Qt::Key_4, "4", Qt::KeypadModifier);
    EXPECT_EQ(m_field.text(), QStringLiteral("1234"));
    press(Qt::Key_Backspace, "\b");
    EXPECT_EQ(m_field.text(), QStringLiteral("123"));
}

TEST_F(DigitKeyFilterTest, ComposedTextPassesOnlyWhenItIsAllDigits) {
    new ui::DigitKeyFilter(m_field);
    // A non-digit character and the mixed "3a" are each rejected whole, not filtered down to their
    // digits.
    commit(QString(QChar(0x4E2D)));
    commit(QStringLiteral("3a"));
    EXPECT_EQ(m_field.text(), QStringLiteral("12"));
    commit(QStringLiteral("34"));
    EXPECT_EQ(m_field.text(), QStringLiteral("1234"));
}

TEST_F(DigitKeyFilterTest, AFullFieldTakesNoMoreDigitsButStillDeletes) {
    // With a limit of 3, the field "12" takes exactly one more digit: "3" fits and "4" is refused.
    new ui::DigitKeyFilter(m_field, 3);
    press(Qt::Key_3, "3");
    press(Qt::Key_4, "4");
    EXPECT_EQ(m_field.text(), QStringLiteral("123"));
    m_field.selectAll();
    press(Qt::Key_9, "9"); // the limit counts the field, not the selection
    EXPECT_EQ(m_field.text(), QStringLiteral("123"));
    // Backspace over the full selection clears the field, so deletion still passes at the limit.
    press(Qt::Key_Backspace, "\b");
    EXPECT_EQ(m_field.text(), QString());
}

TEST_F(DigitKeyFilterTest, ShortcutsWithCtrlStillWork) {
    new ui::DigitKeyFilter(m_field);
    m_field.selectAll();
    press(Qt::Key_X, "x", Qt::ControlModifier); // a letter in the key text, as some platforms send
    EXPECT_EQ(m_field.text(), QString());
    // Ctrl+V pastes back the "12" that Ctrl+X cut.
    press(Qt::Key_V, "v", Qt::ControlModifier);
    EXPECT_EQ(m_field.text(), QStringLiteral("12"));
}

} // namespace
