/*
 * Returns the real Documents folder unless a test has set a non-empty override, which is held in a
 * function-local static.
 */
#include "core/DocumentsFolder.h"

#include <QStandardPaths>

namespace core {
namespace {

QString& Override() {
    static QString path;
    return path;
}

} // namespace

QString DocumentsFolder() {
    if (!Override().isEmpty())
        return Override();
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void SetDocumentsFolderForTesting(const QString& path) {
    Override() = path;
}

} // namespace core
