// The first start on a machine without serial hardware: the demo devices in the port list,
// the Modbus one asked through the window as the README tells, a demo name that does not
// exist, and the unplug and reconnect path on the echo device.
#include "app/PortListView.h"
#include "app/PortTexts.h"
#include "comm/ModbusSlave.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/TestFiles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRegularExpression>

namespace apptest {
namespace {

// The hexadecimal pairs of the monitor's RX entries, one string per entry.
QStringList ReceivedFrames(const QString& monitorText) {
    QStringList frames;
    static const QRegularExpression entry(QStringLiteral("^RX: ((?:[0-9A-F]{2} ?)+)"),
                                          QRegularExpression::MultilineOption);
    for (auto match = entry.globalMatch(monitorText); match.hasNext();)
        frames.append(match.next().captured(1).trimmed());
    return frames;
}

TEST_F(MainWindowTest, TheReadmesFirstStepsAskTheModbusDemoAndGetItsAnswer) {
    auto* list = Find<QComboBox>("CmbPortName");
    EXPECT_EQ(list->currentText(), "COM1"); // offered, not chosen
    const int modbus = list->findText(QStringLiteral("demo:modbus"));
    ASSERT_GE(modbus, 0);
    EXPECT_EQ(app::PortEntryDelegate::shownText(list->model()->index(modbus, 0)), "演示设备 · Modbus 从站");
    list->setCurrentIndex(modbus);
    EXPECT_EQ(list->currentText(), "demo:modbus");
    Click("BitBtn1");
    ASSERT_TRUE(Window().RunningShown()) << m_messages.lastText().toStdString();

    // High byte first, as "+CRC16" has always appended: the device stays silent.
    SetSendPane(QStringLiteral("01 03 00 00 00 01"));
    Click("Button7");
    EXPECT_EQ(SendPane(), "01 03 00 00 00 01 0A 84");
    Click("Button5");
    Find<QCheckBox>("CheckBoxCrcLowByteFirst")->setChecked(true);
    SetSendPane(QStringLiteral("01 03 00 00 00 01"));
    Click("Button7");
    EXPECT_EQ(SendPane(), "01 03 00 00 00 01 84 0A");
    Click("Button5");

    ASSERT_TRUE(WaitUntil([&] { return !ReceivedFrames(MonitorText()).isEmpty(); }))
        << MonitorText().toStdString();
    Pump(100);
    const QStringList frames = ReceivedFrames(MonitorText());
    ASSERT_EQ(frames.size(), 1) << MonitorText().toStdString(); // one answer: the second request's
    const QByteArray answer = QByteArray::fromHex(frames.first().toLatin1());
    ASSERT_EQ(answer.size(), 7) << frames.first().toStdString();
    EXPECT_EQ(answer.first(3), QByteArray::fromHex("010302"));
    EXPECT_LE(static_cast<std::uint8_t>(answer[4]), 5); // the seconds since the start
    EXPECT_EQ(answer, comm::modbus::WithCrc(answer.first(5)));

    Click("BitBtn1");
    m_messages.answerNext(ui::MessageAnswer::Yes);
    EXPECT_TRUE(Window().close());
    const QByteArray settings = testsupport::ReadFileBytes(SettingsPath());
    EXPECT_TRUE(settings.contains("ADAAREFTDPNAG=demo:modbus\r\n"));
    EXPECT_TRUE(settings.contains("CRCLOWBYTEFIRST=1\r\n"));
}

TEST_F(MainWindowTest, ADemoNameThatDoesNotExistIsToldAndNothingStarts) {
    SetText("CmbPortName", QStringLiteral("demo:nosuch"));
    Click("BitBtn1");
    EXPECT_FALSE(Window().Connected());
    EXPECT_FALSE(Window().RunningShown());
    ASSERT_EQ(m_messages.count(), 1);
    EXPECT_EQ(m_messages.lastText(),
              "没有名为“demo:nosuch”的演示设备。\n可用的演示设备：demo:modbus、demo:echo。");
    EXPECT_EQ(app::DemoNameProblem(QStringLiteral(" DEMO:Echo ")), std::nullopt);
    EXPECT_EQ(app::DemoNameProblem(QStringLiteral("ttyUSB0")), std::nullopt);
}

TEST_F(MainWindowTest, TheUnpluggedEchoDemoIsLostThenReopenedWhenItIsBack) {
    Find<QCheckBox>("CheckBoxReconnect")->setChecked(true);
    SetItemIndex("RadioGroup1", 0); // TXT
    SetText("CmbPortName", QStringLiteral("demo:echo"));
    Click("BitBtn1");
    ASSERT_TRUE(Window().Connected()) << m_messages.lastText().toStdString();
    SetSendPane(QStringLiteral("UNPLUG"));
    Click("Button5");
    ASSERT_TRUE(WaitUntil([&] { return Window().StatusPanelText(0) == app::kPortLostStatus; }));
    EXPECT_TRUE(Window().SystemInfoText().contains(app::PortLostLine(QStringLiteral("demo:echo"))));
    EXPECT_FALSE(Window().Connected());
    // Back after its absence, and opened again by the reconnect watch.
    ASSERT_TRUE(WaitUntil([&] { return Window().Connected(); }, 8000));
    EXPECT_TRUE(Window().SystemInfoText().contains(app::ReconnectedLine(QStringLiteral("demo:echo"))));
    EXPECT_EQ(m_messages.count(), 0) << m_messages.lastText().toStdString();
}

// Started again while it is still "unplugged": told so, not a port fault; nothing starts.
TEST_F(MainWindowTest, StartingAnUnpluggedDemoSaysWhenItIsBack) {
    SetItemIndex("RadioGroup1", 0); // TXT
    SetText("CmbPortName", QStringLiteral("demo:echo"));
    Click("BitBtn1");
    ASSERT_TRUE(Window().Connected()) << m_messages.lastText().toStdString();
    SetSendPane(QStringLiteral("UNPLUG"));
    Click("Button5");
    ASSERT_TRUE(WaitUntil([&] { return Window().StatusPanelText(0) == app::kPortLostStatus; }));
    Click("BitBtn1");
    EXPECT_FALSE(Window().Connected());
    ASSERT_EQ(m_messages.count(), 1);
    EXPECT_EQ(m_messages.lastText(), app::DemoAbsentMessage());
    EXPECT_TRUE(m_messages.lastText().contains(QLatin1Char('3')));
}

} // namespace
} // namespace apptest
