// Network ports in the main window: a bad name refused before anything starts, a server that
// cannot be reached told in a message box without holding the window, and a server lost and
// back (a real ser2net with a pseudo-terminal behind it) reconnected by the watch.
#include "app/ReconnectWatch.h"
#include "comm/SerialComm.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/Ser2netServer.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRegularExpression>
#include <chrono>

namespace apptest {
namespace {

class NetworkPortWindowTest : public MainWindowTest {
protected:
    QPushButton* StartStop() { return Find<QPushButton>("BitBtn1"); }
    bool SystemInfoHas(const QString& text) { return Window().SystemInfoText().contains(text); }
};

TEST_F(NetworkPortWindowTest, MalformedNamesAreRefusedWithTheirReasonAndNothingStarts) {
    const struct {
        QString name;
        QString mentions;
    } cases[] = {
        {QStringLiteral("tcp://127.0.0.1:99999"), QStringLiteral("端口号 \"99999\" 无效")},
        {QStringLiteral("rfc2217://"), QStringLiteral("缺少主机或端口号")},
        {QStringLiteral("tcp://host name:4001"), QStringLiteral("主机 \"host name\" 无效")},
    };
    for (const auto& c : cases) {
        m_messages.clear();
        SetText("CmbPortName", c.name);
        Click("BitBtn1");
        EXPECT_FALSE(Window().Connected()) << c.name.toStdString();
        ASSERT_EQ(m_messages.count(), 1) << c.name.toStdString();
        EXPECT_TRUE(m_messages.lastText().contains(c.mentions)) << m_messages.lastText().toStdString();
        EXPECT_EQ(StartStop()->text(), "启 动");
    }
}

TEST_F(NetworkPortWindowTest, AHostThatIsNotFoundIsToldInAMessageBoxAndTheWindowStaysFree) {
    SetText("CmbPortName", QStringLiteral("tcp://nohost.invalid:1"));
    Click("BitBtn1");
    // Back at once, connecting: the look-up runs off the window's thread.
    EXPECT_TRUE(Window().Connected());
    EXPECT_EQ(Window().StatusPanelText(0), "正在连接");
    EXPECT_TRUE(SystemInfoHas("正在连接 tcp://nohost.invalid:1"));
    ASSERT_TRUE(WaitUntil([&] { return m_messages.count() == 1; }, 10000));
    EXPECT_TRUE(m_messages.lastText().contains("无法连接网络端口 tcp://nohost.invalid:1"));
    EXPECT_TRUE(m_messages.lastText().contains("找不到主机 nohost.invalid"))
        << m_messages.lastText().toStdString();
    EXPECT_FALSE(Window().Connected());
    EXPECT_EQ(StartStop()->text(), "启 动");
    EXPECT_FALSE(Window().ReconnectWatcher().active());
}

TEST_F(NetworkPortWindowTest, AServerLostIsToldWithItsReasonAndReconnectedWhenItIsBack) {
    ASSERT_TRUE(testsupport::Ser2netServer::installed());
    testsupport::Ser2netServer server(m_pty.slavePath());
    Find<QCheckBox>("CheckBoxReconnect")->setChecked(true);
    SetText("CmbPortName", server.rfc2217Name());
    Click("BitBtn1");
    ASSERT_TRUE(WaitUntil([&] { return SystemInfoHas("已连接 " + server.rfc2217Name()); }))
        << Window().SystemInfoText().toStdString();
    EXPECT_EQ(Window().StatusPanelText(0), "就绪");

    server.kill();
    ASSERT_TRUE(WaitUntil([&] { return Window().ReconnectWatcher().active(); }));
    EXPECT_TRUE(SystemInfoHas("串口已断开：" + server.rfc2217Name()));
    // Closed or reset, as the kill meets the connection; either way the line names the server.
    const QRegularExpression reason(QStringLiteral("原因：.*127\\.0\\.0\\.1:%1").arg(server.rfc2217Port()));
    EXPECT_TRUE(Window().SystemInfoText().contains(reason)) << Window().SystemInfoText().toStdString();
    // A try while the server is away fails quietly and the watch goes on.
    const int devicesMade = m_devices->created();
    ASSERT_TRUE(WaitUntil([&] { return m_devices->created() > devicesMade; }, 2 * app::kNetworkRetryMs));
    ASSERT_TRUE(WaitUntil([&] { return Window().ReconnectWatcher().active() && !Window().Connected(); }));
    EXPECT_EQ(m_messages.count(), 0) << m_messages.lastText().toStdString();

    server.start();
    ASSERT_TRUE(WaitUntil([&] { return SystemInfoHas("串口已重新连接：" + server.rfc2217Name()); },
                          3 * app::kNetworkRetryMs))
        << Window().SystemInfoText().toStdString();
    EXPECT_TRUE(Window().Connected());
    EXPECT_TRUE(Window().RunningShown());
    EXPECT_FALSE(Window().ReconnectWatcher().active());
    EXPECT_EQ(m_messages.count(), 0) << m_messages.lastText().toStdString();
    SetSendPane("70 69 6E 67"); // hexadecimal, as the window sends by default
    Click("Button5");
    EXPECT_EQ(m_pty.deviceRead(4), QByteArray("ping"));
}

} // namespace
} // namespace apptest
