#pragma once
// The program's title: the main window's caption and the caption of the standard error box.
#include "core/TranslatedText.h"

namespace core {

inline constexpr TranslatedText kApplicationTitle{
    "core::ApplicationTitle", QT_TRANSLATE_NOOP("core::ApplicationTitle", "Tavric串口调示工具 2021春季版")};

} // namespace core
