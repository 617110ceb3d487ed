#include "core/ProfileStore.h"

#include "core/Conversions.h"
#include "core/Errors.h"
#include "core/ProfileText.h"
#include "core/UniqueFd.h"
#include "core/WriteBits.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace core {
namespace {

// The file's text; nullopt when it exists but cannot be read (a write must then not replace
// it by a file holding only the new keys). A missing file is an empty text.
std::optional<ProfileText> Load(const QString& path) {
    QFile file(path);
    if (!file.exists())
        return ProfileText();
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return ProfileText(bytes);
}

AppError WriteError(const QString& path) {
    return AppError(QStringLiteral("Unable to write to %1").arg(path));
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
    struct stat targetStat {};
    const bool targetExists = ::stat(targetName.constData(), &targetStat) == 0;

    QByteArray tempName;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tempName = folderName + "/." + QFile::encodeName(QFileInfo(target).fileName()) + '.' +
                   QByteArray::number(QRandomGenerator::global()->generate(), 16) + ".tmp";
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
    const std::optional<ProfileText> text = Load(m_filePath);
    if (!text)
        return fallback;
    return text->Value(section, key).value_or(fallback);
}

int ProfileStore::ReadInteger(const QString& section, const QString& key, int fallback) const {
    return StrToIntDef(ReadString(section, key, QString()), fallback);
}

bool ProfileStore::ReadBool(const QString& section, const QString& key, bool fallback) const {
    return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

void ProfileStore::WriteString(const QString& section, const QString& key, const QString& value) {
    ProfileBatch(*this).WriteString(section, key, value).Commit();
}

void ProfileStore::WriteInteger(const QString& section, const QString& key, int value) {
    WriteString(section, key, QString::number(value));
}

void ProfileStore::WriteBool(const QString& section, const QString& key, bool value) {
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

ProfileBatch::ProfileBatch(const ProfileStore& store) : m_filePath(store.filePath()) {}

ProfileBatch& ProfileBatch::WriteString(const QString& section, const QString& key, const QString& value) {
    m_changes.push_back({section, key, value});
    return *this;
}

ProfileBatch& ProfileBatch::WriteInteger(const QString& section, const QString& key, int value) {
    return WriteString(section, key, QString::number(value));
}

ProfileBatch& ProfileBatch::WriteBool(const QString& section, const QString& key, bool value) {
    return WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void ProfileBatch::Commit() {
    if (m_changes.empty())
        return;
    std::optional<ProfileText> text = Load(m_filePath);
    if (!text)
        throw WriteError(m_filePath);
    for (const Change& change : m_changes)
        text->SetValue(change.section, change.key, change.value);
    if (!ReplaceFile(m_filePath, text->FileBytes()))
        throw WriteError(m_filePath);
}

} // namespace core
