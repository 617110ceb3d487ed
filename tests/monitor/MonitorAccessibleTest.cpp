// What assistive technology and UI automation read of the monitor pane: its text, the caret
// and the selection, in offsets of the text the pane shows.
#include "monitor/MonitorPane.h"
#include "tests/support/QtPrinters.h"

#include <QAccessible>
#include <QMainWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace monitortest {
namespace {

// Shows a pane that keeps at most three entries in a 420 by 240 window, and waits until the window
// is exposed before each test.
class MonitorAccessibleTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_window.setCentralWidget(m_pane);
        m_window.resize(420, 240);
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    }
    // Looks the interface up afresh on each call; gtest allows ASSERT only in functions returning
    // void, so the checks here use EXPECT.
    QAccessibleTextInterface& Text() {
        QAccessibleInterface* pane = QAccessible::queryAccessibleInterface(m_pane);
        EXPECT_NE(pane, nullptr);
        EXPECT_NE(pane->textInterface(), nullptr);
        return *pane->textInterface();
    }
    // Reads selection 0 as start and end offsets; both stay -1 if the interface writes neither.
    std::pair<int, int> Selection() {
        int start = -1;
        int end = -1;
        Text().selection(0, &start, &end);
        return {start, end};
    }

    QMainWindow m_window;
    // Parented to the window, which owns it; {3, 1000} bounds it to three entries and 1000
    // characters.
    monitor::MonitorPane* m_pane = new monitor::MonitorPane(&m_window, {3, 1000});
};

TEST_F(MonitorAccessibleTest, ReadsBackWhatArrivedWithCaretAndSelection) {
    m_pane->setAccessibleName(QStringLiteral("监视区"));
    m_pane->AppendEntry(QStringLiteral("TX: 01 02  "), monitor::kTxEntryColour);
    m_pane->AppendEntry(QStringLiteral("RX: 温度\r\n23.5  "), monitor::kRxEntryColour);
    const QString shown = m_pane->PaneText();
    // The CR LF inside the second entry is kept as one line feed, and entries are joined by one
    // line feed, so every offset below counts each break as one character.
    ASSERT_EQ(shown, QStringLiteral("TX: 01 02  \nRX: 温度\n23.5  "));

    QAccessibleInterface* pane = QAccessible::queryAccessibleInterface(m_pane);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->role(), QAccessible::EditableText);
    EXPECT_TRUE(pane->state().readOnly);
    EXPECT_EQ(pane->text(QAccessible::Name), QStringLiteral("监视区"));
    EXPECT_EQ(pane->text(QAccessible::Value), shown);
    EXPECT_EQ(Text().characterCount(), shown.size());
    EXPECT_EQ(Text().text(0, Text().characterCount()), shown);
    // Offsets 9 to 15 are the two trailing blanks of the TX entry, the joining line feed at 11 and
    // then "RX: ".
    EXPECT_EQ(Text().text(9, 16), shown.mid(9, 7)); // across the entries' line break

    EXPECT_EQ(Text().selectionCount(), 0);
    m_pane->SelectAll();
    EXPECT_EQ(Text().selectionCount(), 1);
    EXPECT_EQ(Selection(), std::make_pair(0, static_cast<int>(shown.size())));
    EXPECT_EQ(Text().cursorPosition(), shown.size());

    // 16 is 11 + 1 + 4, the first character after "RX: ", so offsets 16 to 18 are exactly 温度.
    Text().setSelection(0, 16, 18);
    EXPECT_EQ(m_pane->SelectedText(), QStringLiteral("温度"));
    Text().setCursorPosition(4);
    EXPECT_FALSE(m_pane->HasSelection());
    EXPECT_EQ(Text().cursorPosition(), 4);

    // The character's box on screen, and back from a point in it.
    const QRect box = Text().characterRect(4);
    ASSERT_FALSE(box.isEmpty());
    // A point a quarter of the box's width left of its centre lies in the left half of character
    // 4, so it must map back to 4 and not to the next offset.
    EXPECT_EQ(Text().offsetAtPoint(box.center() - QPoint(box.width() / 4, 0)), 4);
}

TEST_F(MonitorAccessibleTest, OffsetsStartAtTheOldestEntryKept) {
    for (const char* entry : {"e0", "e1", "e2", "e3", "e4"})
        m_pane->AppendEntry(QString::fromLatin1(entry), monitor::kRxEntryColour);
    m_pane->FlushPending();
    // With three entries kept, e0 and e1 are gone, offset 0 is the start of e2 and e3 starts at 3.
    EXPECT_EQ(Text().text(0, Text().characterCount()), QStringLiteral("e2\ne3\ne4"));
    Text().setSelection(0, 3, 100); // past the end: up to the end
    EXPECT_EQ(m_pane->SelectedText(), QStringLiteral("e3\ne4"));
    // The end of 100 was cut to the character count, 8.
    EXPECT_EQ(Selection(), std::make_pair(3, 8));
}

} // namespace
} // namespace monitortest
