#pragma once
// Small controls the main window builds from: an option group with an item index, the list of
// line endings. (The key
// filter of the number fields is ui/DigitKeyFilter.h.)
#include <QButtonGroup>
#include <QGroupBox>
#include <QScrollArea>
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

// Holds a row of controls that scrolls sideways only: as tall as the row plus a scroll bar,
// asking for the row's full width and taking less (down to minimumWidth) when the window has
// no more room. The hints follow the row, so controls added to it later count.
class SideScrollArea : public QScrollArea {
    Q_OBJECT
public:
    SideScrollArea(QWidget* content, int minimumWidth, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    int HeightWithScrollBar() const;
    int m_minimumWidth;
};

} // namespace app
