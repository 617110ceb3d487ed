// The pane's selection, its keys and its mouse.
#include "monitor/MonitorAccessible.h"
#include "monitor/MonitorPane.h"
#include "monitor/PaneText.h"
#include "monitor/SteadyScrollBar.h"
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QtMath>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <limits>
#include <utility>

namespace monitor {

using namespace pane;

// ---- Selection ----------------------------------------------------------------------------

TextPosition MonitorPane::PositionAt(QPoint viewportPoint) const {
    // With no entries the position is the end serial at offset 0, where the next appended entry
    // would start.
    if (m_entries.IsEmpty())
        return {m_entries.EndSerial(), 0};
    // FloorDiv keeps a point in the top margin on the row above rather than row 0 (y = kMargin - 1
    // gives -1). The clamp maps points above or below the text onto the first or last shown line.
    const qint64 line = std::clamp(TopLine() + FloorDiv(viewportPoint.y() - kMargin, m_lineHeight),
                                   m_entries.FirstLine(), m_entries.EndLine() - 1);
    const qint64 serial = m_entries.SerialOfLine(line);
    const MonitorEntries::Entry& entry = m_entries.BySerial(serial);
    const QList<VisualLine> lines = Wrap(entry.text);
    // Entries are rewrapped on demand; the clamp keeps the index within the entry's wrapped lines.
    const VisualLine visual = lines[std::clamp<qsizetype>(line - entry.firstLine, 0, lines.size() - 1)];
    return {serial, visual.start +
                        OffsetAtX(entry.text.Mid(visual.start, visual.length), viewportPoint.x() - kMargin)};
}

qsizetype MonitorPane::OffsetAtX(const QString& lineText, qreal x) const {
    // OffsetAtX returns the index of the first character whose midpoint lies right of x, so a
    // click on a character's right half lands after it. With advances of 10 units and x at 14
    // units: 14 < 5 fails, then 14 < 15 holds, giving 1.
    const qreal units = x * CharacterWidths::kUnitsPerPixel;
    qint64 left = 0;
    qsizetype step = 1;
    for (qsizetype i = 0; i < lineText.size(); i += step) {
        // Advance reports through step how far i moves to the next character.
        const qint32 advance = m_widths.Advance(lineText, i, &step);
        if (units < left + advance / 2.0)
            return i;
        left += advance;
    }
    // A point right of every midpoint gives the line's end.
    return lineText.size();
}

QString MonitorPane::SelectedText() const {
    // Ordering the two ends gives the same text whichever way the selection was dragged.
    return m_entries.Text(std::min(m_anchor, m_cursor), std::max(m_anchor, m_cursor));
}

void MonitorPane::SelectAll() {
    // Flushing first lets the selection take in entries still queued.
    FlushPending();
    if (m_entries.IsEmpty())
        return;
    m_anchor = {m_entries.FirstSerial(), 0};
    m_cursor = {m_entries.EndSerial() - 1, m_entries.BySerial(m_entries.EndSerial() - 1).text.Size()};
    Repaint(viewport()->rect());
    NotifySelectionChanged(*this);
    // On platforms with a selection clipboard, a select all fills it as a drag would.
    CopyToSelectionClipboard();
}

void MonitorPane::Select(TextPosition anchor, TextPosition cursor) {
    m_anchor = anchor;
    m_cursor = cursor;
    // Positions in entries already dropped move up to the first shown entry.
    ClampSelection();
    Repaint(viewport()->rect());
    NotifySelectionChanged(*this);
}

qint64 MonitorPane::LineOf(TextPosition position, VisualLine* visual) const {
    const MonitorEntries::Entry& entry = m_entries.BySerial(position.entry);
    const QList<VisualLine> lines = Wrap(entry.text);
    qsizetype index = 0;
    // Picks the last wrapped line starting at or before the offset. With lines starting at 0, 40
    // and 80, offset 40 is on the second line.
    while (index + 1 < lines.size() && lines[index + 1].start <= position.offset)
        ++index;
    *visual = lines[index];
    return entry.firstLine + index;
}

void MonitorPane::ShowPosition(TextPosition position) {
    // Positions outside the shown entries are ignored.
    if (position.entry < m_entries.FirstSerial() || position.entry >= m_entries.EndSerial())
        return;
    VisualLine visual;
    const qint64 line = LineOf(position, &visual);
    const qint64 top = TopLine();
    if (line >= top && line < top + VisibleLines())
        return;
    const qint64 value = line - m_entries.FirstLine() - VisibleLines() / 2; // in the middle
    verticalScrollBar()->setValue(
        static_cast<int>(std::clamp<qint64>(value, 0, verticalScrollBar()->maximum())));
}

QRect MonitorPane::CharacterRect(TextPosition position) const {
    if (position.entry < m_entries.FirstSerial() || position.entry >= m_entries.EndSerial())
        return {};
    VisualLine visual;
    const qint64 line = LineOf(position, &visual);
    const qint64 row = line - TopLine();
    if (row < 0 || row >= VisibleLines())
        return {};
    const QString shown =
        ShownText(m_entries.BySerial(position.entry).text.Mid(visual.start, visual.length + 1));
    const qsizetype at = position.offset - visual.start;
    // The band's top is the margin plus the row times the line height; the end is held within the
    // shown text.
    return Band(shown, at, std::min(at + 1, shown.size()), kMargin + static_cast<qreal>(row) * m_lineHeight)
        .toAlignedRect();
}

void MonitorPane::Copy() const {
    if (HasSelection())
        QGuiApplication::clipboard()->setText(SelectedText());
}

void MonitorPane::CopyToSelectionClipboard() const {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Only where the clipboard supports a selection mode; elsewhere selecting fills nothing.
    if (HasSelection() && clipboard->supportsSelection())
        clipboard->setText(SelectedText(), QClipboard::Selection);
}

void MonitorPane::ClampSelection() {
    // A selection keeps what remains of it when its oldest entries are dropped.
    const TextPosition first{m_entries.FirstSerial(), 0};
    m_anchor = std::max(m_anchor, first);
    m_cursor = std::max(m_cursor, first);
}

void MonitorPane::SetCursorPosition(TextPosition position, bool keepAnchor) {
    // Without keepAnchor the selection collapses to the new position; Shift+click and drags keep
    // the anchor and extend it.
    if (!keepAnchor)
        m_anchor = position;
    m_cursor = position;
    Repaint(viewport()->rect());
    NotifySelectionChanged(*this);
}

void MonitorPane::SelectWordAt(TextPosition position) {
    if (position.entry < m_entries.FirstSerial() || position.entry >= m_entries.EndSerial())
        return;
    const QString text = m_entries.BySerial(position.entry).text.ToString();
    const auto inWord = [&](qsizetype at) {
        const char16_t code = text[at].unicode();
        return !IsBlank(code) && code != u'\n';
    };
    // A word is the longest run of characters that are neither blank nor a line end around the
    // offset. In "AA BB", offset 4 widens to 3 through 5, selecting "BB". Double-clicking between
    // two blanks selects nothing.
    qsizetype start = std::min(position.offset, text.size());
    qsizetype end = start;
    while (start > 0 && inWord(start - 1))
        --start;
    while (end < text.size() && inWord(end))
        ++end;
    m_anchor = {position.entry, start};
    m_cursor = {position.entry, end};
    Repaint(viewport()->rect());
    NotifySelectionChanged(*this);
    CopyToSelectionClipboard();
}

// ---- Input --------------------------------------------------------------------------------

bool MonitorPane::event(QEvent* event) {
    // Copy, select all and find belong to the pane while it has the focus, before any window
    // shortcut on the same keys (elsewhere Ctrl+F keeps its menu item).
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::SelectAll) ||
            key->matches(QKeySequence::Find)) {
            // Accepting the override delivers these keys to keyPressEvent instead of a window
            // shortcut.
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void MonitorPane::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        Copy();
    } else if (event->matches(QKeySequence::SelectAll)) {
        SelectAll();
    } else if (event->matches(QKeySequence::Find)) {
        emit findRequested();
    } else if (event->key() == Qt::Key_Home) {
        // Home and End jump to the first and last lines, as the pane has no caret to move.
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    } else if (event->key() == Qt::Key_End) {
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    } else {
        QAbstractScrollArea::keyPressEvent(event); // arrows and page keys scroll
        // Returning here leaves unhandled keys unaccepted for the base class to judge.
        return;
    }
    event->accept();
}

void MonitorPane::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    // Move and release act only while this flag is set, so drags begun by other buttons or outside
    // the pane are not taken as selections.
    m_selecting = true;
    SetCursorPosition(PositionAt(event->position().toPoint()), event->modifiers() & Qt::ShiftModifier);
    event->accept();
}

void MonitorPane::mouseMoveEvent(QMouseEvent* event) {
    if (!m_selecting || !(event->buttons() & Qt::LeftButton)) {
        QAbstractScrollArea::mouseMoveEvent(event);
        return;
    }
    const QPoint point = event->position().toPoint();
    // Dragging beyond the top or the bottom edge scrolls the selection on.
    if (point.y() < 0)
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (point.y() >= viewport()->height())
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // After any edge scroll the position is taken again under the point, clamped to the shown
    // lines.
    SetCursorPosition(PositionAt(point), true);
    event->accept();
}

void MonitorPane::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_selecting) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    m_selecting = false;
    // The finished drag fills the selection clipboard once, not on each move.
    CopyToSelectionClipboard();
    event->accept();
}

void MonitorPane::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseDoubleClickEvent(event);
        return;
    }
    SelectWordAt(PositionAt(event->position().toPoint()));
    event->accept();
}

void MonitorPane::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    const auto withKeys = [](const QString& text, QKeySequence::StandardKey keys) {
        return text + QLatin1Char('\t') + QKeySequence(keys).toString(QKeySequence::NativeText);
    };
    QAction* copy = menu.addAction(withKeys(tr("复制(&C)"), QKeySequence::Copy));
    copy->setEnabled(HasSelection());
    QAction* selectAll = menu.addAction(withKeys(tr("全选(&A)"), QKeySequence::SelectAll));
    // Queued entries alone enable it, as SelectAll flushes them first.
    selectAll->setEnabled(!m_entries.IsEmpty() || !m_pending.empty());
    // exec blocks until the menu closes; a dismissed menu returns no action and nothing happens.
    QAction* chosen = menu.exec(event->globalPos());
    if (chosen == copy)
        Copy();
    else if (chosen == selectAll)
        SelectAll();
}

} // namespace monitor
