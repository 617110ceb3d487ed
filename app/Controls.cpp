/*
 * Builds small controls for the main window: the line-ending list, a radio-button group addressed
 * by position, and a scroll area that keeps a row of controls on one line and scrolls it sideways.
 */
#include "app/Controls.h"

#include "app/LineEndings.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace app {

QComboBox* MakeLineEndingList(QWidget* parent) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QStringLiteral("ComboBoxLineEnding"));
    list->addItems(LineEndingNames());
    list->setCurrentIndex(static_cast<int>(kDefaultLineEnding));
    list->setAccessibleName(QCoreApplication::translate("app::Controls", "换行符"));
    list->setToolTip(kLineEndingHint);
    return list;
}

RadioGroup::RadioGroup(const QString& objectName, const QString& title, const QStringList& items,
                       QWidget* parent)
    : QGroupBox(title, parent) {
    setObjectName(objectName);
    auto* layout = new QVBoxLayout(this);
    for (int index = 0; index < items.size(); ++index) {
        auto* button = new QRadioButton(items.at(index), this);
        // Each button's id is its position in items, so ItemIndex and SetItemIndex both work with
        // positions.
        m_buttons.addButton(button, index);
        layout->addWidget(button);
    }
}

void RadioGroup::SetItemIndex(int index) {
    if (QAbstractButton* button = m_buttons.button(index)) {
        button->setChecked(true);
        return;
    }
    // An exclusive group will not let its checked button be unchecked, so exclusivity is lifted
    // while all buttons are cleared; checkedId then gives -1.
    m_buttons.setExclusive(false);
    for (QAbstractButton* button : m_buttons.buttons())
        button->setChecked(false);
    m_buttons.setExclusive(true);
}

SideScrollArea::SideScrollArea(QWidget* content, int minimumWidth, QWidget* parent)
    : QScrollArea(parent), m_minimumWidth(minimumWidth) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setWidget(content);
}

// The content's minimum height plus the horizontal bar's height, so the bar sits below the row
// instead of covering it.
int SideScrollArea::HeightWithScrollBar() const {
    return widget()->minimumSizeHint().height() + horizontalScrollBar()->sizeHint().height();
}

QSize SideScrollArea::sizeHint() const {
    return {widget()->minimumSizeHint().width(), HeightWithScrollBar()};
}

QSize SideScrollArea::minimumSizeHint() const {
    // The smaller of the row's minimum width and m_minimumWidth: a row of 900 with a minimum of
    // 300 gives 300.
    return {std::min(widget()->minimumSizeHint().width(), m_minimumWidth), HeightWithScrollBar()};
}

} // namespace app
