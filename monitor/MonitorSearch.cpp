/*
 * Finds a find pattern's matches in the monitor's entries, either as text or as a run of bytes
 * written as two hex digits each. FindPattern prepares a query once: its Latin-1 form, its hex
 * bytes and the first byte's digits. MatchesIn and CountIn search an entry in whichever view
 * CompactText hands them, scanning bytes or finding text. MonitorSearch keeps one match count per
 * shown entry, by serial. SetPattern recounts; Follow, called after the entries change, drops the
 * counts of dropped entries and counts appended ones; Next and Ordinal use these counts to skip
 * entries with no match and to number a match.
 */
#include "monitor/MonitorSearch.h"

#include "monitor/HexDump.h"
#include "monitor/LineWrapping.h"

#include <QStringView>
#include <algorithm>
#include <array>
#include <vector>

namespace monitor {
namespace {

int HexValue(char16_t code) {
    if (code >= u'0' && code <= u'9')
        return code - u'0';
    if (code >= u'A' && code <= u'F')
        return code - u'A' + 10;
    if (code >= u'a' && code <= u'f')
        return code - u'a' + 10;
    // Anything that is not a hex digit gives -1.
    return -1;
}

template <typename View> char16_t At(View text, qsizetype at) {
    // Reads a UTF-16 or a Latin-1 view the same way.
    return static_cast<char16_t>(text[at].unicode());
}

// The byte whose two digits start at `at`, or -1.
template <typename View> int ByteAt(View text, qsizetype at, qsizetype end) {
    // Both digits must lie before end.
    if (at + 1 >= end)
        return -1;
    const int high = HexValue(At(text, at));
    const int low = HexValue(At(text, at + 1));
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

// A dump row (HexDumpRows) starts with eight hex digits and two spaces.
template <typename View> bool IsDumpRow(View text, qsizetype start, qsizetype end) {
    if (end - start < kDumpOffsetDigits + 2)
        return false;
    for (qsizetype at = start; at < start + kDumpOffsetDigits; ++at)
        if (HexValue(At(text, at)) < 0)
            return false;
    return At(text, start + kDumpOffsetDigits) == u' ' && At(text, start + kDumpOffsetDigits + 1) == u' ';
}

// Calls onByte(offset, value, joined) for every byte the text shows as two hex digits between
// blanks or line ends, and for the bytes of dump rows (their offsets and ASCII columns are not
// bytes); joined: only blanks, or the edges of consecutive dump rows, since the byte before.
template <typename View, typename OnByte> void ScanBytes(View text, OnByte&& onByte) {
    const qsizetype size = text.size();
    bool joined = false;
    bool afterDumpRow = false;
    // Running to lineStart == size scans a last line with no newline, and an empty text once.
    for (qsizetype lineStart = 0; lineStart <= size;) {
        qsizetype lineEnd = lineStart;
        while (lineEnd < size && At(text, lineEnd) != u'\n')
            ++lineEnd;
        if (IsDumpRow(text, lineStart, lineEnd)) {
            // A run continues across a line end only from one dump row into the next, so bytes
            // split over consecutive rows still match.
            joined = joined && afterDumpRow;
            for (int k = 0; k < kDumpRowBytes; ++k) {
                const qsizetype at = lineStart + DumpByteColumn(k);
                const int value = ByteAt(text, at, lineEnd);
                if (value < 0)
                    break; // the short last row
                onByte(at, value, joined);
                joined = true;
            }
            afterDumpRow = true;
        } else {
            // Runs never cross into, out of or over the end of an ordinary line.
            joined = false;
            afterDumpRow = false;
            for (qsizetype at = lineStart; at < lineEnd;) {
                if (IsBlank(At(text, at))) {
                    ++at;
                    continue;
                }
                qsizetype end = at;
                while (end < lineEnd && !IsBlank(At(text, end)))
                    ++end;
                // Only tokens of exactly two hex digits are bytes; any other token, such as "0A1",
                // breaks the run.
                const int value = end - at == 2 ? ByteAt(text, at, end) : -1;
                if (value >= 0)
                    onByte(at, value, joined);
                joined = value >= 0;
                at = end;
            }
            joined = false;
        }
        lineStart = lineEnd + 1;
    }
}

// True when the two hex digits (lower case) stand side by side somewhere, in either case. A
// digit or a lower-case letter has the 0x20 bit set, so setting it folds the case.
template <typename View> bool HoldsDigitPair(View text, char first, char second) {
    // firstDigits come from toHex, so they are lower case. It only filters: a false hit costs a
    // full scan, never a wrong match.
    const char16_t a = static_cast<uchar>(first);
    const char16_t b = static_cast<uchar>(second);
    const qsizetype size = text.size();
    for (qsizetype at = 0; at + 1 < size; ++at)
        if ((At(text, at) | 0x20) == a && (At(text, at + 1) | 0x20) == b)
            return true;
    return false;
}

// onMatch(start, length) for every run of the bytes, none overlapping. Most entries of a full
// pane do not hold the first byte's digits at all: looking for them first is several times
// quicker than reading every entry byte by byte.
template <typename View, typename OnMatch>
void FindBytes(View text, const QByteArray& bytes, const QByteArray& firstDigits, OnMatch&& onMatch) {
    if (!HoldsDigitPair(text, firstDigits[0], firstDigits[1]))
        return;
    const auto wanted = static_cast<std::size_t>(bytes.size());
    // A ring of the last `wanted` bytes seen in the current run.
    std::vector<qsizetype> offsets(wanted); // the run's last bytes, round
    std::vector<uchar> values(wanted);
    std::size_t run = 0;
    ScanBytes(text, [&](qsizetype at, int value, bool joined) {
        if (!joined)
            run = 0;
        offsets[run % wanted] = at;
        values[run % wanted] = static_cast<uchar>(value);
        ++run;
        if (run < wanted)
            return;
        // After ++run, run % wanted is the oldest slot. With wanted 3 and run 5, slots 2, 0 and 1
        // hold the run's bytes in order and are compared with bytes[0..2]. A mismatch keeps the
        // run, so the window slides on by one byte.
        for (std::size_t k = 0; k < wanted; ++k)
            if (values[(run + k) % wanted] != static_cast<uchar>(bytes[static_cast<qsizetype>(k)]))
                return;
        const qsizetype start = offsets[run % wanted];
        // The match spans from the first byte's digits to the end of the last byte's, blanks and
        // row edges included.
        onMatch(start, at + 2 - start);
        // Restarting the run keeps matches from overlapping.
        run = 0;
    });
}

template <typename View, typename Needle, typename OnMatch>
void FindText(View text, Needle needle, Qt::CaseSensitivity cs, OnMatch&& onMatch) {
    for (qsizetype from = 0;;) {
        const qsizetype at = text.indexOf(needle, from, cs);
        if (at < 0)
            return;
        onMatch(at, needle.size());
        // Resuming after the match keeps matches from overlapping.
        from = at + needle.size();
    }
}

// Latin-1 characters folded for comparing without regard to case (the one whose folded form
// leaves Latin-1, the micro sign, stays as it is).
const std::array<uchar, 256>& Latin1Folds() {
    static const std::array<uchar, 256> folds = [] {
        std::array<uchar, 256> table{};
        for (int code = 0; code < 256; ++code) {
            const char16_t folded = QChar(code).toCaseFolded().unicode();
            // A character whose folded form leaves Latin-1 keeps its own code, so it matches only
            // itself.
            table[code] = static_cast<uchar>(folded < 256 ? folded : code);
        }
        return table;
    }();
    return folds;
}

// Qt compares Latin-1 text without regard to case by widening it first; a pane at its bounds
// is searched several times quicker byte by byte.
template <typename OnMatch>
void FindFolded(QLatin1StringView text, const QByteArray& needle, OnMatch&& onMatch) {
    const std::array<uchar, 256>& folds = Latin1Folds();
    const auto* data = reinterpret_cast<const uchar*>(text.data());
    const auto* wanted = reinterpret_cast<const uchar*>(needle.constData());
    const qsizetype size = needle.size();
    // Positions whose folded byte differs from the needle's first are skipped without comparing
    // further.
    const uchar first = folds[wanted[0]];
    for (qsizetype at = 0; at + size <= text.size();) {
        if (folds[data[at]] != first) {
            ++at;
            continue;
        }
        qsizetype k = 1;
        while (k < size && folds[data[at + k]] == folds[wanted[k]])
            ++k;
        if (k < size) {
            ++at;
            continue;
        }
        onMatch(at, size);
        // Skipping past the match keeps matches from overlapping.
        at += size;
    }
}

template <typename OnMatch>
void FindTextIn(QStringView text, const QString& needle, const QByteArray& /*latin1Needle*/,
                Qt::CaseSensitivity cs, OnMatch&& onMatch) {
    // UTF-16 text goes to indexOf in either case mode.
    FindText(text, QStringView(needle), cs, onMatch);
}

template <typename OnMatch>
void FindTextIn(QLatin1StringView text, const QString& needle, const QByteArray& latin1Needle,
                Qt::CaseSensitivity cs, OnMatch&& onMatch) {
    if (latin1Needle.isEmpty()) { // a text beyond Latin-1: only its case folded may be found
        if (cs == Qt::CaseInsensitive)
            FindText(text, QStringView(needle), cs, onMatch);
        return;
    }
    // A case-sensitive search compares Latin-1 directly; otherwise both sides are folded through
    // the table.
    if (cs == Qt::CaseSensitive)
        FindText(text, QLatin1StringView(latin1Needle), cs, onMatch);
    else
        FindFolded(text, latin1Needle, onMatch);
}

bool IsQueryBlank(QChar c) {
    // Any character Qt counts as space separates the query's tokens.
    return c.isSpace();
}

} // namespace

QByteArray HexBytesOfQuery(const QString& text) {
    // Tokens are split on blanks and read as pairs of hex digits: "0a1b 2c" gives the bytes 0a, 1b
    // and 2c. A token of odd length or holding a non-hex character makes the whole result empty.
    QByteArray bytes;
    for (qsizetype at = 0; at < text.size();) {
        if (IsQueryBlank(text[at])) {
            ++at;
            continue;
        }
        qsizetype end = at;
        while (end < text.size() && !IsQueryBlank(text[end]))
            ++end;
        if ((end - at) % 2 != 0)
            return {};
        for (; at < end; at += 2) {
            const int value = ByteAt(QStringView(text), at, end);
            if (value < 0)
                return {};
            bytes.append(static_cast<char>(value));
        }
    }
    return bytes;
}

// ---- Pattern ------------------------------------------------------------------------------

FindPattern::FindPattern(const QString& text, bool caseSensitive, bool hexMode)
    : m_text(text), m_case(caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive),
      m_latin1Text(IsLatin1(text) ? text.toLatin1() : QByteArray()),
      m_bytes(hexMode ? HexBytesOfQuery(text) : QByteArray()), m_firstByteDigits(m_bytes.left(1).toHex()) {}

QList<TextMatch> FindPattern::MatchesIn(const CompactText& text, qint64 serial) const {
    QList<TextMatch> matches;
    if (IsEmpty())
        return matches;
    const auto add = [&](qsizetype start, qsizetype length) { matches.append({{serial, start}, length}); };
    // Visit calls the generic lambda with the entry's stored view, choosing the Latin-1 or UTF-16
    // search. Each match is tagged with the entry's serial.
    text.Visit([&](auto view) {
        if (FindsBytes())
            FindBytes(view, m_bytes, m_firstByteDigits, add);
        else
            FindTextIn(view, m_text, m_latin1Text, m_case, add);
    });
    return matches;
}

qsizetype FindPattern::CountIn(const CompactText& text) const {
    qsizetype count = 0;
    if (IsEmpty())
        return count;
    // The same search as MatchesIn, counting without building a list.
    const auto add = [&](qsizetype, qsizetype) { ++count; };
    text.Visit([&](auto view) {
        if (FindsBytes())
            FindBytes(view, m_bytes, m_firstByteDigits, add);
        else
            FindTextIn(view, m_text, m_latin1Text, m_case, add);
    });
    return count;
}

// ---- Search -------------------------------------------------------------------------------

void MonitorSearch::SetPattern(FindPattern pattern, const MonitorEntries& entries) {
    m_pattern = std::move(pattern);
    m_counts.clear();
    m_total = 0;
    // Counting restarts at the entries' first serial.
    m_firstSerial = entries.FirstSerial();
    Follow(entries);
}

void MonitorSearch::Follow(const MonitorEntries& entries) {
    // m_firstSerial is the serial of m_counts.front(); counts of entries dropped from the front
    // leave the total.
    while (!m_counts.empty() && m_firstSerial < entries.FirstSerial()) {
        m_total -= m_counts.front();
        m_counts.pop_front();
        ++m_firstSerial;
    }
    // When no count is left, after a clear or more drops than were counted, counting restarts at
    // the first shown serial.
    if (m_counts.empty())
        m_firstSerial = entries.FirstSerial();
    // Only entries past the last counted one are counted; counted entries are not searched again.
    for (qint64 serial = m_firstSerial + static_cast<qint64>(m_counts.size()); serial < entries.EndSerial();
         ++serial) {
        const auto count = static_cast<quint32>(m_pattern.CountIn(entries.BySerial(serial).text));
        m_counts.push_back(count);
        m_total += count;
    }
}

std::optional<TextMatch> MonitorSearch::FirstIn(const MonitorEntries& entries, qint64 serial,
                                                qsizetype from) const {
    // The cached count spares searching an entry with no match.
    if (CountOf(serial) == 0)
        return std::nullopt;
    for (const TextMatch& match : m_pattern.MatchesIn(entries.BySerial(serial).text, serial))
        if (match.start.offset >= from)
            return match;
    return std::nullopt;
}

std::optional<TextMatch> MonitorSearch::LastIn(const MonitorEntries& entries, qint64 serial,
                                               qsizetype before) const {
    if (CountOf(serial) == 0)
        return std::nullopt;
    const QList<TextMatch> matches = m_pattern.MatchesIn(entries.BySerial(serial).text, serial);
    for (auto match = matches.rbegin(); match != matches.rend(); ++match)
        if (match->start.offset < before)
            return *match;
    return std::nullopt;
}

std::optional<TextMatch> MonitorSearch::Next(const MonitorEntries& entries, TextPosition from,
                                             bool forward) const {
    if (m_total == 0 || entries.IsEmpty())
        return std::nullopt;
    const qint64 count = entries.Count();
    // A position before the shown entries starts at the first one; one past them starts at the
    // last entry's end.
    if (from.entry < entries.FirstSerial())
        from = {entries.FirstSerial(), 0};
    if (from.entry >= entries.EndSerial())
        from = {entries.EndSerial() - 1, entries.BySerial(entries.EndSerial() - 1).text.Size()};
    const qint64 startIndex = from.entry - entries.FirstSerial();
    // Every entry once, from the one of `from`, and that one again from its other end.
    for (qint64 step = 0; step <= count; ++step) {
        const qint64 index =
            forward ? (startIndex + step) % count : ((startIndex - step) % count + count) % count;
        const qint64 serial = entries.FirstSerial() + index;
        const std::optional<TextMatch> match =
            forward
                ? FirstIn(entries, serial, step == 0 ? from.offset : 0)
                : LastIn(entries, serial, step == 0 ? from.offset : std::numeric_limits<qsizetype>::max());
        if (match)
            return match;
    }
    return std::nullopt;
}

// Numbers a match from 1 among all counted matches. With counts 2, 0 and 3, the second match of
// the third entry is 2 + 0 + 1 + 1 = 4.
qint64 MonitorSearch::Ordinal(const MonitorEntries& entries, const TextMatch& match) const {
    qint64 before = 0;
    for (qint64 serial = m_firstSerial; serial < match.start.entry && serial < entries.EndSerial(); ++serial)
        before += CountOf(serial);
    if (match.start.entry >= entries.FirstSerial() && match.start.entry < entries.EndSerial())
        for (const TextMatch& other :
             m_pattern.MatchesIn(entries.BySerial(match.start.entry).text, match.start.entry))
            if (other.start.offset < match.start.offset)
                ++before;
    return before + 1;
}

} // namespace monitor
