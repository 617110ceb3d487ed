#pragma once
// What the monitor pane holds: its entries' text, kept compact, in a bounded ring numbered by
// serial and by screen line. Nothing here draws; the pane lays these out.
#include <QByteArray>
#include <QLatin1StringView>
#include <QRgb>
#include <QString>
#include <QStringView>
#include <compare>
#include <deque>

namespace monitor {

struct MonitorLimits {
    qsizetype maxEntries = 100000;
    qsizetype maxCharacters = 16 * 1024 * 1024; // 16 MiB of Latin-1 text, 32 MiB of UTF-16
};

// What a saved copy of the entries starts with once the bounds have dropped entries:
// "（已省略较早的 N 条记录）", in Chinese whatever the interface language, as the data files are.
QString DroppedEntriesNotice(qint64 droppedEntries);
// The same line in the interface language, as the pane shows it above its entries.
QString ShownDroppedEntriesNotice(qint64 droppedEntries);

// Entry text with every line break ("\r\n", "\r", "\n", U+2028, U+2029) as one "\n".
QString NormalizeLineBreaks(QString text);

// True when every character of the text fits in one byte (U+0000 to U+00FF).
bool IsLatin1(QStringView text);

// An entry's text with its line breaks normalized, kept one byte a character when it is all
// Latin-1 (HEX frames, ASCII text: nearly every entry), else as UTF-16: half the memory, and
// half the pages to touch while the pane fills.
class CompactText {
public:
    static CompactText FromEntry(const QString& text);

    qsizetype Size() const { return IsOneByte() ? m_latin1.size() : m_wide.size(); }
    QString Mid(qsizetype start, qsizetype length) const;
    QString ToString() const { return Mid(0, Size()); }
    void AppendTo(QString& out, qsizetype start, qsizetype end) const;
    // Calls visit with the text as a QLatin1StringView or a QStringView.
    template <typename Visitor> decltype(auto) Visit(Visitor&& visit) const {
        return IsOneByte() ? visit(QLatin1StringView(m_latin1)) : visit(QStringView(m_wide));
    }

private:
    bool IsOneByte() const { return m_wide.isEmpty(); }

    QByteArray m_latin1;
    QString m_wide;
};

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
    // How many entries the bounds dropped since the pane was created or last cleared.
    qint64 DroppedSinceClear() const { return m_firstSerial - m_serialAtClear; }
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
    // Character offsets in AllText (for assistive technology): of a position (clamped to the
    // shown entries), and the position at an offset (clamped to the text).
    qsizetype OffsetOf(TextPosition position) const;
    TextPosition PositionOfOffset(qsizetype offset) const;

private:
    MonitorLimits m_limits;
    std::deque<Entry> m_entries;
    qint64 m_firstSerial = 0;
    qint64 m_serialAtClear = 0;
    qint64 m_nextLine = 0;
    qint64 m_totalLines = 0;
    qsizetype m_characters = 0;
};

} // namespace monitor
