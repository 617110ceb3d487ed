/*
 * Decides what a command row sends, its timer period and a chosen file name's extension, apart
 * from the widgets.
 */
#include "commands/CommandRowLogic.h"

#include "core/Conversions.h"
#include "crc/HexText.h"

#include <QFileInfo>

namespace commands {

RowSendPlan PlanRowSend(bool connected, bool hexMode, const QString& command) {
    if (!connected)
        return {RowSendAction::PortClosed, {}};
    if (!hexMode)
        return {RowSendAction::SendText, command};
    QString hex = crc::TrimBlanks(command);
    if (hex.isEmpty())
        return {RowSendAction::Blank, {}};
    // The text as NormalizeHexStr leaves it becomes the payload.
    if (!crc::NormalizeHexStr(hex))
        return {RowSendAction::BadHex, {}};
    return {RowSendAction::SendHex, hex};
}

int AutoSendInterval(const QString& periodText) {
    const int period = core::StrToInt(crc::TrimBlanks(periodText));
    // Example: " 250 " gives 250; a parsed 0 or negative value gives 0.
    return period > 0 ? period : 0;
}

QString WithDefaultCmdtExtension(const QString& fileName) {
    const QFileInfo file(fileName);
    // "table" becomes "table.cmdt" unless a file named "table" exists; "a.txt" is kept as it is.
    if (!file.suffix().isEmpty() || file.exists())
        return fileName;
    return fileName + QStringLiteral(".cmdt");
}

} // namespace commands
