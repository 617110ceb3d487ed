#include "core/ProfileStore.h"

#include "core/Conversions.h"
#include "core/Errors.h"
#include "core/UniqueFd.h"
#include "core/WriteBits.h"
#include "crc/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace core {
namespace {

// What a read sees of a value: a buffer of 2048 characters holds 2047 and the terminator.
constexpr qsizetype kMaxValueLength = 2047;
const QByteArray kUtf8Bom("\xEF\xBB\xBF");

enum class FileEncoding { Utf8, Gbk };

struct Line {
    QByteArray raw;  // the line's bytes as they stand in the file, without its line end
    QByteArray end;  // "\r\n", "\n", or "" for a last line without one
    QString text;    // the decoded line
    bool edited = false;
};

struct ProfileText {
    enum class State { Missing, Read, Unreadable } state = State::Missing;
    FileEncoding encoding = FileEncoding::Utf8;
    bool utf8Bom = false;
    std::vector<Line> lines;
};

// Blanks as the private-profile format knows them: ASCII white space only, so that a
// full-width space ending a Chinese text stays part of the value.
bool IsBlank(QChar c) {
    const char16_t u = c.unicode();
    return u == u' ' || u == u'\t' || u == u'\r' || u == u'\v' || u == u'\f';
}

QString TrimBlanks(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

ProfileText Load(const QString& path) {
    ProfileText profile;
    QFile file(path);
    if (!file.exists())
        return profile;
    profile.state = ProfileText::State::Unreadable;
    if (!file.open(QIODevice::ReadOnly))
        return profile;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return profile;
    profile.state = ProfileText::State::Read;
    if (bytes.startsWith(kUtf8Bom)) {
        profile.utf8Bom = true;
        bytes.remove(0, kUtf8Bom.size());
    }
    profile.encoding = profile.utf8Bom || crc::IsValidUtf8(bytes) ? FileEncoding::Utf8 : FileEncoding::Gbk;
    // Neither encoding uses the bytes CR and LF inside a character, so lines split on bytes.
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        Line line;
        const qsizetype newline = bytes.indexOf('\n', pos);
        if (newline < 0) {
            line.raw = bytes.mid(pos);
            pos = bytes.size();
        } else {
            line.raw = bytes.mid(pos, newline - pos);
            line.end = "\n";
            if (line.raw.endsWith('\r')) {
                line.raw.chop(1);
                line.end = "\r\n";
            }
            pos = newline + 1;
        }
        line.text = profile.encoding == FileEncoding::Utf8 ? QString::fromUtf8(line.raw) : crc::DecodeGbk(line.raw);
        profile.lines.push_back(std::move(line));
    }
    return profile;
}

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

struct Location {
    std::optional<std::size_t> section; // index of the section's header line
    std::optional<std::size_t> key;     // index of the key's line
    std::size_t lastContent = 0;        // last non-blank line of the section
};

// The first section of that name counts, and within it the first line of that key.
Location Find(const ProfileText& profile, const QString& section, const QString& key) {
    Location found;
    for (std::size_t i = 0; i < profile.lines.size(); ++i) {
        const QString& text = profile.lines[i].text;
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

// A value that reading would change (blanks at its ends, or enclosing quotes) is written
// inside one pair of quotes. A line break would split the entry, so each becomes a blank.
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

QByteArray LineEndOf(const ProfileText& profile) {
    for (const Line& line : profile.lines) {
        if (!line.end.isEmpty())
            return line.end;
    }
    return "\r\n"; // what Windows tools expect in a new file
}

Line NewLine(const QString& text, const QByteArray& end) { return Line{{}, end, text, true}; }

void SetValue(ProfileText& profile, const QString& section, const QString& key, const QString& value) {
    const Location found = Find(profile, section, key);
    const QByteArray end = LineEndOf(profile);
    const QString stored = ValueAsStored(value);
    if (found.key) {
        Line& line = profile.lines[*found.key];
        line.text = EntryOf(line.text)->key + u'=' + stored;
        line.edited = true;
        return;
    }
    const std::size_t insertAfter = found.section ? found.lastContent : profile.lines.size() - 1;
    if (!profile.lines.empty() && profile.lines[insertAfter].end.isEmpty())
        profile.lines[insertAfter].end = end;
    auto at = profile.lines.begin() + static_cast<std::ptrdiff_t>(found.section ? insertAfter + 1 : profile.lines.size());
    if (!found.section)
        at = profile.lines.insert(at, NewLine(u'[' + section + u']', end)) + 1;
    profile.lines.insert(at, NewLine(key + u'=' + stored, end));
}

std::optional<QByteArray> Encode(const QString& text, FileEncoding encoding) {
    if (encoding == FileEncoding::Utf8)
        return text.toUtf8();
    return crc::EncodeGbkStrict(text);
}

// The file in the given encoding. Lines that keep their encoding and were not edited keep
// their bytes exactly; otherwise the whole text is converted in one go.
std::optional<QByteArray> Assemble(const ProfileText& profile, FileEncoding encoding) {
    QByteArray bytes;
    if (profile.encoding != encoding || profile.state != ProfileText::State::Read) {
        QString whole;
        for (const Line& line : profile.lines)
            whole += line.text + QString::fromLatin1(line.end);
        auto encoded = Encode(whole, encoding);
        if (!encoded)
            return std::nullopt;
        bytes = std::move(*encoded);
    } else {
        for (const Line& line : profile.lines) {
            if (line.edited) {
                const auto encoded = Encode(line.text, encoding);
                if (!encoded)
                    return std::nullopt;
                bytes += *encoded;
            } else {
                bytes += line.raw;
            }
            bytes += line.end;
        }
    }
    if (encoding == FileEncoding::Utf8 && profile.utf8Bom)
        bytes.prepend(kUtf8Bom);
    return bytes;
}

// GBK, the code page the Windows program reads, whenever every character fits; UTF-8 otherwise.
QByteArray Serialize(const ProfileText& profile) {
    if (!profile.utf8Bom) {
        if (auto gbk = Assemble(profile, FileEncoding::Gbk))
            return std::move(*gbk);
    }
    return *Assemble(profile, FileEncoding::Utf8);
}

bool WriteAll(int fd, const QByteArray& bytes) {
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        left -= n;
    }
    return true;
}

// Replaces the file by a complete new one: the bytes go to a temporary file in the same
// folder, reach the disk, and the rename swaps it in, so no reader ever sees half a file.
// The write-bits rule (core/WriteBits.h) decides first: root would pass every other check.
bool ReplaceFile(const QString& path, const QByteArray& bytes) {
    const QFileInfo info(path);
    const QString target = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    const QByteArray targetName = QFile::encodeName(target);
    const QByteArray folderName = QFile::encodeName(QFileInfo(target).absolutePath());

    if (writeBlockAt(target) != WriteBlock::None)
        return false;
    struct stat targetStat{};
    const bool targetExists = ::stat(targetName.constData(), &targetStat) == 0;

    QByteArray tempName;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tempName = folderName + "/." + QFile::encodeName(QFileInfo(target).fileName()) + '.'
                   + QByteArray::number(QRandomGenerator::global()->generate(), 16) + ".tmp";
        fd = ::open(tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    UniqueFd temp(fd);
    if (!temp)
        return false;
    bool written = WriteAll(temp.get(), bytes);
    if (written && targetExists) {
        // The new file takes the place of the old one with its owner and mode; the owner
        // can only be kept by root, and nothing depends on it otherwise.
        [[maybe_unused]] const int ignored = ::fchown(temp.get(), targetStat.st_uid, targetStat.st_gid);
        written = ::fchmod(temp.get(), targetStat.st_mode & 07777) == 0;
    }
    written = written && ::fsync(temp.get()) == 0;
    written = temp.close() && written;
    written = written && ::rename(tempName.constData(), targetName.constData()) == 0;
    if (!written)
        ::unlink(tempName.constData());
    return written;
}

} // namespace

ProfileStore::ProfileStore(QString filePath) : m_filePath(std::move(filePath)) {}

QString ProfileStore::ReadString(const QString& section, const QString& key, const QString& fallback) const {
    const ProfileText profile = Load(m_filePath);
    const Location found = Find(profile, section, key);
    if (!found.key)
        return fallback;
    return ValueAsRead(EntryOf(profile.lines[*found.key].text)->value);
}

int ProfileStore::ReadInteger(const QString& section, const QString& key, int fallback) const {
    return StrToIntDef(ReadString(section, key, QString()), fallback);
}

bool ProfileStore::ReadBool(const QString& section, const QString& key, bool fallback) const {
    return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

void ProfileStore::WriteString(const QString& section, const QString& key, const QString& value) {
    ProfileText profile = Load(m_filePath);
    // A file that exists but cannot be read must not be replaced by one holding a single key.
    if (profile.state == ProfileText::State::Unreadable)
        throw AppError(QStringLiteral("Unable to write to %1").arg(m_filePath));
    SetValue(profile, section, key, value);
    if (!ReplaceFile(m_filePath, Serialize(profile)))
        throw AppError(QStringLiteral("Unable to write to %1").arg(m_filePath));
}

void ProfileStore::WriteInteger(const QString& section, const QString& key, int value) {
    WriteString(section, key, QString::number(value));
}

void ProfileStore::WriteBool(const QString& section, const QString& key, bool value) {
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace core
