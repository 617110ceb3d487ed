/*
 * Normalizes each entry's line breaks to one "\n", stores the entry one byte a character when all
 * of it is Latin-1, and keeps the entries in a deque within count and character bounds. Dropping
 * or clearing only advances the first serial, so a TextPosition keeps naming its entry or falls
 * before the first one. The character total counts one joining "\n" between entries, and that
 * layout is shared by OffsetOf, PositionOfOffset, Text and AllText.
 */
#include "monitor/MonitorEntries.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <utility>

namespace monitor {
namespace {

// Marked for translation but kept as source text: DroppedEntriesNotice uses it as is,
// ShownDroppedEntriesNotice translates it.
const char* const kDroppedEntriesNotice =
    QT_TRANSLATE_NOOP("monitor::MonitorPane", "（已省略较早的 %1 条记录）");

bool IsLineBreak(char16_t code) {
    return code == u'\r' || code == 0x2028 || code == 0x2029;
}

// Rewrites the characters from `at` on, the first line break there, in place; returns the new
// size.
template <typename Char> qsizetype RewriteLineBreaks(Char* data, qsizetype size, qsizetype at) {
    // out never passes in, so writing in place never overwrites an unread character. "a\r\nb\rc"
    // from at 1 becomes "a\nb\nc", size 6 to 5.
    qsizetype out = at;
    for (qsizetype in = at; in < size; ++in) {
        // Through the unsigned type a byte such as 0xE9 reads as U+00E9, not as a negative char.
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

QString DroppedEntriesNotice(qint64 droppedEntries) {
    return QString::fromUtf8(kDroppedEntriesNotice).arg(droppedEntries);
}

QString ShownDroppedEntriesNotice(qint64 droppedEntries) {
    return QCoreApplication::translate("monitor::MonitorPane", kDroppedEntriesNotice).arg(droppedEntries);
}

QString NormalizeLineBreaks(QString text) {
    qsizetype at = text.indexOf(u'\r');
    // The rewrite starts at the earliest break it changes; text whose only breaks are "\n" comes
    // back unchanged.
    for (const char16_t separator : {char16_t(0x2028), char16_t(0x2029)}) {
        const qsizetype found = text.indexOf(QChar(separator));
        if (found >= 0 && (at < 0 || found < at))
            at = found;
    }
    if (at >= 0)
        text.truncate(RewriteLineBreaks(reinterpret_cast<char16_t*>(text.data()), text.size(), at));
    return text;
}

bool IsLatin1(QStringView text) {
    // Every entry passes here once, whole: four characters a step, their high bytes collected
    // and looked at once at the end.
    constexpr quint64 kHighBytes = 0xFF00FF00FF00FF00ULL;
    const char16_t* data = text.utf16();
    const qsizetype size = text.size();
    quint64 collected = 0;
    qsizetype at = 0;
    for (; at + 4 <= size; at += 4) {
        quint64 four;
        std::memcpy(&four, data + at, sizeof four);
        collected |= four;
    }
    for (; at < size; ++at)
        collected |= data[at];
    // The mask keeps the high byte of each 16-bit lane, so any character at U+0100 or above sets a
    // bit. Empty text counts as Latin-1.
    return (collected & kHighBytes) == 0;
}

// ---- Compact text -------------------------------------------------------------------------

CompactText CompactText::FromEntry(const QString& text) {
    CompactText compact;
    // IsOneByte relies on m_wide being empty exactly here: text holding a character above U+00FF
    // never normalizes to empty.
    if (IsLatin1(text))
        compact.m_latin1 = NormalizeLatin1LineBreaks(text.toLatin1());
    else
        compact.m_wide = NormalizeLineBreaks(text);
    return compact;
}

QString CompactText::Mid(qsizetype start, qsizetype length) const {
    QString text;
    AppendTo(text, start, start + length);
    return text;
}

// Both ends are clamped into the text, with end never before start: at Size 5, (3, 10) appends
// characters 3 and 4.
void CompactText::AppendTo(QString& out, qsizetype start, qsizetype end) const {
    start = std::clamp<qsizetype>(start, 0, Size());
    end = std::clamp<qsizetype>(end, start, Size());
    if (IsOneByte())
        out.append(QLatin1StringView(m_latin1.constData() + start, end - start));
    else
        out.append(QStringView(m_wide).mid(start, end - start));
}

// ---- Entries ------------------------------------------------------------------------------

void MonitorEntries::Append(CompactText text, QRgb colour, qsizetype lineCount) {
    // Every entry but the first adds its joining line feed: sizes 3 then 2 give 3 + 2 + 1 = 6.
    m_characters += text.Size() + (m_entries.empty() ? 0 : 1);
    m_entries.push_back({std::move(text), colour, m_nextLine, lineCount});
    m_nextLine += lineCount;
    m_totalLines += lineCount;
}

void MonitorEntries::DropOldest() {
    // With more than one entry, the front one has a joining break after it, removed with it.
    while (m_entries.size() > 1 && (Count() > m_limits.maxEntries || m_characters > m_limits.maxCharacters)) {
        m_characters -= m_entries.front().text.Size() + 1; // with the line break after it
        m_totalLines -= m_entries.front().lineCount;
        m_entries.pop_front();
        ++m_firstSerial;
    }
}

void MonitorEntries::Clear() {
    // Serials go on from the end, so older positions fall before the first serial. The line
    // numbers are not reset, so FirstLine continues from EndLine.
    m_firstSerial = EndSerial();
    m_serialAtClear = m_firstSerial;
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
    text.reserve(m_characters);
    for (const Entry& entry : m_entries) {
        if (&entry != &m_entries.front())
            text += QLatin1Char('\n');
        entry.text.AppendTo(text, 0, entry.text.Size());
    }
    return text;
}

qsizetype MonitorEntries::OffsetOf(TextPosition position) const {
    if (position.entry < m_firstSerial)
        return 0;
    if (position.entry >= EndSerial())
        return m_characters;
    qsizetype offset = 0;
    for (qint64 serial = m_firstSerial; serial < position.entry; ++serial)
        offset += BySerial(serial).text.Size() + 1;
    return offset + std::clamp<qsizetype>(position.offset, 0, BySerial(position.entry).text.Size());
}

TextPosition MonitorEntries::PositionOfOffset(qsizetype offset) const {
    if (m_entries.empty())
        return {EndSerial(), 0};
    offset = std::max<qsizetype>(offset, 0);
    for (qint64 serial = m_firstSerial; serial < EndSerial(); ++serial) {
        const qsizetype size = BySerial(serial).text.Size();
        // An offset equal to an entry's size stays at its end: with sizes 3 and 2, offset 3 maps
        // to (first, 3) and offset 4 maps to (second, 0).
        if (offset <= size)
            return {serial, offset};
        offset -= size + 1;
    }
    return {EndSerial() - 1, m_entries.back().text.Size()};
}

} // namespace monitor
