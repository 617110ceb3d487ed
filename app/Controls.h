#pragma once
// Small controls the main window builds from: an option group with an item index, the list of
// line endings. (The key
// filter of the number fields is ui/DigitKeyFilter.h.)
#include <QButtonGroup>
#include <QGroupBox>
#include <QStringList>

class QComboBox;

namespace app {

// The list "换行符" (ComboBoxLineEnding), at the default; its label is the caller's.
QComboBox* MakeLineEndingList(QWidget* parent);

// A titled group of exclusive options; ItemIndex -1 means none is selected.
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString& objectName, const QString& title, const QStringList& items,
               QWidget* parent = nullptr);

    int ItemIndex() const { return m_buttons.checkedId(); }
    // A position outside the items leaves the group without a selection.
    void SetItemIndex(int index);

private:
    QButtonGroup m_buttons;
};

} // namespace app
