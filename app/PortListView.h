#pragma once
// The port list's entries. Each item's text is the port's name, which is what is opened and
// saved; the drop-down shows the name together with what the device is.
#include "comm/DeviceIdentity.h"

#include <QList>
#include <QStyledItemDelegate>

class QComboBox;

namespace app {

// "ttyUSB0  FT232R USB UART (0403:6001)"; the bare name when nothing is known of the device.
QString PortEntryText(const comm::SerialPortEntry& port);

// A port offered beyond the system's serial devices: the name that is opened and saved, and
// what the drop-down shows for it.
struct OfferedPort {
    QString name;
    QString entryText;
};

// The devices simulated inside the program: "演示设备 · Modbus 从站" (demo:modbus) and
// "演示设备 · 回显" (demo:echo), so a machine without serial hardware has something to talk to.
QList<OfferedPort> DemoPortEntries();

// Replaces the items with the ports, then the offered ones; the text in the list's field
// (typed, chosen or restored from the settings) stays as it was, and so does the cursor in it.
void ShowPortEntries(QComboBox& list, const QList<comm::SerialPortEntry>& ports,
                     const QList<OfferedPort>& offered = {});

// Draws an item of the port list by its entry text rather than by its name.
class PortEntryDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static constexpr int kEntryTextRole = Qt::UserRole + 1;
    static QString shownText(const QModelIndex& index);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

} // namespace app
