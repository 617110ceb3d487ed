#pragma once
// The program's title: the main window's caption and the caption of the standard error box.
#include <QString>

namespace core {

inline const QString kApplicationTitle = QStringLiteral("Tavric串口调示工具 2021春季版");

} // namespace core
