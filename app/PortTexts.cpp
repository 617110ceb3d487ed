/*
 * Builds the translated texts about ports: probe failure messages chosen by access result, the
 * check that a demo-style name names a real demo device, status lines for connecting, losing and
 * regaining a port, and messages for failed network connections and an absent demo device.
 */
#include "app/PortTexts.h"

#include "comm/DemoDevice.h"
#include "comm/PortKinds.h"

#include <cstring>

#include <QCoreApplication>

namespace app {

QString ProbeFailureMessage(const comm::PortProbe& probe, const QString& devicePath) {
    // Each failure except denied access starts with kProbeFailedMessage and adds a reason line;
    // denied access replaces it with instructions for joining the dialout group.
    switch (probe.access) {
    case comm::PortAccess::Available:
        break;
    case comm::PortAccess::Absent:
        return kProbeFailedMessage +
               QCoreApplication::translate("app::PortTexts", "\n原因：串口设备 %1 不存在。").arg(devicePath);
    case comm::PortAccess::Busy:
        return kProbeFailedMessage +
               QCoreApplication::translate("app::PortTexts", "\n原因：串口 %1 已被其他程序占用。")
                   .arg(devicePath);
    case comm::PortAccess::Denied:
        return QCoreApplication::translate("app::PortTexts", "串口打开错误，没有访问串口 %1 的权限！\n"
                                                             "请把当前用户加入 dialout 组（sudo usermod -aG "
                                                             "dialout $USER），重新登录后再试。")
            .arg(devicePath);
    case comm::PortAccess::Failed:
        return kProbeFailedMessage +
               QCoreApplication::translate("app::PortTexts", "\n原因：%1（错误码 %2）。")
                   .arg(QString::fromLocal8Bit(std::strerror(probe.systemError)))
                   .arg(probe.systemError);
    }
    // Reached for Available and for any access value outside the listed cases, giving the message
    // without a reason.
    return kProbeFailedMessage;
}

std::optional<QString> DemoNameProblem(const QString& portText) {
    // Only a name classified as demo that is not among the known demo names is a problem; ordinary
    // port names and valid demo names give nullopt.
    if (comm::KindOfPort(portText) != comm::PortKind::Demo || comm::IsDemoName(portText))
        return std::nullopt;
    return QCoreApplication::translate("app::PortTexts", "没有名为“%1”的演示设备。\n可用的演示设备：%2。")
        .arg(portText.trimmed(),
             comm::DemoDeviceNames().join(QCoreApplication::translate("app::PortTexts", "、")));
}

QString PortLostLine(const QString& devicePath) {
    return QCoreApplication::translate("app::PortTexts", "串口已断开：%1").arg(devicePath);
}

QString ReconnectWaitLine(const QString& devicePath) {
    return QCoreApplication::translate("app::PortTexts", "断线自动重连：等待 %1 重新连接").arg(devicePath);
}

QString ReconnectedLine(const QString& devicePath) {
    return QCoreApplication::translate("app::PortTexts", "串口已重新连接：%1").arg(devicePath);
}

QString ReconnectCancelledLine() {
    return QCoreApplication::translate("app::PortTexts", "已停止等待串口重新连接");
}

QString ConnectingLine(const QString& portName) {
    return QCoreApplication::translate("app::PortTexts", "正在连接 %1 ……").arg(portName);
}

QString ConnectedLine(const QString& portName) {
    return QCoreApplication::translate("app::PortTexts", "已连接 %1").arg(portName);
}

QString LostReasonLine(const QString& reason) {
    return QCoreApplication::translate("app::PortTexts", "原因：%1").arg(reason);
}

QString ConnectFailedMessage(const QString& portName, const QString& reason) {
    const QString first =
        QCoreApplication::translate("app::PortTexts", "无法连接网络端口 %1。").arg(portName);
    // An empty reason leaves only the first sentence, with no trailing line break.
    return reason.isEmpty() ? first : first + QLatin1Char('\n') + reason;
}

QString DemoAbsentMessage() {
    return QCoreApplication::translate("app::PortTexts", "演示设备已模拟拔出，%1 秒后才能再次启动。")
        .arg(comm::kDemoAbsence.count());
}

} // namespace app
