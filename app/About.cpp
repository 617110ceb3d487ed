#include "app/About.h"

#include "app/Main.h"
#include "core/ApplicationTitle.h"

#include <QApplication>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QStyle>

namespace app {
namespace {

QLabel* TextLine(const QString& text, const QString& family, int pixelSize, bool bold, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

} // namespace

TForm5::TForm5(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(tr("关于"));
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    // The program's own icon once it is installed; a stock picture in a build tree.
    picture->setPixmap(
        QIcon::fromTheme(kIconName, style()->standardIcon(QStyle::SP_ComputerIcon)).pixmap(132, 132));
    picture->setScaledContents(true);
    picture->setMinimumSize(132, 132);
    picture->setAlignment(Qt::AlignCenter);

    auto* layout = new QGridLayout(this);
    layout->addWidget(picture, 0, 0, 3, 1);
    // A font family name, not translated.
    layout->addWidget(TextLine(core::kApplicationTitle, QStringLiteral("宋体"), 16, true, this), 0, 1);
    layout->addWidget(TextLine(kVersionLine, QStringLiteral("Tahoma"), 14, true, this), 1, 1);
    // The program asks no server for updates: on Linux the package manager brings them.
    auto* updates = new QLabel(tr("本程序不检查更新；在 Linux 上请通过软件包管理器更新。"), this);
    updates->setObjectName(QStringLiteral("UpdateNote"));
    updates->setWordWrap(true);
    layout->addWidget(updates, 2, 1, Qt::AlignTop);
    layout->addWidget(new QLabel(kLegalNotice, this), 3, 0, 1, 2);
    layout->setRowStretch(2, 1);
    layout->setColumnStretch(0, 1);
    resize(464, 179);
}

} // namespace app
