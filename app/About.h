#pragma once
// TForm5, the About window.
#include "core/TranslatedText.h"

#include <QWidget>

namespace app {

inline constexpr core::TranslatedText kVersionLine{"app::About",
                                                   QT_TRANSLATE_NOOP("app::About", "版本：2.16.0.10126")};
inline constexpr core::TranslatedText kLegalNotice{
    "app::About", QT_TRANSLATE_NOOP("app::About", "本软件按“现状”提供，不附带任何明示或暗示的担保。")};
// The desktop entry's name and the icon's, in the icon theme once the program is installed.
inline const QString kIconName = QStringLiteral("io.github.serialterm.SerialTerm");

class TForm5 : public QWidget {
    Q_OBJECT
public:
    explicit TForm5(QWidget* parent = nullptr);
};

} // namespace app
