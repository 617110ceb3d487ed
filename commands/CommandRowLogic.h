#pragma once
// What the command window's handlers decide, apart from the widgets.
#include <QString>

namespace commands {

enum class RowSendAction {
    PortClosed, // turn the row off, then "请先打开串口！"
    Blank,      // HEX mode, nothing but blanks: turn the row off, then "发送内容不能为空！"
    BadHex, // HEX mode, not hexadecimal command text: turn the row off, then "十六进制输入格式有误！"
    SendHex, // write payload (canonical text) back into the row, then SendHexStr(payload)
    SendText // SendStr(payload): the command untrimmed, even when empty
};

struct RowSendPlan {
    RowSendAction action;
    QString payload;
};

RowSendPlan PlanRowSend(bool connected, bool hexMode, const QString& command);

// The timer interval for a ticked row: the period text (blanks around it ignored) as a whole
// number of milliseconds. 0 or less means the row stays idle and gives 0. Text that is not a
// whole number throws core::AppError "'%s' is not a valid integer value".
int AutoSendInterval(const QString& periodText);

// A chosen command-set file name without an extension gets ".cmdt", unless a file of exactly
// that name exists.
QString WithDefaultCmdtExtension(const QString& fileName);

} // namespace commands
