/*
 * Keeps a field and a shown flag per curve and edits one curve at a time with a single row of
 * controls. ShowCurve copies the selected curve's entry into the controls. TakeControls, wired to
 * every control's change signal, copies them back and emits fieldChanged. m_showing keeps the two
 * apart, so filling the controls never writes back.
 */
#include "plot/HexFieldEditor.h"

#include "plot/PlotCanvas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>
#include <algorithm>

namespace plot {
namespace {

// These are the offered widths; each becomes item data so ShowCurve can find it with findData and
// TakeControls can read it back.
constexpr int kWidths[] = {1, 2, 4};

// Names the control for lookup and accessibility and returns it, so creation and naming stay one
// expression.
template <typename Control> Control* Named(Control* control, const char* objectName, const QString& name) {
    control->setObjectName(QLatin1String(objectName));
    control->setAccessibleName(name);
    return control;
}

} // namespace

HexFieldEditor::HexFieldEditor(QWidget* parent)
    : QGroupBox(QCoreApplication::translate("plot::HexFieldEditor", "HEX 模式：每条曲线的字段"), parent) {
    setObjectName(QStringLiteral("HexFields"));
    m_curve =
        Named(new QComboBox(this), "FieldCurve", QCoreApplication::translate("plot::HexFieldEditor", "曲线"));
    for (int curve = 0; curve < kMaxCurves; ++curve)
        m_curve->addItem(PlotCanvas::CurveName(curve));
    m_shownBox = Named(new QCheckBox(QCoreApplication::translate("plot::HexFieldEditor", "显示此曲线"), this),
                       "FieldShown", QCoreApplication::translate("plot::HexFieldEditor", "显示此曲线"));
    m_offset = Named(new QSpinBox(this), "FieldOffset",
                     QCoreApplication::translate("plot::HexFieldEditor", "字节偏移"));
    m_offset->setRange(0, kLargestHexOffset);
    m_width =
        Named(new QComboBox(this), "FieldWidth", QCoreApplication::translate("plot::HexFieldEditor", "宽度"));
    for (int width : kWidths)
        m_width->addItem(QCoreApplication::translate("plot::HexFieldEditor", "%1 字节").arg(width), width);
    m_order = Named(new QComboBox(this), "FieldOrder",
                    QCoreApplication::translate("plot::HexFieldEditor", "字节序"));
    // ShowCurve and TakeControls read index 0 as little endian and 1 as big, so the order of these
    // items matters.
    m_order->addItem(QCoreApplication::translate("plot::HexFieldEditor", "小端（低字节在前）"));
    m_order->addItem(QCoreApplication::translate("plot::HexFieldEditor", "大端（高字节在前）"));
    m_signed = Named(new QCheckBox(QCoreApplication::translate("plot::HexFieldEditor", "有符号"), this),
                     "FieldSigned", QCoreApplication::translate("plot::HexFieldEditor", "有符号"));

    // Everything sits on row 0: the four caption and control pairs fill columns 0 to 7, the check
    // boxes fill 8 and 9, and column 10 stretches to keep them at the left.
    auto* grid = new QGridLayout(this);
    const struct {
        QString caption;
        QWidget* control;
    } rows[] = {{QCoreApplication::translate("plot::HexFieldEditor", "曲线："), m_curve},
                {QCoreApplication::translate("plot::HexFieldEditor", "偏移："), m_offset},
                {QCoreApplication::translate("plot::HexFieldEditor", "宽度："), m_width},
                {QCoreApplication::translate("plot::HexFieldEditor", "字节序："), m_order}};
    int column = 0;
    for (const auto& row : rows) {
        auto* label = new QLabel(row.caption, this);
        label->setBuddy(row.control);
        grid->addWidget(label, 0, column++);
        grid->addWidget(row.control, 0, column++);
    }
    grid->addWidget(m_signed, 0, column++);
    grid->addWidget(m_shownBox, 0, column++);
    grid->setColumnStretch(column, 1);

    // Choosing another curve only fills the controls; it edits no field.
    connect(m_curve, &QComboBox::currentIndexChanged, this, &HexFieldEditor::ShowCurve);
    for (QCheckBox* box : {m_shownBox, m_signed})
        connect(box, &QCheckBox::toggled, this, &HexFieldEditor::TakeControls);
    connect(m_offset, &QSpinBox::valueChanged, this, &HexFieldEditor::TakeControls);
    for (QComboBox* list : {m_width, m_order})
        connect(list, &QComboBox::currentIndexChanged, this, &HexFieldEditor::TakeControls);
    ShowCurve(0);
}

void HexFieldEditor::SetField(int curve, const HexField& field, bool shown) {
    m_fields[curve] = field;
    m_shown[curve] = shown;
    // A new index reaches ShowCurve through the signal; the current index emits nothing, so
    // ShowCurve is called directly.
    if (m_curve->currentIndex() != curve)
        m_curve->setCurrentIndex(curve); // shows it
    else
        ShowCurve(curve);
    // Emitted even when the values equal the stored ones.
    emit fieldChanged(curve);
}

int HexFieldEditor::BytesNeeded() const {
    int needed = 0;
    // The result is 0 when no curve is shown.
    for (int curve = 0; curve < kMaxCurves; ++curve)
        if (m_shown[curve])
            needed = std::max(needed, m_fields[curve].end());
    return needed;
}

void HexFieldEditor::ShowCurve(int curve) {
    // Each setter fires its control's signal. Without this flag, the first setter would store the
    // new offset together with the previous curve's width, order and sign over this curve.
    m_showing = true;
    const HexField& field = m_fields[curve];
    m_shownBox->setChecked(m_shown[curve]);
    m_offset->setValue(field.offset);
    m_width->setCurrentIndex(m_width->findData(field.width));
    m_order->setCurrentIndex(field.order == ByteOrder::Little ? 0 : 1);
    m_signed->setChecked(field.isSigned);
    m_showing = false;
}

void HexFieldEditor::TakeControls() {
    if (m_showing)
        return;
    const int curve = m_curve->currentIndex();
    const HexField field{m_offset->value(), m_width->currentData().toInt(),
                         m_order->currentIndex() == 0 ? ByteOrder::Little : ByteOrder::Big,
                         m_signed->isChecked()};
    // Nothing is stored or emitted when the controls match the stored entry.
    if (field == m_fields[curve] && m_shownBox->isChecked() == m_shown[curve])
        return;
    m_fields[curve] = field;
    m_shown[curve] = m_shownBox->isChecked();
    emit fieldChanged(curve);
}

} // namespace plot
