#include "monitor/MonitorPane.h"
#include "monitor/MonitorAccessible.h"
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

// ---- The pane -----------------------------------------------------------------------------

MonitorPane::MonitorPane(QWidget* parent, MonitorLimits limits)
    : QAbstractScrollArea(parent), m_entries(limits), m_limits(limits), m_widths(font()) {
    QPalette colours = palette();
    colours.setColor(QPalette::Text, kRxEntryColour);
    setPalette(colours);
    setVerticalScrollBar(new SteadyScrollBar(Qt::Vertical, this));
    horizontalScrollBar()->setRange(0, 0); // lines wrap at the pane's width
    viewport()->setCursor(Qt::IBeamCursor);
    m_batchTimer.setSingleShot(true);
    m_batchTimer.setInterval(kBatchIntervalMs);
    connect(&m_batchTimer, &QTimer::timeout, this, &MonitorPane::FlushPending);
    m_sinceBatch.start();
    m_repaintTimer.setSingleShot(true);
    m_repaintTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_repaintTimer, &QTimer::timeout, this, &MonitorPane::RepaintReplacedScreen);
    m_notice = new QLabel(this);
    m_notice->setObjectName(QStringLiteral("DroppedNotice"));
    m_notice->setAutoFillBackground(true);
    m_notice->setBackgroundRole(QPalette::Base);
    m_notice->setForegroundRole(QPalette::PlaceholderText);
    m_notice->setIndent(kMargin);
    m_notice->hide();
    m_noticeTimer.setSingleShot(true);
    connect(&m_noticeTimer, &QTimer::timeout, this, [this] { m_notice->setText(DroppedNotice()); });
    ApplyFont();
    InstallMonitorAccessibility();
}

void MonitorPane::AppendEntry(const QString& text, const QColor& colour) {
    m_pending.push_back({text, colour.rgb()});
    m_pendingCharacters += text.size();
    DropOldestPending();
    if (!m_batchTimer.isActive())
        m_batchTimer.start();
    else if (m_sinceBatch.elapsed() >= kBatchIntervalMs)
        FlushPending();
}

void MonitorPane::DropOldestPending() {
    // Entries that the next batch would drop at once are never appended at all.
    while (m_pending.size() > 1 && (static_cast<qsizetype>(m_pending.size()) > m_limits.maxEntries ||
                                    m_pendingCharacters > m_limits.maxCharacters)) {
        m_pendingCharacters -= m_pending.front().text.size();
        m_pending.pop_front();
        ++m_pendingDropped;
    }
}

void MonitorPane::FlushPending() {
    m_batchTimer.stop();
    m_sinceBatch.start();
    if (m_pending.empty())
        return;
    if (m_paused) {
        emit batchShown(); // the counters go on while the view stands still
        return;
    }
    const qint64 previousTop = m_paintedTop;
    const qint64 firstNewLine = m_entries.EndLine();
    const qint64 firstNewSerial = m_entries.EndSerial();
    MovePendingToEntries();
    UpdateScrollBar(std::numeric_limits<qint64>::max());
    m_batchUnshown = true;
    ShowTopLine(previousTop, firstNewLine);
    ShowDroppedNotice();
    NotifyTextAppended(*this, m_entries.OffsetOf({std::max(firstNewSerial, m_entries.FirstSerial()), 0}));
    emit entriesChanged();
}

void MonitorPane::SetPaused(bool paused) {
    m_paused = paused;
    if (!paused)
        FlushPending();
}

void MonitorPane::MovePendingToEntries() {
    for (PendingEntry& entry : m_pending) {
        CompactText text = CompactText::FromEntry(entry.text);
        const qsizetype lines = CountLines(text);
        m_entries.Append(std::move(text), entry.colour, lines);
    }
    m_pending.clear();
    m_pendingCharacters = 0;
    m_entries.DropOldest();
    ClampSelection();
}

void MonitorPane::ClearPane() {
    m_batchTimer.stop();
    m_pending.clear();
    m_pendingCharacters = 0;
    m_pendingDropped = 0;
    m_entries.Clear();
    m_anchor = m_cursor = {m_entries.EndSerial(), 0};
    UpdateScrollBar(0);
    m_paintedTop = TopLine();
    RepaintNow();
    ShowDroppedNotice();
    emit entriesChanged();
}

QString MonitorPane::DroppedNotice() const {
    const qint64 dropped = DroppedEntries();
    return dropped > 0 ? ShownDroppedEntriesNotice(dropped) : QString();
}

void MonitorPane::ShowDroppedNotice() {
    // A saved copy of the pane starts with the same line (the program's data files), so no
    // history looks complete when it is not.
    const qint64 dropped = DroppedEntries();
    if ((dropped > 0) != m_notice->isHidden()) {
        // Under a flood at the bound every batch drops entries: a new text for each would
        // repaint the label, and put the window on the screen, with every batch.
        if (dropped > 0 && !m_noticeTimer.isActive())
            m_noticeTimer.start(kFloodRepaintMs);
        return;
    }
    m_noticeTimer.stop();
    m_notice->setText(DroppedNotice());
    // The line takes its place from the viewport, which lays the entries out again.
    setViewportMargins(0, dropped > 0 ? m_lineHeight : 0, 0, 0);
    m_notice->setVisible(dropped > 0);
    PlaceNotice();
}

void MonitorPane::PlaceNotice() {
    const QRect entries = viewport()->geometry();
    m_notice->setGeometry(entries.left(), entries.top() - m_lineHeight, entries.width(), m_lineHeight);
}

QString MonitorPane::PaneText() {
    FlushPending();
    return m_entries.AllText();
}

// ---- Layout and scrolling -----------------------------------------------------------------

qsizetype MonitorPane::CountLines(const CompactText& text) const {
    return text.Visit([this](auto view) { return CountWrappedLines(view, m_laidOutWidth, m_widths); });
}

QList<VisualLine> MonitorPane::Wrap(const CompactText& text) const {
    return text.Visit([this](auto view) { return WrapText(view, m_laidOutWidth, m_widths); });
}

qint64 MonitorPane::TopLine() const {
    return m_entries.FirstLine() + verticalScrollBar()->value();
}

int MonitorPane::VisibleLines() const {
    return std::max(1, (viewport()->height() - kMargin) / m_lineHeight);
}

qreal MonitorPane::WrapWidth() const {
    return std::max<qreal>(1, viewport()->width() - 2 * kMargin);
}

void MonitorPane::ApplyFont() {
    // Without kerning and shaping a line is as wide as its characters' widths added up, so
    // wrapping and hit testing need no text layout.
    m_drawFont = font();
    m_drawFont.setKerning(false);
    m_drawFont.setStyleStrategy(QFont::StyleStrategy(m_drawFont.styleStrategy() | QFont::PreferNoShaping));
    m_widths = CharacterWidths(m_drawFont);
    const QFontMetricsF metrics(m_drawFont);
    m_lineHeight = std::max(1, qCeil(metrics.height()));
    m_ascent = metrics.ascent();
    m_notice->setFont(m_drawFont);
    if (!m_notice->isHidden())
        setViewportMargins(0, m_lineHeight, 0, 0);
    m_laidOutWidth = -1;
    Relayout();
}

void MonitorPane::Relayout() {
    if (m_inRelayout)
        return;
    m_inRelayout = true;
    QScrollBar* bar = verticalScrollBar();
    qint64 top = bar->value() == bar->maximum() ? std::numeric_limits<qint64>::max() : bar->value();
    const qreal width = WrapWidth();
    if (width != m_laidOutWidth) {
        const qint64 topSerial = m_entries.SerialOfLine(TopLine());
        m_laidOutWidth = width;
        m_entries.Renumber([this](const CompactText& text) { return CountLines(text); });
        if (!m_entries.IsEmpty() && top != std::numeric_limits<qint64>::max()) // the entry on top stays there
            top = m_entries.BySerial(topSerial).firstLine - m_entries.FirstLine();
    }
    UpdateScrollBar(top);
    m_paintedTop = TopLine();
    RepaintNow();
    m_inRelayout = false;
}

void MonitorPane::UpdateScrollBar(qint64 value) {
    // Range and value change in one step: the bar is painted once, and the viewport shows the
    // move afterwards (ShowTopLine).
    QScrollBar* bar = verticalScrollBar();
    const ScrollBarHold hold(bar);
    const bool deferred = std::exchange(m_deferScroll, true);
    const int maxTop =
        static_cast<int>(std::clamp<qint64>(m_entries.TotalLines() - VisibleLines(), 0, INT_MAX));
    // A new range makes the scroll area lay out and raise its bars, which paints them again;
    // that is needed only when a bar shown as needed appears or disappears.
    const QSignalBlocker quiet(bar->maximum() > 0 && maxTop > 0 ? bar : nullptr);
    bar->setRange(0, maxTop);
    bar->setPageStep(VisibleLines());
    bar->setValue(static_cast<int>(std::clamp<qint64>(value, 0, maxTop)));
    m_deferScroll = deferred;
}

void MonitorPane::ShowTopLine(qint64 previousTop, qint64 firstNewLine) {
    const qint64 top = TopLine();
    const qint64 moved = top - previousTop;
    m_paintedTop = top;
    if (moved < 0 || moved >= VisibleLines()) {
        RepaintReplacedScreen();
        return;
    }
    if (m_repaintTimer.isActive()) {
        RepaintReplacedScreen(); // the whole screen is painted anyway, when its time has come
        return;
    }
    if (!ScrollPixels(moved)) {
        RepaintNow();
        return;
    }
    // Besides the lines scrolled in, the lines that were blank before the batch.
    const qint64 newLinesY = std::max<qint64>(0, kMargin + (firstNewLine - top) * m_lineHeight);
    if (newLinesY < viewport()->height())
        Repaint(QRect(0, static_cast<int>(newLinesY), viewport()->width(), viewport()->height()));
    BatchShown();
}

bool MonitorPane::ScrollPixels(qint64 moved) {
    // Moving by less than a screen moves the pixels already painted, and only the lines
    // uncovered are painted; pixels that wait for their paint cannot be moved.
    if (moved == 0)
        return true;
    if (m_paintWaiting || m_repaintTimer.isActive() || std::abs(moved) >= VisibleLines())
        return false;
    viewport()->scroll(0, static_cast<int>(-moved * m_lineHeight));
    m_paintWaiting = true;
    return true;
}

void MonitorPane::Repaint(const QRect& area) {
    viewport()->update(area);
    m_paintWaiting = true;
}

void MonitorPane::RepaintReplacedScreen() {
    // A flood replaces the whole screen with every batch, faster than anyone reads; such a
    // screen is painted at most every kFloodRepaintMs, which saves most of the painting.
    const qint64 wait = m_sinceFloodRepaint.isValid() ? kFloodRepaintMs - m_sinceFloodRepaint.elapsed() : 0;
    if (wait > 0) {
        if (!m_repaintTimer.isActive())
            m_repaintTimer.start(static_cast<int>(wait));
        return;
    }
    m_sinceFloodRepaint.start();
    RepaintNow();
}

void MonitorPane::RepaintNow() {
    m_repaintTimer.stop();
    Repaint(viewport()->rect());
    BatchShown();
}

void MonitorPane::BatchShown() {
    if (std::exchange(m_batchUnshown, false))
        emit batchShown();
}

void MonitorPane::scrollContentsBy(int dx, int /*dy*/) {
    if (m_deferScroll)
        return;
    const qint64 top = TopLine();
    const qint64 moved = top - m_paintedTop;
    m_paintedTop = top;
    if (dx != 0 || !ScrollPixels(moved))
        RepaintNow();
}

void MonitorPane::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    PlaceNotice();
    Relayout();
}

void MonitorPane::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        ApplyFont();
}

// ---- Painting -----------------------------------------------------------------------------

void MonitorPane::paintEvent(QPaintEvent* event) {
    m_paintWaiting = false;
    if (m_entries.IsEmpty())
        return;
    QPainter painter(viewport());
    painter.setFont(m_drawFont);
    const qint64 top = TopLine();
    const QRect dirty = event->rect();
    const qint64 firstLine =
        std::max(m_entries.FirstLine(), top + FloorDiv(dirty.top() - kMargin, m_lineHeight));
    const qint64 lastLine = top + FloorDiv(dirty.bottom() - kMargin, m_lineHeight);
    for (qint64 serial = m_entries.SerialOfLine(firstLine); serial < m_entries.EndSerial(); ++serial) {
        const MonitorEntries::Entry& entry = m_entries.BySerial(serial);
        if (entry.firstLine > lastLine)
            break;
        const QList<VisualLine> lines = Wrap(entry.text);
        const QList<TextMatch> matches = m_highlight.MatchesIn(entry.text, serial);
        for (qint64 line = std::max(firstLine, entry.firstLine);
             line <= lastLine && line - entry.firstLine < lines.size(); ++line)
            PaintLine(painter, entry, serial, lines[line - entry.firstLine],
                      kMargin + static_cast<qreal>(line - top) * m_lineHeight, matches);
    }
}

void MonitorPane::PaintLine(QPainter& painter, const MonitorEntries::Entry& entry, qint64 serial,
                            VisualLine line, qreal y, const QList<TextMatch>& matches) const {
    const QString shown = ShownText(entry.text.Mid(line.start, line.length));
    const QPointF origin(kMargin, y + m_ascent);
    for (const TextMatch& match : matches) {
        const qsizetype start = std::max(match.start.offset, line.start) - line.start;
        const qsizetype end = std::min(match.End().offset, line.start + line.length) - line.start;
        if (end > start)
            painter.fillRect(Band(shown, start, end, y), kMatchColour);
    }
    painter.setPen(QColor(entry.colour));
    painter.drawText(origin, shown);

    const TextPosition from = std::min(m_anchor, m_cursor);
    const TextPosition to = std::max(m_anchor, m_cursor);
    if (from == to || serial < from.entry || serial > to.entry)
        return;
    const qsizetype start = std::max(serial == from.entry ? from.offset : 0, line.start) - line.start;
    const qsizetype end =
        std::min(serial == to.entry ? to.offset : entry.text.Size(), line.start + line.length) - line.start;
    if (end <= start)
        return;
    // The selected characters on the highlight colours.
    const QRectF band = Band(shown, start, end, y);
    painter.fillRect(band, palette().brush(QPalette::Highlight));
    painter.save();
    painter.setClipRect(band);
    painter.setPen(palette().color(QPalette::HighlightedText));
    painter.drawText(origin, shown);
    painter.restore();
}

QRectF MonitorPane::Band(const QString& shown, qsizetype start, qsizetype end, qreal y) const {
    const qreal left = kMargin + m_widths.Width(QStringView(shown).left(start));
    const qreal right = left + m_widths.Width(QStringView(shown).mid(start, end - start));
    return QRectF(left, y, right - left, m_lineHeight);
}

void MonitorPane::SetHighlight(FindPattern pattern) {
    m_highlight = std::move(pattern);
    Repaint(viewport()->rect());
}

} // namespace monitor
