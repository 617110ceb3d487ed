#pragma once
// The monitor pane (RichEdit1): one coloured entry per command sent or frame received.
// Entries are collected and appended in batches on a short timer, so a flood of frames costs
// one update per batch; the pane keeps a bounded amount, dropping its oldest entries (the log
// database keeps everything) and saying above them how many it dropped. The view lays out and
// paints only the lines on screen, and a screen that every batch of a flood replaces is painted
// a few times a second, not with each batch. The view can be paused, the matches of a find
// marked, and assistive technology reads its text (MonitorAccessible).
#include "monitor/LineWrapping.h"
#include "monitor/MonitorEntries.h"
#include "monitor/MonitorSearch.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QElapsedTimer>
#include <QFont>
#include <QLabel>
#include <QList>
#include <QString>
#include <QTimer>
#include <deque>

namespace monitor {

inline const QColor kTxEntryColour(255, 0, 0);
inline const QColor kRxEntryColour(0, 0, 255);

class MonitorPane : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int kBatchIntervalMs = 50;
    static constexpr int kFloodRepaintMs = 200;

    explicit MonitorPane(QWidget* parent = nullptr, MonitorLimits limits = {});

    // Queues an entry; it appears at the end within one batch interval, then the pane
    // scrolls to its end.
    void AppendEntry(const QString& text, const QColor& colour);
    // Appends every queued entry now.
    void FlushPending();
    // Empties the pane and drops the queued entries.
    void ClearPane();
    // While paused, entries queue (within the pane's bounds, the oldest dropped and counted)
    // and the shown ones stay as they are; resuming appends what queued.
    void SetPaused(bool paused);
    bool Paused() const { return m_paused; }

    // The shown entries (after FlushPending) and their text, lines joined by "\n".
    qsizetype EntryCount() const { return m_entries.Count(); }
    QString EntryText(qsizetype index) const { return m_entries.At(index).text.ToString(); }
    QColor EntryColour(qsizetype index) const { return QColor(m_entries.At(index).colour); }
    QString PaneText();
    // Entries the bounds dropped since the pane was created or cleared, shown or still queued,
    // and the line above the entries that says so (empty while none was dropped).
    qint64 DroppedEntries() const { return m_entries.DroppedSinceClear() + m_pendingDropped; }
    QString DroppedNotice() const;

    // Selection, as the mouse, Ctrl+A and the context menu make it; copy puts it on the
    // clipboard.
    bool HasSelection() const { return m_anchor != m_cursor; }
    QString SelectedText() const;
    void SelectAll();
    void Copy() const;
    TextPosition SelectionAnchor() const { return m_anchor; }
    TextPosition CursorPosition() const { return m_cursor; }
    // Selects from anchor to cursor (both within the shown entries) without copying.
    void Select(TextPosition anchor, TextPosition cursor);
    // Scrolls, when needed, so that the line holding the position is on screen.
    void ShowPosition(TextPosition position);
    // Marks every match of the pattern (an empty pattern marks none).
    void SetHighlight(FindPattern pattern);

    // The shown entries, for finding and for assistive technology.
    const MonitorEntries& Entries() const { return m_entries; }
    // The place in the text under a point of the viewport, and a character's box there
    // (empty when the character is not on screen).
    TextPosition PositionAt(QPoint viewportPoint) const;
    QRect CharacterRect(TextPosition position) const;

signals:
    // After appended entries were shown: with each batch, or during a flood with the next
    // repaint (the receive path refreshes its counters then); while paused, with each batch
    // interval in which entries queued.
    void batchShown();
    // After the shown entries changed: appended, dropped or cleared.
    void entriesChanged();
    // Ctrl+F while the pane has the focus.
    void findRequested();

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    struct PendingEntry {
        QString text;
        QRgb colour;
    };

    void DropOldestPending();
    void ShowDroppedNotice();
    void PlaceNotice();
    void ApplyFont();
    qreal WrapWidth() const;
    qsizetype CountLines(const CompactText& text) const;
    QList<VisualLine> Wrap(const CompactText& text) const;
    void MovePendingToEntries();
    void Relayout();
    void UpdateScrollBar(qint64 value);
    qint64 TopLine() const;
    int VisibleLines() const;
    void ShowTopLine(qint64 previousTop, qint64 firstNewLine);
    bool ScrollPixels(qint64 moved);
    void Repaint(const QRect& area);
    void RepaintReplacedScreen();
    void RepaintNow();
    void BatchShown();
    qint64 LineOf(TextPosition position, VisualLine* visual) const;
    void ClampSelection();
    void SetCursorPosition(TextPosition position, bool keepAnchor);
    void SelectWordAt(TextPosition position);
    void CopyToSelectionClipboard() const;
    void PaintLine(QPainter& painter, const MonitorEntries::Entry& entry, qint64 serial, VisualLine line,
                   qreal y, const QList<TextMatch>& matches) const;
    // The band behind characters start to end of a line's shown text.
    QRectF Band(const QString& shown, qsizetype start, qsizetype end, qreal y) const;
    qsizetype OffsetAtX(const QString& lineText, qreal x) const;

    MonitorEntries m_entries;
    QTimer m_batchTimer;
    QElapsedTimer m_sinceBatch; // timers starve while posted events keep coming, so a flood
                                // appends its batches from AppendEntry
    QTimer m_repaintTimer;
    QTimer m_noticeTimer;              // the notice's count follows a few times a second, not every batch
    QElapsedTimer m_sinceFloodRepaint; // since a batch that replaced the screen was painted
    std::deque<PendingEntry> m_pending;
    qsizetype m_pendingCharacters = 0;
    qint64 m_pendingDropped = 0; // queued entries dropped before they were shown
    QLabel* m_notice = nullptr;  // above the viewport, while entries were dropped
    MonitorLimits m_limits;

    QFont m_drawFont; // the pane's font without kerning or shaping, so widths add up
    CharacterWidths m_widths;
    int m_lineHeight = 1;
    qreal m_ascent = 0;
    qreal m_laidOutWidth = -1;
    qint64 m_paintedTop = 0;    // the first line the viewport's pixels show
    bool m_deferScroll = false; // scrolling inside a batch or a relayout is shown once, at its end
    bool m_inRelayout = false;
    bool m_batchUnshown = false;
    bool m_paintWaiting = false; // an update was asked for and not painted yet
    bool m_paused = false;
    FindPattern m_highlight;

    TextPosition m_anchor;
    TextPosition m_cursor;
    bool m_selecting = false;
};

} // namespace monitor
