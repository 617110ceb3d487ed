/*
 * Decides where the settings file and the log go, choosing between the executable's folder and the
 * user's configuration or data folder. Both choices first rule out an installed program and then
 * test whether the folder beside the program is writable; the settings choice also accepts that
 * folder when the file already stands in it. SettingsFilePath computes the default only while no
 * path is set and keeps the result under a mutex, so a path given earlier by SetSettingsFilePath
 * wins and later calls return the same value.
 */
#include "core/SettingsLocation.h"

#include "core/WriteBits.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <mutex>
#include <unistd.h>

namespace core {
namespace {

// Function-local statics are built on first use, so their construction does not depend on the
// start-up order of other files' statics.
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
    // Creating a file in a folder needs both write and search permission, so both are tested; a
    // path that is not a folder fails at once.
    const QFileInfo info(folder);
    if (!info.isDir() || !hasWriteBit(info))
        return false;
    return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

// Where a distribution puts programs; /bin and /sbin may be links to the /usr ones.
const QStringList kSystemProgramFolders = {
    QStringLiteral("/usr/bin"),       QStringLiteral("/usr/sbin"),
    QStringLiteral("/usr/local/bin"), QStringLiteral("/usr/local/sbin"),
    QStringLiteral("/usr/games"),     QStringLiteral("/bin"),
    QStringLiteral("/sbin")};

QString DefaultSettingsFilePath() {
    const QString configDir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    const QString chosen = ChooseSettingsFilePath(QCoreApplication::applicationDirPath(), configDir);
    // The configuration folder may not exist yet; the store creates files, not folders.
    QDir().mkpath(QFileInfo(chosen).absolutePath());
    return chosen;
}

} // namespace

// cleanPath folds the "..", so "/opt/x/bin" gives "/opt/x/share/serialterm".
QString InstalledDataFolder(const QString& executableDir) {
    return QDir::cleanPath(QDir(executableDir).filePath(QStringLiteral("../share/serialterm")));
}

// The folder is compared both as written (absolute and cleaned) and with its links resolved, so
// /bin as a link to /usr/bin still counts. canonicalFilePath is empty for a folder that does not
// exist, hence the check.
bool IsInstalledProgramFolder(const QString& executableDir) {
    const QString folder = QDir::cleanPath(QFileInfo(executableDir).absoluteFilePath());
    if (kSystemProgramFolders.contains(folder))
        return true;
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (!canonical.isEmpty() && kSystemProgramFolders.contains(canonical))
        return true;
    return QFileInfo(InstalledDataFolder(folder)).isDir();
}

// An existing file beside a program that is not installed is chosen even when its folder is not
// writable.
QString ChooseSettingsFilePath(const QString& executableDir, const QString& configDir) {
    const QString besideProgram = QDir(executableDir).filePath(kSettingsFileName);
    if (!IsInstalledProgramFolder(executableDir) &&
        (QFileInfo::exists(besideProgram) || FolderWritable(executableDir)))
        return besideProgram;
    return QDir(configDir).filePath(kSettingsFileName);
}

// Unlike the settings, a log that already stands beside the program does not count here; only a
// writable folder does.
QString ChooseLogFolder(const QString& executableDir, const QString& dataDir) {
    return !IsInstalledProgramFolder(executableDir) && FolderWritable(executableDir) ? executableDir
                                                                                     : dataDir;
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
