/*
 * Implements an append-only log view that draws its text directly on a scroll area's viewport.
 * AppendEntry queues entries, and FlushPending, called from a timer or at once, turns them into
 * CompactText, counts their wrapped lines, appends them to MonitorEntries, drops the oldest over
 * the limits and moves the scroll bar to its bottom. Each entry keeps a serial number and the
 * number of its first visual line, so painting, hit testing and selection map lines to entries
 * with a binary search and re-wrap only the entries on screen. Widths come from cached
 * per-character advances rather than text layout. Scrolling moves painted pixels when it can, and
 * a screen replaced during a flood is repainted at most every kFloodRepaintMs.
 */
#include "app/MonitorPane.h"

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
#include <QStyle>
#include <QStyleOptionSlider>
#include <QtMath>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <type_traits>
#include <utility>

namespace app {
namespace {

constexpr int kMargin = 4; // between the frame and the text

// C0 controls, DEL and the C1 range; they are measured and drawn as spaces.
bool IsControl(char16_t code) {
    return code < 0x20 || (code >= 0x7f && code < 0xa0);
}

// Where a line may break.
bool IsBlank(char16_t code) {
    // Includes the ideographic space U+3000.
    return code == u' ' || code == u'\t' || code == 0x3000;
}

// Breaks other than the line feed: CR, U+2028 and U+2029, all rewritten to a line feed.
bool IsLineBreak(char16_t code) {
    return code == u'\r' || code == 0x2028 || code == 0x2029;
}

// Rounds toward negative infinity for a positive divisor: FloorDiv(-1, 16) gives -((1 + 15) / 16)
// = -1, not 0, so a point above the top margin maps to the line above.
qint64 FloorDiv(qint64 value, qint64 divisor) {
    return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

// Greedy wrapping (see WrapText); addLine(start, length) for each line in order.
template <typename View, typename Emit>
void Wrap(View text, qreal width, const CharacterWidths& widths, Emit&& addLine) {
    // The floor keeps a line's integer width within the pixel width.
    const qint64 limit = static_cast<qint64>(std::floor(width * CharacterWidths::kUnitsPerPixel));
    const qsizetype size = text.size();
    qsizetype lineStart = 0;
    qsizetype breakAt = -1; // just after the line's last blank
    qint64 x = 0;
    qint64 xAtBreak = 0;
    for (qsizetype i = 0; i < size;) {
        const char16_t code = text[i].unicode();
        // A line feed ends the line whatever its width, so empty lines are emitted too.
        if (code == u'\n') {
            addLine(lineStart, i - lineStart);
            lineStart = ++i;
            breakAt = -1;
            x = 0;
            continue;
        }
        qsizetype units = 1;
        const qint32 advance = widths.Advance(text, i, &units);
        // Blanks never cause a break; they may hang past the limit, and the break point moves to
        // just after them.
        if (IsBlank(code)) {
            x += advance;
            i += units;
            breakAt = i;
            xAtBreak = x;
            continue;
        }
        // The i > lineStart test puts a character wider than the whole line on a line of its own
        // instead of looping forever.
        if (x + advance > limit && i > lineStart) {
            // With every advance w and a limit of 4w, "ab cd" reaches d at x = 4w with breakAt 3:
            // "ab " is emitted, x drops to w, d is retried and fits, and "cd" ends the text.
            if (breakAt > lineStart) {
                addLine(lineStart, breakAt - lineStart);
                lineStart = breakAt;
                x -= xAtBreak;
                breakAt = -1;
                continue; // the same character again: the word may not fit a line either
            }
            // No blank on this line: the word is cut before the character that overflows.
            addLine(lineStart, i - lineStart);
            lineStart = i;
            x = 0;
        }
        x += advance;
        i += units;
    }
    // The last line is always emitted, so empty text gives one empty line and a trailing line feed
    // gives a trailing empty line.
    addLine(lineStart, size - lineStart);
}

// A scroll bar that a batch changes in one step: range and value move with every batch, but
// once the pane is full the handle stays at the bottom at its smallest size, and the bar is
// painted again only when it looks different.
class SteadyScrollBar : public QScrollBar {
public:
    SteadyScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {}

    // The look is captured only when not already held; Release clears the hold in one step.
    void Hold() {
        if (!m_held)
            m_before = CurrentLook();
        m_held = true;
    }
    void Release() {
        m_held = false;
        if (CurrentLook() != m_before)
            update();
    }

protected:
    // While held, range and value changes skip QScrollBar's own handling; Release then repaints
    // once, and only if the look changed.
    void sliderChange(SliderChange change) override {
        if (m_held && (change == SliderRangeChange || change == SliderValueChange))
            return;
        QScrollBar::sliderChange(change);
    }

private:
    struct Look {
        QRect handle;
        bool atMinimum = false;
        bool atMaximum = false;
        bool operator==(const Look&) const = default;
    };

    // The handle's rectangle as the style places it, plus whether the value sits at either end.
    Look CurrentLook() const {
        QStyleOptionSlider option;
        initStyleOption(&option);
        return {style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
                value() == minimum(), value() == maximum()};
    }

    bool m_held = false;
    Look m_before;
};

// Holds a scroll bar's repaints for the lifetime of the scope.
class ScrollBarHold {
public:
    // The dynamic_cast gives null for any other scroll bar, and the hold then does nothing.
    explicit ScrollBarHold(QScrollBar* bar) : m_bar(dynamic_cast<SteadyScrollBar*>(bar)) {
        if (m_bar)
            m_bar->Hold();
    }
    ~ScrollBarHold() {
        if (m_bar)
            m_bar->Release();
    }
    ScrollBarHold(const ScrollBarHold&) = delete;
    ScrollBarHold& operator=(const ScrollBarHold&) = delete;

private:
    SteadyScrollBar* m_bar;
};

// Control characters are shown as spaces (a font has no picture for most of them).
QString ShownText(QStringView text) {
    // Keeps the length unchanged, so offsets into the shown text match offsets into the entry; the
    // scan copies nothing more when there is no control character.
    QString shown = text.toString();
    if (std::any_of(text.begin(), text.end(), [](QChar c) { return IsControl(c.unicode()); }))
        for (QChar& c : shown)
            if (IsControl(c.unicode()))
                c = QLatin1Char(' ');
    return shown;
}

// Rewrites the characters from `at` on, the first line break there, in place; returns the new
// size.
template <typename Char> qsizetype RewriteLineBreaks(Char* data, qsizetype size, qsizetype at) {
    // `at` must be at or before the first line break; earlier characters are left as they are.
    // "a\r\nb\rc" becomes "a\nb\nc", so the size goes from 6 to 5.
    qsizetype out = at;
    for (qsizetype in = at; in < size; ++in) {
        // Going through the unsigned type keeps Latin-1 bytes above 0x7f from turning negative.
        const char16_t code = static_cast<std::make_unsigned_t<Char>>(data[in]);
        if (code == u'\r' && in + 1 < size && data[in + 1] == Char(u'\n'))
            continue; // the line feed that follows stands for both
        data[out++] = IsLineBreak(code) ? Char(u'\n') : data[in];
    }
    return out;
}

// Latin-1 holds no line or paragraph separator: only carriage returns are rewritten.
QByteArray NormalizeLatin1LineBreaks(QByteArray text) {
    const qsizetype at = text.indexOf('\r');
    if (at >= 0)
        text.truncate(RewriteLineBreaks(text.data(), text.size(), at));
    return text;
}

} // namespace

QString NormalizeLineBreaks(QString text) {
    // Rewriting starts at the earliest of CR, U+2028 and U+2029; without any of them the text is
    // returned unchanged.
    qsizetype at = text.indexOf(u'\r');
    for (const char16_t separator : {char16_t(0x2028), char16_t(0x2029)}) {
        const qsizetype found = text.indexOf(QChar(separator));
        if (found >= 0 && (at < 0 || found < at))
            at = found;
    }
    if (at >= 0)
        text.truncate(RewriteLineBreaks(reinterpret_cast<char16_t*>(text.data()), text.size(), at));
    return text;
}

// ---- Compact text -------------------------------------------------------------------------

CompactText CompactText::FromEntry(const QString& text) {
    CompactText compact;
    // Latin-1 text is kept as one byte per character; both paths normalize breaks, so stored text
    // holds only line feeds.
    if (QtPrivate::isLatin1(text))
        compact.m_latin1 = NormalizeLatin1LineBreaks(text.toLatin1());
    else
        compact.m_wide = NormalizeLineBreaks(text);
    return compact;
}

QString CompactText::Mid(qsizetype start, qsizetype length) const {
    QString text;
    // AppendTo clamps the range, so a range past the end gives a shorter or empty string.
    AppendTo(text, start, start + length);
    return text;
}

void CompactText::AppendTo(QString& out, qsizetype start, qsizetype end) const {
    // With Size 5, start 3 and end 10 give the two characters 3 to 5; start 7 clamps both to 5 and
    // appends nothing.
    start = std::clamp<qsizetype>(start, 0, Size());
    end = std::clamp<qsizetype>(end, start, Size());
    if (IsLatin1())
        out.append(QLatin1StringView(m_latin1.constData() + start, end - start));
    else
        out.append(QStringView(m_wide).mid(start, end - start));
}

// ---- Character widths ---------------------------------------------------------------------

namespace {

qint32 ToUnits(qreal pixels) {
    return qRound(pixels * CharacterWidths::kUnitsPerPixel);
}

} // namespace

CharacterWidths::CharacterWidths(const QFont& font) : m_metrics(font) {
    // Control codes get the space's advance, in step with ShownText, which draws them as spaces.
    const qint32 space = ToUnits(m_metrics.horizontalAdvance(QLatin1Char(' ')));
    for (char16_t code = 0; code < m_latin1.size(); ++code)
        m_latin1[code] = IsControl(code) ? space : ToUnits(m_metrics.horizontalAdvance(QChar(code)));
}

qint32 CharacterWidths::OtherAdvance(QStringView text, qsizetype at, qsizetype* units) const {
    // A surrogate pair is measured as one code point and sets *units to 2; otherwise *units is
    // left as the caller set it. A lone surrogate is measured alone.
    char32_t code = text[at].unicode();
    if (text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate()) {
        code = QChar::surrogateToUcs4(text[at], text[at + 1]);
        *units = 2;
    }
    // Each code point is measured once and then cached by code point.
    const auto known = m_others.constFind(code);
    if (known != m_others.constEnd())
        return *known;
    const qint32 advance = ToUnits(m_metrics.horizontalAdvance(text.mid(at, *units).toString()));
    m_others.insert(code, advance);
    return advance;
}

qreal CharacterWidths::Width(QStringView text) const {
    // Summing integer units and converting once keeps Width exactly in step with the positions
    // Wrap computes.
    qint64 sum = 0;
    qsizetype units = 1;
    for (qsizetype i = 0; i < text.size(); i += units)
        sum += Advance(text, i, &units);
    return static_cast<qreal>(sum) / kUnitsPerPixel;
}

namespace {

template <typename View> QList<VisualLine> WrapView(View text, qreal width, const CharacterWidths& widths) {
    QList<VisualLine> lines;
    Wrap(text, width, widths, [&](qsizetype start, qsizetype length) { lines.append({start, length}); });
    return lines;
}

template <typename View> qsizetype CountView(View text, qreal width, const CharacterWidths& widths) {
    qsizetype count = 0;
    // The same traversal as WrapView without building a list, so the count always equals
    // WrapText's line count for the same input.
    Wrap(text, width, widths, [&](qsizetype, qsizetype) { ++count; });
    return count;
}

} // namespace

QList<VisualLine> WrapText(QStringView text, qreal width, const CharacterWidths& widths) {
    return WrapView(text, width, widths);
}

QList<VisualLine> WrapText(QLatin1StringView text, qreal width, const CharacterWidths& widths) {
    return WrapView(text, width, widths);
}

qsizetype CountWrappedLines(QStringView text, qreal width, const CharacterWidths& widths) {
    return CountView(text, width, widths);
}

qsizetype CountWrappedLines(QLatin1StringView text, qreal width, const CharacterWidths& widths) {
    return CountView(text, width, widths);
}

// ---- Entries ------------------------------------------------------------------------------

void MonitorEntries::Append(CompactText text, QRgb colour, qsizetype lineCount) {
    // One line-feed separator is counted before every entry but the first, matching AllText.
    m_characters += text.Size() + (m_entries.empty() ? 0 : 1);
    // firstLine takes m_nextLine, which drops never reduce, so line numbers stay valid while old
    // entries leave.
    m_entries.push_back({std::move(text), colour, m_nextLine, lineCount});
    m_nextLine += lineCount;
    m_totalLines += lineCount;
}

void MonitorEntries::DropOldest() {
    // At least one entry is always kept, even one that alone exceeds the limits.
    while (m_entries.size() > 1 && (Count() > m_limits.maxEntries || m_characters > m_limits.maxCharacters)) {
        m_characters -= m_entries.front().text.Size() + 1; // with the line break after it
        m_totalLines -= m_entries.front().lineCount;
        m_entries.pop_front();
        // Raising the first serial keeps the serials of the remaining entries unchanged.
        ++m_firstSerial;
    }
}

void MonitorEntries::Clear() {
    // Serials carry on from the end, so positions kept from before the clear fall below the first
    // serial.
    m_firstSerial = EndSerial();
    m_entries.clear();
    m_characters = 0;
    m_totalLines = 0;
}

qint64 MonitorEntries::SerialOfLine(qint64 line) const {
    const auto after =
        std::upper_bound(m_entries.begin(), m_entries.end(), line,
                         [](qint64 wanted, const Entry& entry) { return wanted < entry.firstLine; });
    return after == m_entries.begin() ? m_firstSerial : m_firstSerial + (after - m_entries.begin()) - 1;
}

QString MonitorEntries::Text(TextPosition from, TextPosition to) const {
    // A start before the first kept entry moves to its beginning; an end past the last entry stops
    // at EndSerial.
    if (from.entry < m_firstSerial)
        from = {m_firstSerial, 0};
    QString text;
    for (qint64 serial = from.entry; serial < EndSerial() && serial <= to.entry; ++serial) {
        const CompactText& entry = BySerial(serial).text;
        if (serial != from.entry)
            text += QLatin1Char('\n');
        entry.AppendTo(text, serial == from.entry ? from.offset : 0,
                       serial == to.entry ? to.offset : entry.Size());
    }
    return text;
}

QString MonitorEntries::AllText() const {
    QString text;
    // m_characters is exactly the joined length, separators included.
    text.reserve(m_characters);
    for (const Entry& entry : m_entries) {
        if (&entry != &m_entries.front())
            text += QLatin1Char('\n');
        entry.text.AppendTo(text, 0, entry.text.Size());
    }
    return text;
}

// ---- The pane -----------------------------------------------------------------------------

MonitorPane::MonitorPane(QWidget* parent, MonitorLimits limits)
    : QAbstractScrollArea(parent), m_entries(limits), m_limits(limits), m_widths(font()) {
    QPalette colours = palette();
    colours.setColor(QPalette::Text, kRxEntryColour);
    setPalette(colours);
    // The replacement bar is what lets ScrollBarHold take effect for this pane.
    setVerticalScrollBar(new SteadyScrollBar(Qt::Vertical, this));
    horizontalScrollBar()->setRange(0, 0); // lines wrap at the pane's width
    viewport()->setCursor(Qt::IBeamCursor);
    m_batchTimer.setSingleShot(true);
    m_batchTimer.setInterval(kBatchIntervalMs);
    connect(&m_batchTimer, &QTimer::timeout, this, &MonitorPane::FlushPending);
    // Started here so the first AppendEntry measures the interval from construction.
    m_sinceBatch.start();
    m_repaintTimer.setSingleShot(true);
    m_repaintTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_repaintTimer, &QTimer::timeout, this, &MonitorPane::RepaintReplacedScreen);
    ApplyFont();
}

void MonitorPane::AppendEntry(const QString& text, const QColor& colour) {
    m_pending.push_back({text, colour.rgb()});
    m_pendingCharacters += text.size();
    DropOldestPending();
    // The first entry of a batch starts the timer; if the interval has already passed while the
    // timer is pending, the batch is flushed at once.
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
    }
}

void MonitorPane::FlushPending() {
    // The timer stops and the clock restarts even when nothing is pending.
    m_batchTimer.stop();
    m_sinceBatch.start();
    if (m_pending.empty())
        return;
    // The painted top line and the first line of the batch let ShowTopLine repaint only what
    // changed.
    const qint64 previousTop = m_paintedTop;
    const qint64 firstNewLine = m_entries.EndLine();
    MovePendingToEntries();
    // The largest value is clamped to the last top line, so each batch lands at the bottom.
    UpdateScrollBar(std::numeric_limits<qint64>::max());
    m_batchUnshown = true;
    ShowTopLine(previousTop, firstNewLine);
}

void MonitorPane::MovePendingToEntries() {
    for (PendingEntry& entry : m_pending) {
        CompactText text = CompactText::FromEntry(entry.text);
        // Lines are counted at the width last laid out, which Relayout keeps current.
        const qsizetype lines = CountLines(text);
        m_entries.Append(std::move(text), entry.colour, lines);
    }
    m_pending.clear();
    m_pendingCharacters = 0;
    // Dropping waits until the whole batch is in, then the selection is moved past the removed
    // entries.
    m_entries.DropOldest();
    ClampSelection();
}

void MonitorPane::ClearPane() {
    m_batchTimer.stop();
    m_pending.clear();
    m_pendingCharacters = 0;
    m_entries.Clear();
    // The selection collapses to an empty one at the end.
    m_anchor = m_cursor = {m_entries.EndSerial(), 0};
    UpdateScrollBar(0);
    m_paintedTop = TopLine();
    RepaintNow();
}

QString MonitorPane::PaneText() {
    // Pending entries are flushed first, so the text includes them.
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
    // The bar's value is relative to the first kept line.
    return m_entries.FirstLine() + verticalScrollBar()->value();
}

int MonitorPane::VisibleLines() const {
    // At least one line; a 100-pixel viewport with 16-pixel lines gives (100 - 4) / 16 = 6.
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
    // WrapWidth is never below 1, so -1 forces Relayout to recount every entry.
    m_laidOutWidth = -1;
    Relayout();
}

void MonitorPane::Relayout() {
    // Guards against re-entry while the bar and repaint are being updated.
    if (m_inRelayout)
        return;
    m_inRelayout = true;
    QScrollBar* bar = verticalScrollBar();
    // A bar at its bottom stays at the bottom after the relayout.
    qint64 top = bar->value() == bar->maximum() ? std::numeric_limits<qint64>::max() : bar->value();
    const qreal width = WrapWidth();
    if (width != m_laidOutWidth) {
        // Taken with the old line numbers, before recounting changes them.
        const qint64 topSerial = m_entries.SerialOfLine(TopLine());
        m_laidOutWidth = width;
        m_entries.Renumber([this](const CompactText& text) { return CountLines(text); });
        // Keeps the entry that was on top at the top of the view.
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
    // While m_deferScroll is set scrollContentsBy does nothing; the previous value is restored so
    // nested calls still work.
    const bool deferred = std::exchange(m_deferScroll, true);
    // With 50 lines and 6 visible the top can go to 44; fewer lines than fit give 0.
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

// Called after a batch moved the bar; decides between moving pixels and repainting.
void MonitorPane::ShowTopLine(qint64 previousTop, qint64 firstNewLine) {
    const qint64 top = TopLine();
    const qint64 moved = top - previousTop;
    m_paintedTop = top;
    // A move upward, or by a screen or more, replaces the whole screen.
    if (moved < 0 || moved >= VisibleLines()) {
        RepaintReplacedScreen();
        return;
    }
    if (m_repaintTimer.isActive()) {
        RepaintReplacedScreen(); // the whole screen is painted anyway, when its time has come
        return;
    }
    // If pixels cannot be moved, everything is painted now.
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
    // A move of a screen or more has nothing left to reuse.
    if (m_paintWaiting || m_repaintTimer.isActive() || std::abs(moved) >= VisibleLines())
        return false;
    // A downward move shifts the painted content up.
    viewport()->scroll(0, static_cast<int>(-moved * m_lineHeight));
    // The uncovered strip is still to be painted, so no further pixel move may happen until
    // paintEvent runs.
    m_paintWaiting = true;
    return true;
}

void MonitorPane::Repaint(const QRect& area) {
    viewport()->update(area);
    // The flag holds until paintEvent clears it.
    m_paintWaiting = true;
}

void MonitorPane::RepaintReplacedScreen() {
    // A flood replaces the whole screen with every batch, faster than anyone reads; such a
    // screen is painted at most every kFloodRepaintMs, which saves most of the painting.
    const qint64 wait = m_sinceFloodRepaint.isValid() ? kFloodRepaintMs - m_sinceFloodRepaint.elapsed() : 0;
    if (wait > 0) {
        // A running timer is not restarted, so its earlier deadline holds.
        if (!m_repaintTimer.isActive())
            m_repaintTimer.start(static_cast<int>(wait));
        return;
    }
    m_sinceFloodRepaint.start();
    RepaintNow();
}

void MonitorPane::RepaintNow() {
    // A full repaint now makes any pending flood repaint redundant.
    m_repaintTimer.stop();
    Repaint(viewport()->rect());
    BatchShown();
}

void MonitorPane::BatchShown() {
    // batchShown is emitted once per flushed batch.
    if (std::exchange(m_batchUnshown, false))
        emit batchShown();
}

void MonitorPane::scrollContentsBy(int dx, int /*dy*/) {
    // Moves made inside UpdateScrollBar are shown by ShowTopLine instead.
    if (m_deferScroll)
        return;
    const qint64 top = TopLine();
    const qint64 moved = top - m_paintedTop;
    m_paintedTop = top;
    // A horizontal change, or a move that cannot shift pixels, repaints everything.
    if (dx != 0 || !ScrollPixels(moved))
        RepaintNow();
}

void MonitorPane::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    Relayout();
}

void MonitorPane::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    // A new font re-measures every character and re-wraps all entries.
    if (event->type() == QEvent::FontChange)
        ApplyFont();
}

// ---- Painting -----------------------------------------------------------------------------

void MonitorPane::paintEvent(QPaintEvent* event) {
    // Cleared before anything else, because this paint covers whatever was waiting.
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
        // Each visible entry is wrapped again here; only entries on screen pay for it.
        const QList<VisualLine> lines = Wrap(entry.text);
        for (qint64 line = std::max(firstLine, entry.firstLine);
             line <= lastLine && line - entry.firstLine < lines.size(); ++line)
            PaintLine(painter, entry, serial, lines[line - entry.firstLine],
                      kMargin + static_cast<qreal>(line - top) * m_lineHeight);
    }
}

void MonitorPane::PaintLine(QPainter& painter, const MonitorEntries::Entry& entry, qint64 serial,
                            VisualLine line, qreal y) const {
    // The line is drawn once in the entry's colour; a selection then redraws part of it in
    // highlight colours.
    const QString shown = ShownText(entry.text.Mid(line.start, line.length));
    const QPointF origin(kMargin, y + m_ascent);
    painter.setPen(QColor(entry.colour));
    painter.drawText(origin, shown);

    const TextPosition from = std::min(m_anchor, m_cursor);
    const TextPosition to = std::max(m_anchor, m_cursor);
    if (from == to || serial < from.entry || serial > to.entry)
        return;
    // With a line starting at offset 20 of length 10 and a selection from offset 25 on into later
    // entries, start is 5 and end is 10.
    const qsizetype start = std::max(serial == from.entry ? from.offset : 0, line.start) - line.start;
    const qsizetype end =
        std::min(serial == to.entry ? to.offset : entry.text.Size(), line.start + line.length) - line.start;
    if (end <= start)
        return;
    // The selected characters on the highlight colours.
    const qreal left = origin.x() + m_widths.Width(QStringView(shown).left(start));
    const qreal right = left + m_widths.Width(QStringView(shown).mid(start, end - start));
    const QRectF band(left, y, right - left, m_lineHeight);
    painter.fillRect(band, palette().brush(QPalette::Highlight));
    painter.save();
    // The clip confines the second pass to the band, so only the selected characters change
    // colour.
    painter.setClipRect(band);
    painter.setPen(palette().color(QPalette::HighlightedText));
    painter.drawText(origin, shown);
    painter.restore();
}

// ---- Selection ----------------------------------------------------------------------------

TextPosition MonitorPane::PositionAt(QPoint viewportPoint) const {
    if (m_entries.IsEmpty())
        return {m_entries.EndSerial(), 0};
    // The line is clamped to the stored lines, so a point below the last line picks the last line.
    const qint64 line = std::clamp(TopLine() + FloorDiv(viewportPoint.y() - kMargin, m_lineHeight),
                                   m_entries.FirstLine(), m_entries.EndLine() - 1);
    const qint64 serial = m_entries.SerialOfLine(line);
    const MonitorEntries::Entry& entry = m_entries.BySerial(serial);
    const QList<VisualLine> lines = Wrap(entry.text);
    const VisualLine visual = lines[std::clamp<qsizetype>(line - entry.firstLine, 0, lines.size() - 1)];
    return {serial, visual.start +
                        OffsetAtX(entry.text.Mid(visual.start, visual.length), viewportPoint.x() - kMargin)};
}

qsizetype MonitorPane::OffsetAtX(const QString& lineText, qreal x) const {
    // The caret goes before a character when x is left of its middle: with advances of 10 units, x
    // = 14 gives offset 1; past the end gives the line's length.
    const qreal units = x * CharacterWidths::kUnitsPerPixel;
    qint64 left = 0;
    qsizetype step = 1;
    for (qsizetype i = 0; i < lineText.size(); i += step) {
        const qint32 advance = m_widths.Advance(lineText, i, &step);
        if (units < left + advance / 2.0)
            return i;
        left += advance;
    }
    return lineText.size();
}

QString MonitorPane::SelectedText() const {
    return m_entries.Text(std::min(m_anchor, m_cursor), std::max(m_anchor, m_cursor));
}

void MonitorPane::SelectAll() {
    // Pending entries are flushed first, so the selection covers them.
    FlushPending();
    if (m_entries.IsEmpty())
        return;
    m_anchor = {m_entries.FirstSerial(), 0};
    // The cursor lands after the last character of the newest entry.
    m_cursor = {m_entries.EndSerial() - 1, m_entries.BySerial(m_entries.EndSerial() - 1).text.Size()};
    Repaint(viewport()->rect());
    CopyToSelectionClipboard();
}

void MonitorPane::Copy() const {
    if (HasSelection())
        QGuiApplication::clipboard()->setText(SelectedText());
}

void MonitorPane::CopyToSelectionClipboard() const {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Only where the clipboard has a selection mode.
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
    if (!keepAnchor)
        m_anchor = position;
    m_cursor = position;
    Repaint(viewport()->rect());
}

void MonitorPane::SelectWordAt(TextPosition position) {
    // Positions outside the kept entries are ignored.
    if (position.entry < m_entries.FirstSerial() || position.entry >= m_entries.EndSerial())
        return;
    const QString text = m_entries.BySerial(position.entry).text.ToString();
    // A word is any run of characters other than blanks and line feeds, punctuation included.
    const auto inWord = [&](qsizetype at) {
        const char16_t code = text[at].unicode();
        return !IsBlank(code) && code != u'\n';
    };
    // For "ab cd" and offset 4, start moves back to 3 and end forward to 5, selecting "cd".
    qsizetype start = std::min(position.offset, text.size());
    qsizetype end = start;
    while (start > 0 && inWord(start - 1))
        --start;
    while (end < text.size() && inWord(end))
        ++end;
    m_anchor = {position.entry, start};
    m_cursor = {position.entry, end};
    Repaint(viewport()->rect());
    CopyToSelectionClipboard();
}

// ---- Input --------------------------------------------------------------------------------

bool MonitorPane::event(QEvent* event) {
    // Copy and select all belong to the pane while it has the focus, before any window
    // shortcut on the same keys.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Accepting the override makes Qt deliver the keys as a key press to this pane instead of
        // triggering a shortcut.
        if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::SelectAll)) {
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
    } else if (event->key() == Qt::Key_Home) {
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    } else if (event->key() == Qt::Key_End) {
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    } else {
        QAbstractScrollArea::keyPressEvent(event); // arrows and page keys scroll
        return;
    }
    event->accept();
}

void MonitorPane::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    m_selecting = true;
    // Shift keeps the anchor, so a shift-click extends the existing selection.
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
    SetCursorPosition(PositionAt(point), true);
    event->accept();
}

void MonitorPane::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_selecting) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    m_selecting = false;
    // The finished drag goes to the selection clipboard, where it has one.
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
    const auto withKeys = [](const char* text, QKeySequence::StandardKey keys) {
        // The native shortcut text follows a tab, which menus show as the shortcut column.
        return QString::fromUtf8(text) + QLatin1Char('\t') +
               QKeySequence(keys).toString(QKeySequence::NativeText);
    };
    QAction* copy = menu.addAction(withKeys("复制(&C)", QKeySequence::Copy));
    copy->setEnabled(HasSelection());
    QAction* selectAll = menu.addAction(withKeys("全选(&A)", QKeySequence::SelectAll));
    // Pending entries also enable it, because SelectAll flushes them first.
    selectAll->setEnabled(!m_entries.IsEmpty() || !m_pending.empty());
    QAction* chosen = menu.exec(event->globalPos());
    if (chosen == copy)
        Copy();
    else if (chosen == selectAll)
        SelectAll();
}

} // namespace app
