#pragma once
// Finding text in the monitor pane: what is looked for, its matches in one entry, and the
// matches across every entry the pane holds (not only those on screen), kept up to date as
// entries come and go without searching the old ones again.
#include "monitor/MonitorEntries.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <deque>
#include <optional>

namespace monitor {

// A match: its start and its length in one entry's text.
struct TextMatch {
    TextPosition start;
    qsizetype length = 0;
    TextPosition End() const { return {start.entry, start.offset + length}; }
    bool operator==(const TextMatch&) const = default;
};

// What the find bar looks for. In HEX mode a text of whole hex bytes ("0A0D", "0a 0d", "0A  0D")
// finds those bytes as the pane shows them (two digits each, blanks between, across the rows of
// a hex dump), whatever the spacing; any other text is found as it is typed.
class FindPattern {
public:
    FindPattern() = default;
    FindPattern(const QString& text, bool caseSensitive, bool hexMode);

    bool IsEmpty() const { return m_text.isEmpty(); }
    bool FindsBytes() const { return !m_bytes.isEmpty(); }
    const QByteArray& Bytes() const { return m_bytes; }

    // The matches in one entry's text, in order, none overlapping.
    QList<TextMatch> MatchesIn(const CompactText& text, qint64 serial) const;
    qsizetype CountIn(const CompactText& text) const;

private:
    QString m_text;
    Qt::CaseSensitivity m_case = Qt::CaseInsensitive;
    QByteArray m_latin1Text;      // the text, when it is all Latin-1, for Latin-1 entries
    QByteArray m_bytes;           // the bytes a HEX mode text stands for
    QByteArray m_firstByteDigits; // lower case; an entry without them holds no match
};

// The bytes a text of whole hex bytes stands for: blanks anywhere between bytes, each run of
// digits an even number of them; empty for any other text.
QByteArray HexBytesOfQuery(const QString& text);

// Every match in the pane's entries, counted per entry.
class MonitorSearch {
public:
    // Counts the pattern's matches in every entry.
    void SetPattern(FindPattern pattern, const MonitorEntries& entries);
    // After entries were appended, dropped or cleared: counts the new ones only.
    void Follow(const MonitorEntries& entries);

    const FindPattern& Pattern() const { return m_pattern; }
    qint64 MatchCount() const { return m_total; }
    // The first match that starts at or after `from` (forward), or the last one that starts
    // before it (backward), going round past the end; none when there is no match.
    std::optional<TextMatch> Next(const MonitorEntries& entries, TextPosition from, bool forward) const;
    // The match's place among all matches, from 1.
    qint64 Ordinal(const MonitorEntries& entries, const TextMatch& match) const;

private:
    qsizetype CountOf(qint64 serial) const {
        return m_counts[static_cast<std::size_t>(serial - m_firstSerial)];
    }
    std::optional<TextMatch> FirstIn(const MonitorEntries& entries, qint64 serial, qsizetype from) const;
    std::optional<TextMatch> LastIn(const MonitorEntries& entries, qint64 serial, qsizetype before) const;

    FindPattern m_pattern;
    std::deque<quint32> m_counts; // by entry, from m_firstSerial
    qint64 m_firstSerial = 0;
    qint64 m_total = 0;
};

} // namespace monitor
