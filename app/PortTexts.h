#pragma once
// What the main window tells about its port: why it cannot be opened, that it was lost, and
// that it came back. Plain functions over the component's answers, so the texts are tested
// without a window.
#include "comm/PortNames.h"
#include "core/TranslatedText.h"

#include <QString>
#include <optional>

namespace app {

inline constexpr core::TranslatedText kProbeFailedMessage{
    "app::PortTexts",
    QT_TRANSLATE_NOOP("app::PortTexts", "串口打开错误，请检查串口是否被占用,串口号是否正确！")};
inline constexpr core::TranslatedText kReadyStatus{"app::PortTexts",
                                                   QT_TRANSLATE_NOOP("app::PortTexts", "就绪")};
inline constexpr core::TranslatedText kPortLostStatus{"app::PortTexts",
                                                      QT_TRANSLATE_NOOP("app::PortTexts", "串口已断开")};
inline constexpr core::TranslatedText kConnectingStatus{"app::PortTexts",
                                                        QT_TRANSLATE_NOOP("app::PortTexts", "正在连接")};
inline constexpr core::TranslatedText kConnectFailedStatus{"app::PortTexts",
                                                           QT_TRANSLATE_NOOP("app::PortTexts", "连接失败")};

// The message box after a refused probe: the long-standing message for an absent or busy
// port with the reason on a second line; for missing rights, what to do about them.
QString ProbeFailureMessage(const comm::PortProbe& probe, const QString& devicePath);

// A "demo:" name that is none of the demo devices: the message that says which there are;
// nullopt for every other name.
std::optional<QString> DemoNameProblem(const QString& portText);
// Started again while its simulated unplugging lasts.
QString DemoAbsentMessage();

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
inline constexpr core::TranslatedText kReconnectWaitTip{
    "app::PortTexts",
    QT_TRANSLATE_NOOP("app::PortTexts", "断线自动重连：正在等待串口重新连接，点击停止等待。")};

} // namespace app
