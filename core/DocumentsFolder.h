#pragma once
// The user's Documents folder (the XDG documents folder through QStandardPaths).
#include <QString>

namespace core {

QString DocumentsFolder();
// Tests point it at a folder of their own; an empty text restores the real one.
void SetDocumentsFolderForTesting(const QString& path);

} // namespace core
