/*
 * Builds the length converter window, with one row each for mil, inch and millimetre, each holding
 * a field and a button. A button reads its own row's field, converts the value with ConvertLength,
 * and writes the 15-digit text into the other two fields. m_fields is indexed by LengthUnit, so
 * fields and results line up. Each handler runs under Guarded, so anything thrown while parsing or
 * converting shows an error box and changes no field.
 */
#include "tools/LengthWindow.h"

#include "core/Conversions.h"
#include "core/Errors.h"
#include "crc/HexText.h"
#include "ui/Guarded.h"
#include "ui/WindowPlacement.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <cmath>

namespace tools {
namespace {

// A ruler: the converter's own icon.
QIcon RulerIcon() {
    // Filled transparent first, so only the drawn ruler shows.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setBrush(QColor(255, 214, 90));
    painter.setPen(QColor(120, 90, 20));
    painter.drawRect(1, 10, 29, 12);
    // Ticks every 3 pixels from x = 4; even x gets the longer mark down to y 17 and odd x the
    // shorter one to 14.
    for (int x = 4; x < 30; x += 3)
        painter.drawLine(x, 10, x, x % 2 == 0 ? 17 : 14);
    return QIcon(pixmap);
}

} // namespace

TForm2::TForm2(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(tr("长度单位换算"));
    setWindowIcon(RulerIcon());

    struct Row {
        QString label;
        LengthUnit unit;
        void (TForm2::*handler)();
    };
    const Row rows[] = {
        {tr("米儿："), LengthUnit::Mil, &TForm2::Button1Click},
        {tr("英寸："), LengthUnit::Inch, &TForm2::Button2Click},
        {tr("毫米："), LengthUnit::Millimetre, &TForm2::Button3Click},
    };
    auto* grid = new QGridLayout(this);
    // Row i takes the unit whose value is i, since the table lists Mil, Inch and Millimetre in
    // enum order; Convert relies on that order.
    for (int i = 0; i < 3; ++i) {
        const Row& rowDesc = rows[i];
        auto* field = new QLineEdit(QStringLiteral("0"), this);
        field->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
        field->setAlignment(Qt::AlignCenter);
        auto* button = new QPushButton(tr("转换"), this);
        button->setObjectName(QStringLiteral("Button%1").arg(i + 1));
        connect(button, &QPushButton::clicked, this, rowDesc.handler);
        grid->addWidget(new QLabel(rowDesc.label, this), i, 0);
        grid->addWidget(field, i, 1);
        grid->addWidget(button, i, 2);
        // Stored by unit value, so Convert can find the source field and walk the others in enum
        // order.
        m_fields[static_cast<std::size_t>(rowDesc.unit)] = field;
    }
}

void TForm2::Button1Click() {
    ui::Guarded([this] { Convert(LengthUnit::Mil); });
}

void TForm2::Button2Click() {
    ui::Guarded([this] { Convert(LengthUnit::Inch); });
}

void TForm2::Button3Click() {
    ui::Guarded([this] { Convert(LengthUnit::Millimetre); });
}

void TForm2::Convert(LengthUnit from) {
    const auto source = static_cast<std::size_t>(from);
    // Surrounding blanks are removed before parsing.
    const long double x = core::StrToFloat(crc::TrimBlanks(m_fields[source]->text()));
    const std::array<long double, 2> results = ConvertLength(from, x);
    // Beyond the range of long double nothing sensible can be shown: no field changes.
    for (long double result : results)
        if (!std::isfinite(result))
            throw core::AppError(QStringLiteral("Floating point overflow"));
    // Output uses the system locale's decimal point.
    const QChar decimalPoint = QLocale::system().decimalPoint().at(0);
    std::size_t next = 0;
    // results fills the rows other than the source in order: for Inch, row 0 (mil) gets results[0]
    // and row 2 (millimetre) gets results[1].
    for (std::size_t row = 0; row < m_fields.size(); ++row)
        if (row != source)
            m_fields[row]->setText(FormatSignificant15(results[next++], decimalPoint));
}

void TForm2::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Centred only the first time the window is shown, so later shows keep the user's position.
    ui::centreOnFirstShow(*this, m_centred);
}

} // namespace tools
