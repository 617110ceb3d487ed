/*
 * Fills the port combo box so that each item's text is the bare port name, while a second item
 * role holds the longer entry text that the delegate draws in the drop-down. ShowPortEntries
 * rebuilds the items from the system ports and the offered ones, keeps the field's text and cursor
 * across the rebuild, and widens the drop-down to fit its widest entry.
 */
#include "app/PortListView.h"

#include "comm/DemoDevice.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <algorithm>

namespace app {

QString PortEntryText(const comm::SerialPortEntry& port) {
    const QString description = comm::PortDescription(port);
    return description.isEmpty() ? port.name : port.name + QStringLiteral("  ") + description;
}

QList<OfferedPort> DemoPortEntries() {
    return {
        {comm::kDemoModbusName, QCoreApplication::translate("app::PortListView", "演示设备 · Modbus 从站")},
        {comm::kDemoEchoName, QCoreApplication::translate("app::PortListView", "演示设备 · 回显")}};
}

void ShowPortEntries(QComboBox& list, const QList<comm::SerialPortEntry>& ports,
                     const QList<OfferedPort>& offered) {
    const QString text = list.currentText();
    QLineEdit* field = list.lineEdit();
    const int cursor = field != nullptr ? field->cursorPosition() : 0;
    list.clear();
    const QFontMetrics metrics(list.view()->font());
    int widest = 0;
    // Each item's text is the name; its entry text goes under kEntryTextRole, and the widest
    // entry, measured in the drop-down's own font, sets the view's minimum width.
    const auto add = [&](const QString& name, const QString& entry) {
        list.addItem(name);
        list.setItemData(list.count() - 1, entry, PortEntryDelegate::kEntryTextRole);
        widest = std::max(widest, metrics.horizontalAdvance(entry));
    };
    for (const comm::SerialPortEntry& port : ports)
        add(port.name, PortEntryText(port));
    for (const OfferedPort& port : offered)
        add(port.name, port.entryText);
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
    // Items added without the entry role hold an invalid QVariant there, so they show their plain
    // name.
    return entry.isValid() ? entry.toString() : index.data(Qt::DisplayRole).toString();
}

void PortEntryDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    option->text = shownText(index);
}

} // namespace app
