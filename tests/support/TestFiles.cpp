/*
 * Test file helpers: fixture paths under the source folder named by SERIALTERM_SOURCE_DIR,
 * whole-file reads and whole-file writes.
 */
#include "tests/support/TestFiles.h"

#include <QFile>
#include <stdexcept>

namespace testsupport {

QString FixturePath(const QString& name) {
    // If the variable is unset or empty, the result starts at "/tests/fixtures/".
    return qEnvironmentVariable("SERIALTERM_SOURCE_DIR") + QStringLiteral("/tests/fixtures/") + name;
}

QByteArray ReadFileBytes(const QString& path) {
    QFile file(path);
    // A missing or unreadable file gives an empty array, which looks the same as an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void WriteFileBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // Truncate drops any old content. A failed open, or a write that returns fewer bytes than
    // given, throws.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write test file");
}

} // namespace testsupport
