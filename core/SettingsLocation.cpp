#include "core/SettingsLocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <mutex>
#include <unistd.h>

namespace core {
namespace {

std::mutex& PathMutex() {
    static std::mutex mutex;
    return mutex;
}

QString& PathInForce() {
    static QString path;
    return path;
}

// A folder without any write bit counts as read-only even for root, who would otherwise
// pass every access check.
bool FolderWritable(const QString& folder) {
    const QFileInfo info(folder);
    if (!info.isDir())
        return false;
    const auto writeBits = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    if (!(info.permissions() & writeBits))
        return false;
    return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

QString DefaultSettingsFilePath() {
    const QString configDir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    const QString chosen = ChooseSettingsFilePath(QCoreApplication::applicationDirPath(), configDir);
    // The configuration folder may not exist yet; the store creates files, not folders.
    QDir().mkpath(QFileInfo(chosen).absolutePath());
    return chosen;
}

} // namespace

QString ChooseSettingsFilePath(const QString& executableDir, const QString& configDir) {
    const QString besideProgram = QDir(executableDir).filePath(kSettingsFileName);
    if (QFileInfo::exists(besideProgram) || FolderWritable(executableDir))
        return besideProgram;
    return QDir(configDir).filePath(kSettingsFileName);
}

QString SettingsFilePath() {
    std::lock_guard lock(PathMutex());
    if (PathInForce().isEmpty())
        PathInForce() = DefaultSettingsFilePath();
    return PathInForce();
}

void SetSettingsFilePath(const QString& path) {
    std::lock_guard lock(PathMutex());
    PathInForce() = path;
}

} // namespace core
