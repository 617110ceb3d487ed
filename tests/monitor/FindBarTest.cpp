// The find bar over a monitor pane: Ctrl+F, finding across wrapped and hex dump entries, the
// count following entries as they come and go, the marks painted, and Esc.
#include "monitor/FindBar.h"
#include "monitor/HexDump.h"
#include "monitor/MonitorPane.h"
#include "tests/support/QtPrinters.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace monitortest {
namespace {

// A pane keeping eight entries sits below the find bar, with a separate line edit after it. A
// window action also bound to Ctrl+F shows which widget's Ctrl+F wins.
class FindBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* central = new QWidget(&m_window);
        auto* layout = new QVBoxLayout(central);
        m_pane = new monitor::MonitorPane(central, {8, 100000});
        m_bar = new monitor::FindBar(
            *m_pane, [this] { return m_hexMode; }, central);
        layout->addWidget(m_bar);
        layout->addWidget(m_pane);
        layout->addWidget(m_elsewhere);
        m_blog.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F)); // the help menu's "官方博客"
        m_window.addAction(&m_blog);
        m_window.setCentralWidget(central);
        m_window.resize(300, 200); // long entries take many lines
        m_window.show();
        // Key clicks and focus checks need the window to be the active one.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
    }
    // Entries are appended as received and flushed at once, so they are in the pane before the
    // next search.
    void Show(const QStringList& entries) {
        for (const QString& entry : entries)
            m_pane->AppendEntry(entry, monitor::kRxEntryColour);
        m_pane->FlushPending();
    }
    // A missing child is reported as a failure, but null is still returned to the caller.
    template <typename T> T* Child(const char* name) {
        T* found = m_bar->findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // selectAll lets the typed text replace any earlier search text.
    void Type(const QString& text) {
        QLineEdit* field = Child<QLineEdit>("FindText");
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return); // searches at once, without the typing pause
    }
    QString Count() { return Child<QLabel>("FindCount")->text(); }
    // The count as shown once new entries were followed (a few times a second).
    QString CountAfterEntries() {
        // CountText is what the bar will show; the label is polled for up to 2 s until it matches.
        const QString now = m_bar->CountText();
        EXPECT_TRUE(QTest::qWaitFor([&] { return Count() == now; }, 2000));
        return Count();
    }
    // The selected match is on screen.
    bool SelectionOnScreen() {
        // A match may be selected in either direction, so its start is the smaller of anchor and
        // cursor. An empty rectangle there means it is off screen.
        return !m_pane->CharacterRect(std::min(m_pane->SelectionAnchor(), m_pane->CursorPosition()))
                    .isEmpty();
    }
    // Pure yellow is the colour these tests treat as a match mark, so the count is zero when no
    // marks are painted.
    int MarkedPixels() {
        const QImage image = m_pane->viewport()->grab().toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixelColor(x, y) == QColor(255, 255, 0);
        return count;
    }

    QMainWindow m_window;
    QAction m_blog;
    QLineEdit* m_elsewhere = new QLineEdit;
    monitor::MonitorPane* m_pane = nullptr;
    monitor::FindBar* m_bar = nullptr;
    bool m_hexMode = false;
};

QString LongEntry(int n, const QString& word) {
    // Thirty copies of the filler come before the word, so each entry wraps over many lines in the
    // 300-pixel-wide window.
    return QStringLiteral("RX: ") + QStringLiteral("filler text ").repeated(30) + word + QString::number(n);
}

TEST_F(FindBarTest, CtrlFInThePaneFindsAcrossWrappedEntriesNextAndPreviousGoRound) {
    Show({LongEntry(0, "Needle"), LongEntry(1, "hay"), LongEntry(2, "needle"), LongEntry(3, "hay")});
    ASSERT_GT(m_pane->verticalScrollBar()->maximum(), 10); // many screens
    QSignalSpy blog(&m_blog, &QAction::triggered);
    m_pane->setFocus();
    QTest::keyClick(m_pane, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(m_bar->isVisible());
    EXPECT_TRUE(Child<QLineEdit>("FindText")->hasFocus());
    // Ctrl+F inside the find field keeps focus there and does not reach the window action.
    QTest::keyClick(Child<QLineEdit>("FindText"), Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(Child<QLineEdit>("FindText")->hasFocus());
    EXPECT_EQ(blog.count(), 0);
    m_elsewhere->setFocus(); // elsewhere Ctrl+F is the window's
    QTest::keyClick(m_elsewhere, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(blog.count(), 1);

    // Matching ignores case until the case box is checked, so "Needle" in entry 0 is the first of
    // two matches.
    Type(QStringLiteral("needle"));
    EXPECT_EQ(Count(), QStringLiteral("第 1 / 2 处"));
    EXPECT_EQ(m_pane->SelectedText(), QStringLiteral("Needle"));
    EXPECT_TRUE(SelectionOnScreen()); // scrolled up from the end to the first entry

    QTest::keyClick(Child<QLineEdit>("FindText"), Qt::Key_Return);
    EXPECT_EQ(m_pane->SelectedText(), QStringLiteral("needle"));
    EXPECT_EQ(Count(), QStringLiteral("第 2 / 2 处"));
    EXPECT_TRUE(SelectionOnScreen());
    QTest::keyClick(Child<QLineEdit>("FindText"), Qt::Key_Return);
    EXPECT_EQ(Count(), QStringLiteral("第 1 / 2 处"));
    // Shift+Return steps back, wrapping from match 1 to match 2.
    QTest::keyClick(Child<QLineEdit>("FindText"), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(Count(), QStringLiteral("第 2 / 2 处"));

    // Checking the case box searches again at once; only the lower-case "needle" is left.
    Child<QCheckBox>("FindCase")->setChecked(true);
    EXPECT_EQ(Count(), QStringLiteral("第 1 / 1 处"));
    EXPECT_EQ(m_pane->SelectedText(), QStringLiteral("needle"));
    Type(QStringLiteral("nothing like it"));
    EXPECT_EQ(Count(), QStringLiteral("未找到"));
}

TEST_F(FindBarTest, InHexModeBytesAreFoundWhateverTheSpacingAcrossDumpRows) {
    m_hexMode = true;
    Show({QStringLiteral("RX: 0D 0A 30   2021-03-02 00:30:05:123"),
          "RX: 2021-03-02 00:30:05:124\n" + monitor::HexDumpRows(QByteArray(15, 'x') + "\r\n")});
    m_bar->Open();
    // In hex mode the typed digits are matched as bytes whatever their case or spacing. The second
    // match runs across a dump row break, past the row offset.
    Type(QStringLiteral("0d0A"));
    EXPECT_EQ(Count(), QStringLiteral("第 1 / 2 处"));
    EXPECT_EQ(m_pane->SelectedText(), QStringLiteral("0D 0A"));
    QTest::keyClick(Child<QLineEdit>("FindText"), Qt::Key_Return);
    EXPECT_EQ(m_pane->SelectedText().left(3), QStringLiteral("0D "));
    EXPECT_TRUE(m_pane->SelectedText().endsWith(QStringLiteral("\n00000010  0A")));
    Type(QStringLiteral("00"));
    EXPECT_EQ(Count(), QStringLiteral("未找到")); // the stamps' and offsets' zeros are no bytes
}

TEST_F(FindBarTest, TheCountFollowsEntriesAppendedDroppedAndCleared) {
    Show({QStringLiteral("RX: ok"), QStringLiteral("RX: no")});
    m_bar->Open();
    Type(QStringLiteral("ok"));
    EXPECT_EQ(Count(), QStringLiteral("第 1 / 1 处"));
    Show({QStringLiteral("RX: ok ok")});
    // Appended entries are not recounted with each batch; the label catches up on its own timer.
    EXPECT_EQ(Count(), QStringLiteral("第 1 / 1 处")); // not with every batch
    EXPECT_EQ(CountAfterEntries(), QStringLiteral("第 1 / 3 处"));
    EXPECT_GT(MarkedPixels(), 0); // the two not selected
    QTest::keyClick(Child<QLineEdit>("FindText"), Qt::Key_Escape);
    EXPECT_FALSE(m_bar->isVisible());
    EXPECT_EQ(MarkedPixels(), 0);
    m_bar->Open(); // with the text as it was
    EXPECT_EQ(Count(), QStringLiteral("第 1 / 3 处"));
    // Seven more entries make ten, so the first two, "ok" and "no", are dropped. That leaves 1 + 2
    // + 7 = 9 matches.
    for (int n = 0; n < 7; ++n) // the pane keeps eight: the first "ok" goes with its match
        Show({QStringLiteral("RX: ok")});
    // With the selected match dropped, the label shows only the total.
    EXPECT_EQ(CountAfterEntries(), QStringLiteral("共 9 处"));
    QTest::keyClick(Child<QLineEdit>("FindText"), Qt::Key_Return);
    EXPECT_EQ(Count(), QStringLiteral("第 1 / 9 处"));
    m_pane->ClearPane();
    // Clearing the pane leaves nothing to find.
    EXPECT_EQ(CountAfterEntries(), QStringLiteral("未找到"));
}

} // namespace
} // namespace monitortest
