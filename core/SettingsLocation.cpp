#include "core/SettingsLocation.h"

#include "core/WriteBits.h"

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

// The write-bits rule first: root passes every access check.
bool FolderWritable(const QString& folder) {
    const QFileInfo info(folder);
    if (!info.isDir() || !hasWriteBit(info))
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

QString ChooseLogFolder(const QString& executableDir, const QString& dataDir) {
    return FolderWritable(executableDir) ? executableDir : dataDir;
}

QString LogFolder() {
    const QString dataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const QString chosen = ChooseLogFolder(QCoreApplication::applicationDirPath(), dataDir);
    QDir().mkpath(chosen);
    return chosen;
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
