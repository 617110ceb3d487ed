// TForm1's port: start and stop, the device going away and coming back; the rest of the
// window's wiring is in Main.cpp.
#include "app/Main.h"

#include "app/AutoSend.h"
#include "app/Controls.h"
#include "app/DataFiles.h"
#include "app/LineErrorTeller.h"
#include "app/LineTexts.h"
#include "app/MainSettings.h"
#include "app/ModemLinesRow.h"
#include "app/PortListView.h"
#include "app/PortListWatch.h"
#include "app/PortSetup.h"
#include "app/SendLogic.h"
#include "app/UpdateCheck.h"
#include "comm/NetworkAddress.h"
#include "comm/PortKinds.h"
#include "comm/SerialComm.h"
#include "core/ApplicationTitle.h"
#include "core/AutoSender.h"
#include "core/DocumentsFolder.h"
#include "core/ProfileStore.h"
#include "core/SettingsLocation.h"
#include "core/TimeStamp.h"
#include "crc/HexText.h"
#include "crc/TextCodec.h"
#include "crc/Unit_CRC.h"
#include "datalog/LogDatabase.h"
#include "ui/ChecksumCommands.h"
#include "ui/CloseQuestion.h"
#include "ui/Guarded.h"
#include "ui/Launcher.h"
#include "ui/MessageSeam.h"
#include "ui/PlainTextEdits.h"
#include "ui/WindowPlacement.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>
namespace app {
namespace {

const QColor kRunningCaptionColour(255, 0, 0);
const QColor kStoppedCaptionColour(0, 0, 0);
const QColor kReconnectWaitCaptionColour(0, 0, 255);

} // namespace

// ---- Port start/stop ------------------------------------------------------------------

bool TForm1::Connected() const {
    return m_comm->Connected();
}

std::uint64_t TForm1::LastWriteRequest() const {
    return m_comm->LastQueuedRequest();
}

bool TForm1::WriteRequestFinished(std::uint64_t request) const {
    return m_comm->RequestFinished(request);
}

bool TForm1::RunningShown() const {
    return m_startStop->palette().color(QPalette::ButtonText) == kRunningCaptionColour;
}

void TForm1::ShowPortState(bool running) {
    m_startStop->setText(running ? kStopCaption : kStartCaption);
    QPalette colours = m_startStop->palette();
    colours.setColor(QPalette::ButtonText, running ? kRunningCaptionColour : kStoppedCaptionColour);
    m_startStop->setPalette(colours);
    m_startStop->setToolTip(QString());
    QWidget* const locked[] = {m_sendMode, m_receiveMode, m_frameSplitting, m_portGroup, m_portName,
                               m_baudRate, m_parity,      m_byteSize,       m_stopBits,  m_readInterval};
    for (QWidget* control : locked)
        control->setEnabled(!running);
    m_modemLines->PortStateChanged(running);
}

void TForm1::BitBtn1Click() {
    if (m_reconnectWatch->active()) {
        CancelReconnect();
        return;
    }
    if (m_comm->Connected()) {
        if (std::exchange(m_networkLink, NetworkLink::Settled) == NetworkLink::Reconnecting)
            TellSystemInfo(ReconnectCancelledLine());
        StopPort();
        ShowPortState(false);
        ClearWriteStallShown();
        return;
    }
    if (const std::optional<QString> problem = DemoNameProblem(m_portName->currentText())) {
        ui::ShowMessage(*problem, kInfoCaption, ui::MessageIcon::Warning);
        return;
    }
    if (const QString problem = comm::CheckPortName(m_portName->currentText()); !problem.isEmpty()) {
        ui::ShowMessage(problem, kInfoCaption, ui::MessageIcon::Information);
        return;
    }
    if (const comm::PortProbe probe = comm::ProbePort(m_portName->currentText()); !probe) {
        const QString devicePath =
            comm::ResolveDevicePath(comm::NormalizeCommName(m_portName->currentText()));
        ui::ShowMessage(ProbeFailureMessage(probe, devicePath), kInfoCaption, ui::MessageIcon::Information);
        return;
    }
    ConfigurePort(*m_comm, {m_portName->currentText(), m_baudRate->currentText(), m_parity->currentIndex(),
                            m_byteSize->currentIndex(), m_stopBits->currentIndex(), m_readInterval->text()});
    try {
        m_comm->StartComm();
    } catch (...) {
        m_comm->StopComm();
        ShowPortState(false);
        // A demo device opens unless it is being unplugged, which the user did and is told of.
        if (comm::KindOfPort(m_portName->currentText()) == comm::PortKind::Demo)
            ui::ShowMessage(DemoAbsentMessage(), kInfoCaption, ui::MessageIcon::Information);
        else
            ui::ShowStandardError(kStartFailedMessage);
        return;
    }
    PortStarted();
}

// Automatic sending ends with the port.
void TForm1::StopPort() {
    if (m_autoSend->isChecked()) {
        m_autoSend->setChecked(false);
        StopTimer2();
        m_period->setEnabled(true);
    }
    m_comm->StopComm();
}

void TForm1::PortStarted() {
    const QString devicePath = comm::ResolveDevicePath(m_comm->CommName());
    m_openedPort = LostPort{crc::TrimBlanks(m_portName->currentText()), devicePath,
                            comm::IdentifyDevicePath(m_options.sysfsRoot, devicePath)};
    m_portLost = false;
    m_statusPanels[0]->setText(kReadyStatus);
    m_receivePath.RearmLogFailureReport();
    ShowPortState(true);
    if (comm::IsNetworkPort(devicePath)) {
        // Open at once, but connected only when the server answers (Comm1Connected).
        m_statusPanels[0]->setText(kConnectingStatus);
        if (m_networkLink == NetworkLink::Reconnecting) {
            ShowReconnectWait();
        } else {
            m_networkLink = NetworkLink::Connecting;
            TellSystemInfo(ConnectingLine(devicePath));
        }
    }
    if (const QString notTaken = SettingsNotTakenText(*m_comm); !notTaken.isEmpty())
        TellSystemInfo(notTaken);
}

void TForm1::Comm1Connected() {
    const bool again = std::exchange(m_networkLink, NetworkLink::Settled) == NetworkLink::Reconnecting;
    m_statusPanels[0]->setText(kReadyStatus);
    if (again) {
        ShowPortState(true);
        TellSystemInfo(ReconnectedLine(m_openedPort.devicePath));
    } else {
        TellSystemInfo(ConnectedLine(m_openedPort.devicePath));
    }
}

// A network port whose server did not answer: at the first start nothing started, and the
// user is told why in a message box; a try of the reconnect watch waits for the next.
bool TForm1::NetworkConnectFailed(const QString& reason) {
    switch (std::exchange(m_networkLink, NetworkLink::Settled)) {
    case NetworkLink::Settled:
        return false;
    case NetworkLink::Connecting:
        StopPort();
        ShowPortState(false);
        m_statusPanels[0]->setText(kConnectFailedStatus);
        TellSystemInfo(ConnectFailedMessage(m_openedPort.devicePath, reason)
                           .replace(QLatin1Char('\n'), QLatin1Char(' ')));
        ui::ShowMessage(ConnectFailedMessage(m_openedPort.devicePath, reason), kInfoCaption,
                        ui::MessageIcon::Warning);
        return true;
    case NetworkLink::Reconnecting:
        StopPort();
        if (!m_reconnect->isChecked()) {
            ShowPortState(false);
            return true;
        }
        m_portLost = true;
        m_statusPanels[0]->setText(kPortLostStatus);
        m_reconnectWatch->start(m_openedPort);
        ShowReconnectWait();
        return true;
    }
    return false;
}

// The device went away (or the port failed beyond repair): told without a message box,
// since the user may be away from the bench. What arrived before it was delivered first.
void TForm1::Comm1RequestHangup() {
    if (!m_comm->Connected())
        return; // the writer's hang-up after the reader's: the port is stopped already
    const QString reason = m_comm->LostReason(); // the device goes with the stop
    if (NetworkConnectFailed(reason))
        return;
    StopPort();
    m_portLost = true;
    m_statusPanels[0]->setText(kPortLostStatus);
    TellSystemInfo(PortLostLine(m_openedPort.devicePath));
    if (!reason.isEmpty())
        TellSystemInfo(LostReasonLine(reason));
    if (!m_reconnect->isChecked()) {
        ShowPortState(false);
        return;
    }
    m_reconnectWatch->start(m_openedPort);
    TellSystemInfo(ReconnectWaitLine(m_openedPort.devicePath));
    ShowReconnectWait();
}

// The component keeps the line settings it had; only the name may be new (an adapter back
// under another name).
bool TForm1::ReopenPort(const QString& portText) {
    if (!comm::ProbePort(portText))
        return false;
    m_comm->SetCommName(portText);
    try {
        m_comm->StartComm();
    } catch (...) {
        m_comm->StopComm();
        return false;
    }
    if (m_portName->currentText() != portText)
        m_portName->setEditText(portText);
    const bool network = comm::IsNetworkPort(portText);
    if (network)
        m_networkLink = NetworkLink::Reconnecting; // told when the server answers
    PortStarted();
    if (!network)
        TellSystemInfo(ReconnectedLine(m_openedPort.devicePath));
    return true;
}

// The settings stay locked, so the port comes back with the settings shown; the caption
// offers to stop waiting.
void TForm1::ShowReconnectWait() {
    ShowPortState(true);
    QPalette colours = m_startStop->palette();
    colours.setColor(QPalette::ButtonText, kReconnectWaitCaptionColour);
    m_startStop->setPalette(colours);
    m_startStop->setToolTip(kReconnectWaitTip);
}

void TForm1::CancelReconnect() {
    m_reconnectWatch->cancel();
    TellSystemInfo(ReconnectCancelledLine());
    ShowPortState(false);
}

} // namespace app
