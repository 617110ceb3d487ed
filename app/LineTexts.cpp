/*
 * Builds the system-pane texts about the line. For each setting the driver did not take, it gives
 * the setting's name with the wanted and the held value, in the given order. For the error
 * counters, it lists each nonzero kind with its count. Enum values become text through small fixed
 * tables whose order must follow the enums' values.
 */
#include "app/LineTexts.h"

#include "comm/SerialComm.h"

#include <QCoreApplication>
#include <QStringList>

namespace app {
namespace {

// As the port group's lists show them.
QString ParityText(comm::TParity parity) {
    static const QStringList names{QStringLiteral("None"), QStringLiteral("Odd"), QStringLiteral("Even"),
                                   QStringLiteral("Mark"), QStringLiteral("Space")};
    // value() gives an empty string for an index outside the table.
    return names.value(static_cast<int>(parity));
}

QString ByteSizeText(comm::TByteSize size) {
    // An enum value of 0 shows as 5, and 3 shows as 8.
    return QString::number(static_cast<int>(size) + 5);
}

QString StopBitsText(comm::TStopBits stopBits) {
    static const QStringList names{QStringLiteral("1"), QStringLiteral("1_5"), QStringLiteral("2")};
    return names.value(static_cast<int>(stopBits));
}

QString OnOff(bool on) {
    return on ? QCoreApplication::translate("app::LineTexts", "开")
              : QCoreApplication::translate("app::LineTexts", "关");
}

QString NotTaken(const QString& name, const QString& wanted, const QString& held) {
    // All three values are filled in by one arg call, so a value that contains a percent sign is
    // not taken as a placeholder.
    return QCoreApplication::translate("app::LineTexts", "%1 %2（实际为 %3）").arg(name, wanted, held);
}

QString FieldText(comm::LineField field, const comm::LineSettings& wanted,
                  const comm::HeldLineSettings& held) {
    switch (field) {
    case comm::LineField::BaudRate:
        return NotTaken(QCoreApplication::translate("app::LineTexts", "波特率"),
                        QString::number(wanted.baudRate), QString::number(held.baudRate));
    case comm::LineField::ByteSize:
        return NotTaken(QCoreApplication::translate("app::LineTexts", "数据位"),
                        ByteSizeText(wanted.byteSize), ByteSizeText(held.byteSize));
    case comm::LineField::Parity:
        return NotTaken(QCoreApplication::translate("app::LineTexts", "校验位"), ParityText(wanted.parity),
                        ParityText(held.parity));
    case comm::LineField::StopBits:
        return NotTaken(QCoreApplication::translate("app::LineTexts", "停止位"),
                        StopBitsText(wanted.stopBits),
                        held.extraStopBits ? QStringLiteral("2") : QStringLiteral("1"));
    case comm::LineField::HardwareFlow:
        return NotTaken(QCoreApplication::translate("app::LineTexts", "硬件流控"),
                        OnOff(comm::WantsHardwareFlow(wanted)), OnOff(held.hardwareFlow));
    case comm::LineField::OutxXonXoffFlow:
        return NotTaken(QCoreApplication::translate("app::LineTexts", "XON/XOFF发送流控"),
                        OnOff(wanted.outxXonXoffFlow), OnOff(held.outxXonXoffFlow));
    case comm::LineField::InxXonXoffFlow:
        return NotTaken(QCoreApplication::translate("app::LineTexts", "XON/XOFF接收流控"),
                        OnOff(wanted.inxXonXoffFlow), OnOff(held.inxXonXoffFlow));
    case comm::LineField::ParityCheck:
        return NotTaken(QCoreApplication::translate("app::LineTexts", "接收校验检查"),
                        OnOff(wanted.parityCheck), OnOff(held.parityCheck));
    }
    // Reached only for a value outside the listed fields; that field's part is then empty.
    return {};
}

} // namespace

QString SettingsNotTakenText(const std::vector<comm::LineField>& notTaken, const comm::LineSettings& wanted,
                             const comm::HeldLineSettings& held) {
    if (notTaken.empty())
        return {};
    QStringList parts;
    for (const comm::LineField field : notTaken)
        parts.append(FieldText(field, wanted, held));
    return QCoreApplication::translate("app::LineTexts", "串口驱动未接受：") +
           parts.join(QCoreApplication::translate("app::LineTexts", "；"));
}

QString SettingsNotTakenText(const comm::TComm& port) {
    const std::optional<comm::HeldLineSettings> held = port.HeldSettings();
    // Without held settings the driver's state is unknown, so nothing is reported.
    return held ? SettingsNotTakenText(port.SettingsNotTaken(), port.CurrentLineSettings(), *held)
                : QString();
}

QString LineErrorText(const comm::LineErrorCounters& counts) {
    // The table's order sets the order of the kinds in the text.
    const struct {
        QString name;
        std::uint32_t count;
    } kinds[] = {
        {QCoreApplication::translate("app::LineTexts", "溢出"), counts.overrun},
        {QCoreApplication::translate("app::LineTexts", "缓冲区溢出"), counts.bufferOverrun},
        {QCoreApplication::translate("app::LineTexts", "校验错误"), counts.parity},
        {QCoreApplication::translate("app::LineTexts", "帧错误"), counts.frame},
        {QStringLiteral("Break"), counts.brk},
    };
    QStringList parts;
    for (const auto& kind : kinds)
        if (kind.count > 0)
            parts.append(
                QCoreApplication::translate("app::LineTexts", "%1 %2 次").arg(kind.name).arg(kind.count));
    if (parts.isEmpty())
        return {};
    return QCoreApplication::translate("app::LineTexts", "接收错误：") +
           parts.join(QCoreApplication::translate("app::LineTexts", "，"));
}

} // namespace app
