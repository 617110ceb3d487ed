#include "app/About.h"

#include "app/Main.h"
#include "core/ApplicationTitle.h"

#include <QApplication>
#include <QGridLayout>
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
    picture->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(132, 132));
    picture->setScaledContents(true);
    picture->setMinimumSize(132, 132);
    picture->setAlignment(Qt::AlignCenter);

    auto* layout = new QGridLayout(this);
    layout->addWidget(picture, 0, 0, 3, 1);
    // A font family name, not translated.
    layout->addWidget(TextLine(core::kApplicationTitle, QStringLiteral("宋体"), 16, true, this), 0, 1);
    layout->addWidget(TextLine(kVersionLine, QStringLiteral("Tahoma"), 14, true, this), 1, 1);
    layout->addWidget(new QLabel(kLegalNotice, this), 3, 0, 1, 2);
    layout->setRowStretch(2, 1);
    layout->setColumnStretch(0, 1);
    resize(464, 179);
}

} // namespace app
