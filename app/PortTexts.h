#pragma once
// What the main window tells about its port: why it cannot be opened, that it was lost, and
// that it came back. Plain functions over the component's answers, so the texts are tested
// without a window.
#include "comm/PortNames.h"

#include <QString>

namespace app {

inline const QString kProbeFailedMessage =
    QStringLiteral("串口打开错误，请检查串口是否被占用,串口号是否正确！");
inline const QString kReadyStatus = QStringLiteral("就绪");
inline const QString kPortLostStatus = QStringLiteral("串口已断开");
inline const QString kConnectingStatus = QStringLiteral("正在连接");
inline const QString kConnectFailedStatus = QStringLiteral("连接失败");

// The message box after a refused probe: the long-standing message for an absent or busy
// port with the reason on a second line; for missing rights, what to do about them.
QString ProbeFailureMessage(const comm::PortProbe& probe, const QString& devicePath);

// Lines of the system pane (the window puts the time before each).
QString PortLostLine(const QString& devicePath);
QString ReconnectWaitLine(const QString& devicePath);
QString ReconnectedLine(const QString& devicePath);
QString ReconnectCancelledLine();
// A network port: its connect under way and made, and why it was lost.
QString ConnectingLine(const QString& portName);
QString ConnectedLine(const QString& portName);
QString LostReasonLine(const QString& reason);

// The message box after a network port's first connect failed: nothing was started.
QString ConnectFailedMessage(const QString& portName, const QString& reason);

// The start/stop button's tip while it waits for a lost port to come back.
inline const QString kReconnectWaitTip = QStringLiteral("断线自动重连：正在等待串口重新连接，点击停止等待。");

} // namespace app
