#pragma once
// TForm5, the About window.
#include <QWidget>

namespace app {

inline const QString kVersionLine = QStringLiteral("版本：2.16.0.10126");
// The desktop entry's name and the icon's, in the icon theme once the program is installed.
inline const QString kIconName = QStringLiteral("io.github.serialterm.SerialTerm");
inline const QString kLegalNotice = QStringLiteral("本软件按“现状”提供，不附带任何明示或暗示的担保。");

class TForm5 : public QWidget {
    Q_OBJECT
public:
    explicit TForm5(QWidget* parent = nullptr);
};

} // namespace app
