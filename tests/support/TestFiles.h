#pragma once
// Paths of the fixture files kept under tests/fixtures.
#include <QByteArray>
#include <QString>

namespace testsupport {

QString FixturePath(const QString& name);
QByteArray ReadFileBytes(const QString& path);
void WriteFileBytes(const QString& path, const QByteArray& bytes);

} // namespace testsupport
