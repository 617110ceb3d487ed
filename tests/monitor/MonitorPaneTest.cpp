// The monitor pane: its bounds, painting in the entries' colours, wrapping, following the end,
// selecting and copying with mouse and keyboard, and the repaints of a flood.
#include "monitor/MonitorPane.h"
#include "tests/support/QtPrinters.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace monitortest {
namespace {

// Each test starts with a pane of default bounds filling a 420 by 240 window, in a 16-pixel bold
// font, with both scroll bars always on so the viewport keeps one size however much content there
// is.
class MonitorPaneTest : public ::testing::Test {
protected:
    void SetUp() override {
        QFont font(QStringLiteral("宋体"));
        font.setPixelSize(16);
        font.setBold(true);
        m_pane->setFont(font);
        m_pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        m_pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        m_window.setCentralWidget(m_pane);
        m_window.resize(420, 240);
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    }

    // Appends and then calls FlushPending, so the entries are laid out and shown without waiting
    // for the next batch.
    void Show(std::initializer_list<QString> entries, const QColor& colour = monitor::kRxEntryColour) {
        for (const QString& entry : entries)
            m_pane->AppendEntry(entry, colour);
        m_pane->FlushPending();
    }
    // The middle of the n-th line on screen.
    int LineY(int n) const {
        return 4 + static_cast<int>((n + 0.5) * QFontMetricsF(m_pane->font()).height());
    }
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Press, release and double click name the left button as the one that changed, while a
        // move names none; buttons is what is still held, so releases are sent with Qt::NoButton.
        // Events go straight to the viewport.
        QMouseEvent event(type, at, m_pane->viewport()->mapToGlobal(at),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, modifiers);
        QCoreApplication::sendEvent(m_pane->viewport(), &event);
    }
    QScrollBar& Bar() { return *m_pane->verticalScrollBar(); }
    // Puts a pane with these bounds in the place of the fixture's.
    void UseLimits(monitor::MonitorLimits limits) {
        // setCentralWidget deletes the previous central widget, so m_pane now points at the new
        // pane, which has none of SetUp's font or scroll bar settings.
        m_pane = new monitor::MonitorPane(&m_window, limits);
        m_window.setCentralWidget(m_pane);
        m_pane->show();
    }

    QMainWindow m_window;
    // Created with the pane's default bounds and parented to the window.
    monitor::MonitorPane* m_pane = new monitor::MonitorPane(&m_window);
};

// The first and last rows of the image that hold a pixel of exactly this colour (-1: none).
std::pair<int, int> RowsWithColour(const QImage& image, const QColor& colour) {
    // Matches exact colours only, so antialiased edge pixels in blended colours are not counted;
    // one matching pixel is enough for a row, hence the break.
    int first = -1;
    int last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour) {
                first = first < 0 ? y : first;
                last = y;
                break;
            }
    return {first, last};
}

// Two lines with trailing blanks, so the text check also shows that inner line feeds and blanks
// are kept as they came.
QString Entry(int n) {
    return QStringLiteral("RX: %1\nline two  ").arg(n);
}

TEST_F(MonitorPaneTest, KeepsTheNewestEntriesWithinItsBound) {
    UseLimits({10, 1000});
    // 25 entries against a bound of 10, flushed after every fourth and at the end, so entries are
    // dropped both once shown and while still pending.
    for (int n = 0; n < 25; ++n) {
        m_pane->AppendEntry(Entry(n), n % 2 ? monitor::kTxEntryColour : monitor::kRxEntryColour);
        if (n % 4 == 0)
            m_pane->FlushPending();
    }
    m_pane->FlushPending();
    // The count only has to be at most ten, but the entries kept must be the newest, in order,
    // joined by single line feeds.
    EXPECT_LE(m_pane->EntryCount(), 10);
    QStringList expected;
    for (qsizetype n = 25 - m_pane->EntryCount(); n < 25; ++n)
        expected.append(Entry(static_cast<int>(n)));
    EXPECT_EQ(m_pane->PaneText(), expected.join(QLatin1Char('\n')));
    // Formats follow their entries after trimming.
    const int firstNumber = m_pane->EntryText(0).section(QLatin1Char('\n'), 0, 0).mid(4).toInt();
    // The number is read back from after "RX: " on the first kept entry's first line; odd numbers
    // were appended in the TX colour, so the colour must have moved with its entry when older ones
    // were dropped.
    EXPECT_EQ(m_pane->EntryColour(0), firstNumber % 2 ? monitor::kTxEntryColour : monitor::kRxEntryColour);
}

TEST_F(MonitorPaneTest, CharacterBoundDropsOldestAndClearEmptiesAll) {
    // Bound to 100 characters: 30 entries of nine cannot all stay, and the newest, nine of 'a' +
    // 29 % 26, that is 'd', must end the text.
    UseLimits({1000, 100});
    for (int n = 0; n < 30; ++n)
        m_pane->AppendEntry(QString(9, QChar(u'a' + n % 26)), monitor::kRxEntryColour);
    m_pane->FlushPending();
    EXPECT_LE(m_pane->PaneText().size(), 100);
    EXPECT_TRUE(m_pane->PaneText().endsWith(QString(9, QChar(u'a' + 29 % 26))));
    // CR LF and a lone CR become line feeds in the pane too, and the entry joins the one before it
    // with one line feed.
    m_pane->AppendEntry(QStringLiteral("x\r\ny\rz"), monitor::kTxEntryColour);
    m_pane->FlushPending();
    EXPECT_TRUE(m_pane->PaneText().endsWith(QStringLiteral("\nx\ny\nz")));
    m_pane->AppendEntry(QStringLiteral("pending"), monitor::kTxEntryColour);
    // ClearPane also drops the entry still waiting for its batch; "again" is then expected in
    // PaneText without a flush.
    m_pane->ClearPane();
    EXPECT_EQ(m_pane->PaneText(), QString());
    EXPECT_EQ(m_pane->EntryCount(), 0);
    m_pane->AppendEntry(QStringLiteral("again"), monitor::kTxEntryColour);
    EXPECT_EQ(m_pane->PaneText(), QStringLiteral("again"));
}

TEST_F(MonitorPaneTest, TheNewestEntryIsShownEvenBeyondTheBounds) {
    // Entries over the bound are dropped both while they wait for their batch and once shown.
    UseLimits({2, 20});
    const QString tooLong = QStringLiteral("RX: ") + QString(2000, QLatin1Char('B'));
    Show({QStringLiteral("a"), QStringLiteral("b"), tooLong});
    EXPECT_EQ(m_pane->PaneText(), tooLong);
    Show({QStringLiteral("c")});
    EXPECT_EQ(m_pane->PaneText(), QStringLiteral("c"));
    Show({tooLong});
    EXPECT_EQ(m_pane->PaneText(), tooLong);
    // Show uses the RX colour unless told otherwise.
    EXPECT_EQ(m_pane->EntryColour(0), monitor::kRxEntryColour);
    EXPECT_GT(Bar().maximum(), 0); // laid out and shown: many lines
}

TEST_F(MonitorPaneTest, TheFirstLineSaysHowManyEntriesWereDroppedSinceTheLastClear) {
    UseLimits({3, 1000});
    Show({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    EXPECT_EQ(m_pane->DroppedNotice(), QString());
    // The viewport's place with no notice shown, kept to compare against.
    const QRect fullViewport = m_pane->viewport()->geometry();

    // "d" and "e" push out "a" and "b".
    Show({QStringLiteral("d"), QStringLiteral("e")});
    EXPECT_EQ(m_pane->DroppedEntries(), 2);
    EXPECT_EQ(m_pane->DroppedNotice(), QStringLiteral("（已省略较早的 2 条记录）"));
    auto* notice = m_pane->findChild<QLabel*>(QStringLiteral("DroppedNotice"));
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    // Above the entries, which keep every line of their own.
    EXPECT_EQ(notice->geometry().top(), fullViewport.top());
    // The viewport is pushed down below the notice rather than covered by it, while its bottom
    // stays where it was.
    EXPECT_LE(notice->geometry().bottom(), m_pane->viewport()->geometry().top());
    EXPECT_EQ(m_pane->viewport()->geometry().bottom(), fullViewport.bottom());
    EXPECT_EQ(m_pane->PaneText(), QStringLiteral("c\nd\ne"));

    // Dropped while waiting for their batch (7) and when shown (3).
    for (int n = 0; n < 10; ++n)
        m_pane->AppendEntry(QStringLiteral("q%1").arg(n), monitor::kRxEntryColour);
    // No flush: q0 to q6 are dropped before they are shown and c, d and e when q7 to q9 are, so
    // with the earlier two that makes 2 + 7 + 3 = 12.
    EXPECT_EQ(m_pane->PaneText(), QStringLiteral("q7\nq8\nq9"));
    EXPECT_EQ(m_pane->DroppedEntries(), 12);
    EXPECT_EQ(m_pane->DroppedNotice(), QStringLiteral("（已省略较早的 12 条记录）"));

    // ClearPane resets the count, hides the label and gives the viewport its full height back.
    m_pane->ClearPane();
    EXPECT_EQ(m_pane->DroppedEntries(), 0);
    EXPECT_EQ(m_pane->DroppedNotice(), QString());
    EXPECT_FALSE(notice->isVisible());
    EXPECT_EQ(m_pane->viewport()->geometry(), fullViewport);
    // Four entries in a ring of three: one dropped since the clear.
    Show({QStringLiteral("f"), QStringLiteral("g"), QStringLiteral("h"), QStringLiteral("i")});
    EXPECT_EQ(m_pane->DroppedNotice(), QStringLiteral("（已省略较早的 1 条记录）"));
}

// Paused, the pane shows what it showed; entries queue within the bounds, the counters follow
// with each batch, and resuming shows the newest with the notice of those dropped meanwhile.
TEST_F(MonitorPaneTest, APausedViewStandsStillAndResumingShowsWhatCameMeanwhile) {
    // At most five entries; batchShown and entriesChanged are both recorded, to tell a batch that
    // was processed from a view that changed.
    UseLimits({5, 1000});
    QSignalSpy shown(m_pane, &monitor::MonitorPane::batchShown);
    QSignalSpy changed(m_pane, &monitor::MonitorPane::entriesChanged);
    Show({QStringLiteral("a"), QStringLiteral("b")});
    m_pane->SetPaused(true);
    // Scrolled to the top, so a view that followed the end while paused would show in the grabbed
    // image.
    Bar().setValue(0);
    const QImage before = m_pane->viewport()->grab().toImage();
    const int shownBefore = static_cast<int>(shown.count());
    const int changedBefore = static_cast<int>(changed.count());
    // Twelve appends a fifth of a batch interval apart, then two more intervals, so several
    // batches come due while paused.
    for (int n = 0; n < 12; ++n) {
        m_pane->AppendEntry(QStringLiteral("q%1").arg(n), monitor::kRxEntryColour);
        QTest::qWait(monitor::MonitorPane::kBatchIntervalMs / 5);
    }
    QTest::qWait(2 * monitor::MonitorPane::kBatchIntervalMs);
    EXPECT_EQ(m_pane->PaneText(), QStringLiteral("a\nb"));
    EXPECT_EQ(m_pane->viewport()->grab().toImage(), before);
    EXPECT_EQ(changed.count(), changedBefore);
    EXPECT_GT(shown.count(), shownBefore); // the receive path refreshes its counters on it

    m_pane->SetPaused(false);
    // Of the 14 entries only the five newest are shown: a, b and q0 to q6 make the 9 dropped in
    // the notice; the view jumps to the end, and entriesChanged fires once for the whole resume.
    EXPECT_EQ(m_pane->PaneText(), QStringLiteral("q7\nq8\nq9\nq10\nq11"));
    EXPECT_EQ(m_pane->DroppedNotice(), QStringLiteral("（已省略较早的 9 条记录）"));
    EXPECT_EQ(Bar().value(), Bar().maximum());
    EXPECT_EQ(changed.count(), changedBefore + 1);

    // Clearing while paused drops what waits.
    m_pane->SetPaused(true);
    // "late" waits while paused; ClearPane must drop it so that resuming shows nothing.
    m_pane->AppendEntry(QStringLiteral("late"), monitor::kRxEntryColour);
    m_pane->ClearPane();
    m_pane->SetPaused(false);
    EXPECT_EQ(m_pane->PaneText(), QString());
}

TEST_F(MonitorPaneTest, EntriesArePaintedInTheirColoursInOrder) {
    // Each Show flushes, so the TX entry is shown one batch before the RX one.
    Show({QStringLiteral("TX: 01 02 03  2021-03-02 00:30:05:123")}, monitor::kTxEntryColour);
    Show({QStringLiteral("RX: 04 05   2021-03-02 00:30:05:124")});
    const QImage image = m_pane->viewport()->grab().toImage();
    const auto [firstRed, lastRed] = RowsWithColour(image, monitor::kTxEntryColour);
    const auto [firstBlue, lastBlue] = RowsWithColour(image, monitor::kRxEntryColour);
    ASSERT_GE(firstRed, 0);
    ASSERT_GE(firstBlue, 0);
    // Every row with the TX colour lies above every row with the RX colour, and both entries fit
    // in the top half of the viewport.
    EXPECT_LT(lastRed, firstBlue);
    EXPECT_LT(lastBlue, image.height() / 2);
}

TEST_F(MonitorPaneTest, LongEntriesWrapAndTheViewFollowsTheEnd) {
    Show({QStringLiteral("RX: ") + QString(2000, QLatin1Char('A'))});
    EXPECT_GT(Bar().maximum(), 0); // one entry, many lines
    // After its batch the view stands at the end.
    EXPECT_EQ(Bar().value(), Bar().maximum());
    const int oneEntry = Bar().maximum();
    // Scrolled to the top, yet the next batch brings the view back to the end.
    Bar().setValue(0);
    Show({QStringLiteral("a"), QStringLiteral("b\nc")});
    // "a" takes one line and "b\nc" two, so the maximum grows by 3.
    EXPECT_EQ(Bar().maximum(), oneEntry + 3);
    EXPECT_EQ(Bar().value(), Bar().maximum());
    EXPECT_EQ(m_pane->SelectedText(), QString());
    m_pane->ClearPane();
    // With nothing left there is nothing to scroll.
    EXPECT_EQ(Bar().maximum(), 0);
}

TEST_F(MonitorPaneTest, MouseSelectsAcrossEntriesAndWordsAndCtrlCCopies) {
    Show({QStringLiteral("TX: first"), QStringLiteral("RX: second"), QStringLiteral("RX: third")});
    // Drag from the start of the first line to past the end of the second.
    Mouse(QEvent::MouseButtonPress, QPoint(1, LineY(0)));
    Mouse(QEvent::MouseMove, QPoint(m_pane->viewport()->width() - 2, LineY(1)));
    Mouse(QEvent::MouseButtonRelease, QPoint(m_pane->viewport()->width() - 2, LineY(1)), Qt::NoButton);
    EXPECT_EQ(m_pane->SelectedText(), QStringLiteral("TX: first\nRX: second"));
    m_pane->setFocus();
    QTest::keyClick(m_pane, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("TX: first\nRX: second"));
    // Shift extends the selection to the start of the third line; a double click takes a word.
    Mouse(QEvent::MouseButtonPress, QPoint(0, LineY(2)), Qt::LeftButton, Qt::ShiftModifier);
    Mouse(QEvent::MouseButtonRelease, QPoint(0, LineY(2)), Qt::NoButton, Qt::ShiftModifier);
    EXPECT_EQ(m_pane->SelectedText(), QStringLiteral("TX: first\nRX: second\n"));
    // A double click in "RX:" selects up to the blank, colon included.
    Mouse(QEvent::MouseButtonDblClick, QPoint(1, LineY(2)));
    EXPECT_EQ(m_pane->SelectedText(), QStringLiteral("RX:"));
}

TEST_F(MonitorPaneTest, CtrlASelectsThePaneBeforeAWindowShortcut) {
    // A window action on Ctrl+A would fire if the pane let the keystroke pass; the pane must take
    // it first, select everything and leave the action untriggered.
    QAction about(&m_window);
    about.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    m_window.addAction(&about);
    QSignalSpy triggered(&about, &QAction::triggered);
    Show({QStringLiteral("TX: 01"), QStringLiteral("RX: 02   stamp")});
    // Shortcuts fire only in the active window, so without this wait triggered would stay at 0
    // whatever the pane did.
    m_window.activateWindow();
    m_pane->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
    QTest::keyClick(m_pane, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(triggered.count(), 0);
    EXPECT_EQ(m_pane->SelectedText(), m_pane->PaneText());
    QTest::keyClick(m_pane, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("TX: 01\nRX: 02   stamp"));
}

TEST_F(MonitorPaneTest, SelectionKeepsWhatRemainsWhenOldEntriesAreDropped) {
    UseLimits({3, 1000});
    // Three entries in a ring of three, all selected.
    Show({QStringLiteral("e0"), QStringLiteral("e1"), QStringLiteral("e2")});
    m_pane->SelectAll();
    // e3 and e4 drop e0 and e1, and the selection keeps the part in e2.
    Show({QStringLiteral("e3"), QStringLiteral("e4")});
    EXPECT_EQ(m_pane->SelectedText(), QStringLiteral("e2"));
    // e5 drops e2, the last selected entry, so nothing stays selected.
    Show({QStringLiteral("e5")});
    EXPECT_FALSE(m_pane->HasSelection());
}

TEST_F(MonitorPaneTest, ScreensReplacedInQuickSuccessionAreShownOnceMoreShortlyAfter) {
    // Forty one-line entries are more than a screen in this 240-pixel window with 16-pixel text,
    // so each flush replaces the whole screen.
    QSignalSpy shown(m_pane, &monitor::MonitorPane::batchShown);
    QStringList screenful;
    for (int n = 0; n < 40; ++n)
        screenful.append(QStringLiteral("RX: %1").arg(n));
    const auto showScreenful = [&] {
        for (const QString& entry : screenful)
            m_pane->AppendEntry(entry, monitor::kRxEntryColour);
        m_pane->FlushPending();
    };
    showScreenful();
    EXPECT_EQ(shown.count(), 1);
    showScreenful(); // at once again: painted with a delay
    EXPECT_EQ(shown.count(), 1);
    // The delayed screen is awaited for up to five seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown.count() == 2; }, 5000));
    Show({QStringLiteral("one more line")}); // less than a screen: shown with its batch
    EXPECT_EQ(shown.count(), 3);
}

} // namespace
} // namespace monitortest
