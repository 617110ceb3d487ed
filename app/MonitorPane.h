#pragma once
// The monitor pane (RichEdit1): one coloured entry per command sent or frame received.
// Entries are collected and appended in batches on a short timer, so a flood of frames costs
// one update per batch; the pane keeps a bounded amount, dropping its oldest entries (the log
// database keeps everything). The view lays out and paints only the lines on screen, and a
// screen that every batch of a flood replaces is painted a few times a second, not with each
// batch.
#include <QAbstractScrollArea>
#include <QByteArray>
#include <QColor>
#include <QElapsedTimer>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>
#include <QTimer>
#include <array>
#include <compare>
#include <deque>

namespace app {

inline const QColor kTxEntryColour(255, 0, 0);
inline const QColor kRxEntryColour(0, 0, 255);

struct MonitorLimits {
    qsizetype maxEntries = 100000;
    qsizetype maxCharacters = 16 * 1024 * 1024; // 16 MiB of Latin-1 text, 32 MiB of UTF-16
};

// Entry text with every line break ("\r\n", "\r", "\n", U+2028, U+2029) as one "\n".
QString NormalizeLineBreaks(QString text);

// An entry's text with its line breaks normalized, kept one byte a character when it is all
// Latin-1 (HEX frames, ASCII text: nearly every entry), else as UTF-16: half the memory, and
// half the pages to touch while the pane fills.
class CompactText {
public:
    static CompactText FromEntry(const QString& text);

    qsizetype Size() const { return IsLatin1() ? m_latin1.size() : m_wide.size(); }
    QString Mid(qsizetype start, qsizetype length) const;
    QString ToString() const { return Mid(0, Size()); }
    void AppendTo(QString& out, qsizetype start, qsizetype end) const;
    // Calls visit with the text as a QLatin1StringView or a QStringView.
    template <typename Visitor> decltype(auto) Visit(Visitor&& visit) const {
        return IsLatin1() ? visit(QLatin1StringView(m_latin1)) : visit(QStringView(m_wide));
    }

private:
    bool IsLatin1() const { return m_wide.isEmpty(); }

    QByteArray m_latin1;
    QString m_wide;
};

// Advance widths of characters in one font, remembered, in 1/64 of a pixel: whole numbers that
// add up quickly and without rounding. Control characters are shown as spaces and measure as
// one.
class CharacterWidths {
public:
    static constexpr int kUnitsPerPixel = 64;

    explicit CharacterWidths(const QFont& font);
    // The advance of the character at text[at]; *units is 2 for a surrogate pair, else 1.
    qint32 Advance(QStringView text, qsizetype at, qsizetype* units) const {
        const char16_t code = text[at].unicode();
        *units = 1;
        return code < m_latin1.size() ? m_latin1[code] : OtherAdvance(text, at, units);
    }
    qint32 Advance(QLatin1StringView text, qsizetype at, qsizetype* units) const {
        *units = 1;
        return m_latin1[static_cast<uchar>(text[at].toLatin1())];
    }
    qreal Width(QStringView text) const; // of a whole run, in pixels

private:
    qint32 OtherAdvance(QStringView text, qsizetype at, qsizetype* units) const;

    QFontMetricsF m_metrics;
    std::array<qint32, 256> m_latin1{};
    mutable QHash<char32_t, qint32> m_others;
};

// One line on screen: where it starts in its entry's text and how many characters it shows
// (a line feed that ends it is not among them).
struct VisualLine {
    qsizetype start = 0;
    qsizetype length = 0;
    bool operator==(const VisualLine&) const = default;
};

// The lines an entry takes at a given width: a line feed ends a line; a line that would grow
// wider breaks after its last blank, or before the character that does not fit when it has
// none (every line keeps at least one character). Blanks at the end of a line may overhang.
QList<VisualLine> WrapText(QStringView text, qreal width, const CharacterWidths& widths);
QList<VisualLine> WrapText(QLatin1StringView text, qreal width, const CharacterWidths& widths);
qsizetype CountWrappedLines(QStringView text, qreal width, const CharacterWidths& widths);
qsizetype CountWrappedLines(QLatin1StringView text, qreal width, const CharacterWidths& widths);

// A place in the pane's text: the entry by its serial number (which stays with it while older
// entries are dropped) and a character offset in its text.
struct TextPosition {
    qint64 entry = 0;
    qsizetype offset = 0;
    auto operator<=>(const TextPosition&) const = default;
};

// The shown entries, oldest first, within the bounds, numbered by serial and by the screen
// lines they take at the current wrap width.
class MonitorEntries {
public:
    struct Entry {
        CompactText text; // line breaks as "\n"
        QRgb colour;
        qint64 firstLine; // number of its first screen line, counted since the pane was created
        qsizetype lineCount;
    };

    explicit MonitorEntries(MonitorLimits limits) : m_limits(limits) {}

    void Append(CompactText text, QRgb colour, qsizetype lineCount);
    // Drops the oldest entries until the bounds hold (the newest entry always stays).
    void DropOldest();
    void Clear();
    // Numbers the lines anew after the wrap width changed.
    template <typename LineCounter> void Renumber(LineCounter&& countLines) {
        m_totalLines = 0;
        qint64 next = FirstLine();
        for (Entry& entry : m_entries) {
            entry.firstLine = next;
            entry.lineCount = countLines(entry.text);
            next += entry.lineCount;
            m_totalLines += entry.lineCount;
        }
        m_nextLine = next;
    }

    qsizetype Count() const { return static_cast<qsizetype>(m_entries.size()); }
    bool IsEmpty() const { return m_entries.empty(); }
    const Entry& At(qsizetype index) const { return m_entries[static_cast<std::size_t>(index)]; }
    qint64 FirstSerial() const { return m_firstSerial; }
    qint64 EndSerial() const { return m_firstSerial + Count(); }
    const Entry& BySerial(qint64 serial) const { return At(serial - m_firstSerial); }
    // Characters of the whole text, one line break between entries included.
    qsizetype Characters() const { return m_characters; }
    qint64 FirstLine() const { return m_entries.empty() ? m_nextLine : m_entries.front().firstLine; }
    qint64 EndLine() const { return m_nextLine; } // one past the last entry's last line
    qint64 TotalLines() const { return m_totalLines; }
    // The serial of the entry that holds the screen line (clamped to the shown ones).
    qint64 SerialOfLine(qint64 line) const;
    QString Text(TextPosition from, TextPosition to) const; // entries joined by "\n"
    QString AllText() const;

private:
    MonitorLimits m_limits;
    std::deque<Entry> m_entries;
    qint64 m_firstSerial = 0;
    qint64 m_nextLine = 0;
    qint64 m_totalLines = 0;
    qsizetype m_characters = 0;
};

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

    // The shown entries (after FlushPending) and their text, lines joined by "\n".
    qsizetype EntryCount() const { return m_entries.Count(); }
    QString EntryText(qsizetype index) const { return m_entries.At(index).text.ToString(); }
    QColor EntryColour(qsizetype index) const { return QColor(m_entries.At(index).colour); }
    QString PaneText();

    // Selection, as the mouse, Ctrl+A and the context menu make it; copy puts it on the
    // clipboard.
    bool HasSelection() const { return m_anchor != m_cursor; }
    QString SelectedText() const;
    void SelectAll();
    void Copy() const;

signals:
    // After appended entries were shown: with each batch, or during a flood with the next
    // repaint (the receive path refreshes its counters then).
    void batchShown();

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
    // The place in the text under a point of the viewport.
    TextPosition PositionAt(QPoint viewportPoint) const;
    void ClampSelection();
    void SetCursorPosition(TextPosition position, bool keepAnchor);
    void SelectWordAt(TextPosition position);
    void CopyToSelectionClipboard() const;
    void PaintLine(QPainter& painter, const MonitorEntries::Entry& entry, qint64 serial, VisualLine line,
                   qreal y) const;
    qsizetype OffsetAtX(const QString& lineText, qreal x) const;

    MonitorEntries m_entries;
    QTimer m_batchTimer;
    QElapsedTimer m_sinceBatch; // timers starve while posted events keep coming, so a flood
                                // appends its batches from AppendEntry
    QTimer m_repaintTimer;
    QElapsedTimer m_sinceFloodRepaint; // since a batch that replaced the screen was painted
    std::deque<PendingEntry> m_pending;
    qsizetype m_pendingCharacters = 0;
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

    TextPosition m_anchor;
    TextPosition m_cursor;
    bool m_selecting = false;
};

} // namespace app
