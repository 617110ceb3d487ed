/*
 * Parses a profile file into lines that keep their original bytes alongside their decoded text,
 * then finds, reads and edits entries and renders the file back. The constructor splits the bytes
 * into Line records. Find walks them once to locate a section header, its key line and its last
 * non-blank line, and both Value and SetValue rely on it. SetValue marks the lines it touches as
 * edited, so Render re-encodes only those lines (or all of them when the encoding differs) and
 * copies every other line's raw bytes. FileBytes passes Render to crc::ChooseFileBytes as a
 * function from an encoding to the bytes, which is nullopt when a line cannot be encoded.
 */
#include "core/ProfileText.h"

#include <utility>

namespace core {
namespace {

// What a read sees of a value: a buffer of 2048 characters holds 2047 and the terminator.
constexpr qsizetype kMaxValueLength = 2047;

// Blanks as the private-profile format knows them: ASCII white space only, so that a
// full-width space ending a Chinese text stays part of the value.
bool IsBlank(QChar c) {
    const char16_t u = c.unicode();
    return u == u' ' || u == u'\t' || u == u'\r' || u == u'\v' || u == u'\f';
}

// Returns the text between the first and last non-blank characters; an empty or all-blank text
// gives an empty string, since begin reaches end in the first loop.
QString TrimBlanks(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

bool SameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A line is a header when its first non-blank character is '['. The name runs to the first ']', or
// to the line's end when there is none, and is trimmed, so "  [ Cmdt ] x" gives "Cmdt"; whatever
// follows the ']' is ignored.
std::optional<QString> SectionName(const QString& lineText) {
    const QString text = TrimBlanks(lineText);
    if (!text.startsWith(u'['))
        return std::nullopt;
    const qsizetype close = text.indexOf(u']');
    return TrimBlanks(close < 0 ? text.mid(1) : text.mid(1, close - 1));
}

struct Entry {
    QString key;
    QString value; // untrimmed text after the equals sign
};

// Comments, headers and lines without '=' are not entries, and neither is an '=' at the start or a
// key of blanks only. Only the first '=' splits, so a value may hold '='. "Baud = 9600" gives key
// "Baud" and value " 9600", whose blanks are left for ValueAsRead.
std::optional<Entry> EntryOf(const QString& lineText) {
    const QString text = TrimBlanks(lineText);
    if (text.isEmpty() || text.startsWith(u';') || text.startsWith(u'['))
        return std::nullopt;
    const qsizetype equals = text.indexOf(u'=');
    if (equals <= 0)
        return std::nullopt;
    Entry entry{TrimBlanks(text.left(equals)), text.mid(equals + 1)};
    if (entry.key.isEmpty())
        return std::nullopt;
    return entry;
}

// Trimming comes before the quotes are dropped, so blanks inside them survive: ' "  a " ' reads as
// '  a '. A lone '"' stays because the pair needs two characters. A cut that splits a surrogate
// pair also drops the high surrogate left at the end, which leaves 2046 characters.
QString ValueAsRead(const QString& stored) {
    QString value = TrimBlanks(stored);
    if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
        value = value.mid(1, value.size() - 2);
    if (value.size() > kMaxValueLength) {
        value.truncate(kMaxValueLength);
        if (value.back().isHighSurrogate())
            value.chop(1);
    }
    return value;
}

// "\r\n" is replaced before the single characters, so a Windows line break becomes one blank, not
// two. The quote test sees the value after that replacement: ' x' is stored as '" x"', and '"a"'
// as '""a""', which ValueAsRead turns back into '"a"'.
QString ValueAsStored(QString value) {
    value.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    value.replace(u'\r', u' ');
    value.replace(u'\n', u' ');
    const bool blankAtEnd = !value.isEmpty() && (IsBlank(value.front()) || IsBlank(value.back()));
    const bool quoted = value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"');
    if (blankAtEnd || quoted)
        return u'"' + value + u'"';
    return value;
}

} // namespace

// The encoding is detected on the whole bytes, BOM included; the BOM is then skipped so it is part
// of neither the first line's raw bytes nor its text.
ProfileText::ProfileText(QByteArrayView fileBytes) {
    m_encoding = crc::DetectFileEncoding(fileBytes);
    if (fileBytes.startsWith(crc::kUtf8Bom))
        fileBytes = fileBytes.sliced(crc::kUtf8Bom.size());
    // Neither encoding uses the bytes CR and LF inside a character, so lines split on bytes.
    qsizetype pos = 0;
    // Each line ends at a '\n', and a CR just before it moves into the line end: "a\r\nb" gives
    // "a" ending in CR LF and "b" with an empty end. A file that ends with a newline gets no empty
    // last line, because the loop stops once pos reaches the size.
    while (pos < fileBytes.size()) {
        Line line;
        const qsizetype newline = fileBytes.indexOf('\n', pos);
        if (newline < 0) {
            line.raw = fileBytes.sliced(pos).toByteArray();
            pos = fileBytes.size();
        } else {
            line.raw = fileBytes.sliced(pos, newline - pos).toByteArray();
            line.end = "\n";
            if (line.raw.endsWith('\r')) {
                line.raw.chop(1);
                line.end = "\r\n";
            }
            pos = newline + 1;
        }
        line.text = crc::DecodeIn(line.raw, m_encoding);
        m_lines.push_back(std::move(line));
    }
}

// The first header matching the section starts the match, and the next header of any name stops
// the scan, so a later section with the same name is never searched. lastContent moves to each
// non-blank line, comments included, and key takes only the first match. For lines "[A]", "x=1",
// "", "[B]" with key y: section 0, no key, lastContent 1.
ProfileText::Location ProfileText::Find(const QString& section, const QString& key) const {
    Location found;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const QString& text = m_lines[i].text;
        if (const auto name = SectionName(text)) {
            if (found.section)
                break;
            if (SameName(*name, section)) {
                found.section = i;
                found.lastContent = i;
            }
            continue;
        }
        if (!found.section)
            continue;
        if (!TrimBlanks(text).isEmpty())
            found.lastContent = i;
        if (!found.key) {
            if (const auto entry = EntryOf(text); entry && SameName(entry->key, key))
                found.key = i;
        }
    }
    return found;
}

std::optional<QString> ProfileText::Value(const QString& section, const QString& key) const {
    const Location found = Find(section, key);
    if (!found.key)
        return std::nullopt;
    // EntryOf cannot fail here, because Find set key only for a line that EntryOf accepted.
    return ValueAsRead(EntryOf(m_lines[*found.key].text)->value);
}

// The first line that has an end decides. A file of one line without a final break is treated like
// an empty one and gets CR LF.
QByteArray ProfileText::LineEnd() const {
    for (const Line& line : m_lines) {
        if (!line.end.isEmpty())
            return line.end;
    }
    return "\r\n"; // what Windows tools expect in a new file
}

// An existing entry keeps the key's spelling and case from the file; only the text after '='
// changes. Otherwise the entry goes after the section's last non-blank line, so blank lines before
// the next section stay below it. Without a section, a header and the entry are appended. The
// preceding line gets an end first when it has none, so the new line does not run on from it.
void ProfileText::SetValue(const QString& section, const QString& key, const QString& value) {
    const Location found = Find(section, key);
    const QByteArray end = LineEnd();
    const QString stored = ValueAsStored(value);
    if (found.key) {
        Line& line = m_lines[*found.key];
        line.text = EntryOf(line.text)->key + u'=' + stored;
        line.edited = true;
        return;
    }
    const auto newLine = [&end](const QString& text) { return Line{{}, end, text, true}; };
    const std::size_t insertAfter = found.section ? found.lastContent : m_lines.size() - 1;
    if (!m_lines.empty() && m_lines[insertAfter].end.isEmpty())
        m_lines[insertAfter].end = end;
    auto at = m_lines.begin() + static_cast<std::ptrdiff_t>(found.section ? insertAfter + 1 : m_lines.size());
    if (!found.section)
        at = m_lines.insert(at, newLine(u'[' + section + u']')) + 1;
    m_lines.insert(at, newLine(key + u'=' + stored));
}

// Lines that keep their encoding and were not edited keep their bytes exactly.
std::optional<QByteArray> ProfileText::Render(crc::FileEncoding encoding) const {
    QByteArray bytes;
    for (const Line& line : m_lines) {
        // An untouched line in the file's own encoding copies its raw bytes; any other line is
        // encoded from its text, and one that cannot be encoded makes the whole render nullopt.
        if (!line.edited && encoding == m_encoding) {
            bytes += line.raw;
        } else {
            const auto encoded = crc::EncodeIn(line.text, encoding);
            if (!encoded)
                return std::nullopt;
            bytes += *encoded;
        }
        bytes += line.end;
    }
    return bytes;
}

QByteArray ProfileText::FileBytes() const {
    return crc::ChooseFileBytes([this](crc::FileEncoding encoding) { return Render(encoding); });
}

} // namespace core
