// A pane of typed commands: its text as typed, and long words wrapped anywhere.
#include "ui/PlainTextEdits.h"
#include "tests/support/QtPrinters.h"

#include <QAbstractTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <gtest/gtest.h>

namespace {

// RawPlainText must return the document exactly as held, unlike toPlainText, which the lines below
// show turning a no-break space into an ordinary space.
TEST(PlainTextEdits, RawTextKeepsNoBreakSpacesAndEndsLinesWithLineFeeds) {
    const struct {
        const char* name;
        QString set;
        QString raw;
    } cases[] = {
        {"no-break space", QStringLiteral("01\u00A003"), QStringLiteral("01\u00A003")},
        {"paragraphs", QStringLiteral("01\n02\n"), QStringLiteral("01\n02\n")},
        {"empty", QString(), QString()},
    };
    QPlainTextEdit edit;
    for (const auto& c : cases) {
        edit.setPlainText(c.set);
        EXPECT_EQ(ui::RawPlainText(edit), c.raw) << c.name;
    }
    EXPECT_EQ(edit.toPlainText(), QString()); // the rule toPlainText breaks:
    edit.setPlainText(QStringLiteral("01\u00A003"));
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("01 03"));

    // Shift+Return breaks a line inside its paragraph.
    edit.clear();
    QTest::keyClicks(&edit, QStringLiteral("AB"));
    // Shift+Return inserts a line separator inside the block, so the document keeps one block
    // while RawPlainText gives the separator back as a line feed.
    QTest::keyClick(&edit, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(&edit, QStringLiteral("CD"));
    ASSERT_EQ(edit.document()->blockCount(), 1);
    EXPECT_EQ(ui::RawPlainText(edit), QStringLiteral("AB\nCD"));
}

class LongWords : public ::testing::Test {
protected:
    // The edit needs a real size and must be shown and exposed, so that layout has a width to wrap
    // against.
    void SetUp() override {
        m_edit.resize(300, 200);
        // Installed before any text is set, so every later change to the document is covered.
        ui::WrapLongWordsAnywhere(m_edit);
        m_edit.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_edit));
    }
    QTextOption::WrapMode Mode() const { return m_edit.wordWrapMode(); }
    // Screen lines of the paragraph, as laid out now.
    int ScreenLines(int block) const {
        const QTextBlock found = m_edit.document()->findBlockByNumber(block);
        // Asking for the bounding rect forces the block to be laid out; without it, lineCount
        // could describe an older layout.
        m_edit.document()->documentLayout()->blockBoundingRect(found); // lays it out
        return found.layout()->lineCount();
    }

    QPlainTextEdit m_edit;
    // Initialised after m_edit by declaration order, so it holds the mode before any long word
    // appears; the tests compare against it to see that the mode comes back.
    const QTextOption::WrapMode m_usual = m_edit.wordWrapMode();
};

TEST_F(LongWords, AWordLongerThanTheLimitWrapsAnywhereUntilItIsGone) {
    const QString longWord(ui::kLongWordCharacters + 1, QLatin1Char('A'));
    const QString atLimit(ui::kLongWordCharacters, QLatin1Char('A'));
    // A word of exactly the limit does not switch the mode; only a longer one does.
    m_edit.setPlainText(QStringLiteral("01 02\n") + atLimit);
    EXPECT_EQ(Mode(), m_usual);

    // Pasted between two short lines: held as it is, wrapped on screen.
    QTextCursor cursor(m_edit.document());
    // Position 3 is just after "01 ", so the paste splits the first line into "01 " and "02", and
    // the long word becomes block 1.
    cursor.setPosition(3);
    cursor.insertText(QStringLiteral("\n") + longWord + QStringLiteral("\n"));
    EXPECT_EQ(Mode(), QTextOption::WrapAnywhere);
    EXPECT_EQ(ui::RawPlainText(m_edit),
              QStringLiteral("01 \n") + longWord + QStringLiteral("\n02\n") + atLimit);
    // More than 10 screen lines shows that the word really breaks anywhere in a 300-pixel-wide
    // edit.
    EXPECT_GT(ScreenLines(1), 10);

    // Typing elsewhere keeps the mode while a long word stands.
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("B")); // the last line's word is one over the limit too
    // Position 5 is one character into the long word. Removing to the block's end leaves only its
    // first character, yet the mode stays because the last line now holds limit + 1 characters.
    cursor.setPosition(5);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    EXPECT_EQ(Mode(), QTextOption::WrapAnywhere);
    cursor.movePosition(QTextCursor::End);
    // Deleting the trailing B brings the last word back to the limit, so no long word remains and
    // the usual mode returns.
    cursor.deletePreviousChar();
    EXPECT_EQ(Mode(), m_usual);

    m_edit.setPlainText(longWord);
    EXPECT_EQ(Mode(), QTextOption::WrapAnywhere);
    // Clearing the edit restores the usual mode as well.
    m_edit.clear();
    EXPECT_EQ(Mode(), m_usual);
}

TEST_F(LongWords, LongLinesWithBlanksOrNoBreakSpacesByTheirRule) {
    // Half the limit plus one, so two halves joined by a space exceed the limit in total while
    // neither word does.
    const QString halfWord(ui::kLongWordCharacters / 2 + 1, QLatin1Char('A'));
    const struct {
        const char* name;
        QString text;
        QTextOption::WrapMode mode;
    } cases[] = {
        {"blanks", QStringLiteral("01 ").repeated(ui::kLongWordCharacters), m_usual},
        {"tabs", QStringLiteral("01\t").repeated(ui::kLongWordCharacters), m_usual},
        {"no-break spaces", QStringLiteral("01\u00A0").repeated(ui::kLongWordCharacters),
         QTextOption::WrapAnywhere},
        {"two halves", halfWord + QLatin1Char(' ') + halfWord, m_usual},
    };
    // Blanks and tabs split words but a no-break space does not, so only the no-break case forms
    // one long word. Each text must also come back unchanged from RawPlainText.
    for (const auto& c : cases) {
        m_edit.setPlainText(c.text);
        EXPECT_EQ(Mode(), c.mode) << c.name;
        EXPECT_EQ(ui::RawPlainText(m_edit), c.text) << c.name;
        m_edit.clear();
    }
}

} // namespace
