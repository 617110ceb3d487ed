#include "app/Controls.h"

#include "app/LineEndings.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QRadioButton>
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
        m_buttons.addButton(button, index);
        layout->addWidget(button);
    }
}

void RadioGroup::SetItemIndex(int index) {
    if (QAbstractButton* button = m_buttons.button(index)) {
        button->setChecked(true);
        return;
    }
    m_buttons.setExclusive(false);
    for (QAbstractButton* button : m_buttons.buttons())
        button->setChecked(false);
    m_buttons.setExclusive(true);
}

} // namespace app
