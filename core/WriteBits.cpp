/*
 * Decides, under the write-bits rule, what stops a file being written at a path. The folder is
 * checked first, then whatever stands at the path itself.
 */
#include "core/WriteBits.h"

#include <QFileInfo>

namespace core {

bool hasWriteBit(const QFileInfo& info) {
    return info.permissions() & (QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther);
}

WriteBlock writeBlockAt(const QString& path) {
    const QFileInfo target(path);
    const QFileInfo folder(target.absolutePath());
    if (!folder.isDir())
        return WriteBlock::MissingFolder;
    if (!hasWriteBit(folder))
        return WriteBlock::ReadOnlyFolder;
    // A path with nothing on it yet needs only its folder's write bit.
    if (!target.exists())
        return WriteBlock::None;
    if (!target.isFile())
        return WriteBlock::NotAFile;
    return hasWriteBit(target) ? WriteBlock::None : WriteBlock::ReadOnlyFile;
}

} // namespace core
