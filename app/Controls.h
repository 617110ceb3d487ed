#pragma once
// Small controls the main window builds from: an option group with an item index, and the
// key filter of the number fields.
#include <QButtonGroup>
#include <QGroupBox>
#include <QObject>
#include <QStringList>

namespace app {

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

// Typed characters other than digits (and anything once the field holds `limit`
// characters) are swallowed; backspace and keys that type nothing pass.
class NumberKeyFilter : public QObject {
    Q_OBJECT
public:
    NumberKeyFilter(int limit, QObject* parent) : QObject(parent), m_limit(limit) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int m_limit;
};

} // namespace app
