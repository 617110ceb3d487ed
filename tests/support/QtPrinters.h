#pragma once
// GoogleTest shows QString and QByteArray values as text in failure messages.
#include <QByteArray>
#include <QString>
#include <ostream>

void PrintTo(const QString& text, std::ostream* out);
void PrintTo(const QByteArray& bytes, std::ostream* out);
