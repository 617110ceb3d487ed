#include "app/PortListView.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <algorithm>

namespace app {

QString PortEntryText(const comm::SerialPortEntry& port) {
    const QString description = comm::PortDescription(port);
    return description.isEmpty() ? port.name : port.name + QStringLiteral("  ") + description;
}

void ShowPortEntries(QComboBox& list, const QList<comm::SerialPortEntry>& ports) {
    const QString text = list.currentText();
    QLineEdit* field = list.lineEdit();
    const int cursor = field != nullptr ? field->cursorPosition() : 0;
    list.clear();
    const QFontMetrics metrics(list.view()->font());
    int widest = 0;
    for (const comm::SerialPortEntry& port : ports) {
        const QString entry = PortEntryText(port);
        list.addItem(port.name);
        list.setItemData(list.count() - 1, entry, PortEntryDelegate::kEntryTextRole);
        widest = std::max(widest, metrics.horizontalAdvance(entry));
    }
    // The drop-down is only as wide as the field unless told otherwise, and the entries are
    // longer than the names in it.
    list.view()->setMinimumWidth(widest + 2 * list.style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    // Filling an empty list selects its first item, and clearing empties the field.
    if (list.currentText() != text)
        list.setEditText(text);
    if (field != nullptr)
        field->setCursorPosition(cursor);
}

QString PortEntryDelegate::shownText(const QModelIndex& index) {
    const QVariant entry = index.data(kEntryTextRole);
    return entry.isValid() ? entry.toString() : index.data(Qt::DisplayRole).toString();
}

void PortEntryDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    option->text = shownText(index);
}

} // namespace app
