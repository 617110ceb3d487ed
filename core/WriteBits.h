#pragma once
// The write-bits rule: a file or folder without any write permission bit is read-only for
// every user, root included. Root passes every access check, so without this rule a folder
// the user locked would still be written to when the program runs as root.
#include <QString>

class QFileInfo;

namespace core {

bool hasWriteBit(const QFileInfo& info);

// What stops a file being created or replaced at a path under that rule.
enum class WriteBlock {
    None,
    MissingFolder,  // the folder does not exist (or is not a folder)
    ReadOnlyFolder, // the folder has no write bit
    NotAFile,       // something other than a regular file stands at the path
    ReadOnlyFile,   // the file has no write bit
};
WriteBlock writeBlockAt(const QString& path);

} // namespace core
