/*
 * Runs the main window: it builds the port component, the log and the receive path, wires the
 * controls and the port's callbacks to handlers, and loads the saved settings into the controls.
 * Sending takes the send pane's text, or its hex in hex mode, converts line breaks and encoding,
 * splits the result into write requests and queues them on the port. A command is echoed and
 * counted only when it is queued. Received bytes go through the receive path with the options the
 * controls hold at that moment. Refused writes, stalls and line errors are told in the system
 * pane, and closing saves the settings before ending the event loop.
 */
#include "app/Main.h"

#include "app/AutoSend.h"
#include "app/Controls.h"
#include "app/DataFiles.h"
#include "app/FileSendDialog.h"
#include "app/LineEndings.h"
#include "app/LineErrorTeller.h"
#include "app/LineTexts.h"
#include "app/MainSettings.h"
#include "app/ModemLinesRow.h"
#include "app/PortListView.h"
#include "app/PortListWatch.h"
#include "app/PortSetup.h"
#include "app/SendLogic.h"
#include "app/UpdateCheck.h"
#include "comm/SerialComm.h"
#include "core/ApplicationTitle.h"
#include "core/AutoSender.h"
#include "core/DocumentsFolder.h"
#include "core/ProfileStore.h"
#include "core/SettingsLocation.h"
#include "core/TimeStamp.h"
#include "core/TranslatedText.h"
#include "crc/HexText.h"
#include "crc/TextCodec.h"
#include "crc/Unit_CRC.h"
#include "datalog/LogDatabase.h"
#include "tools/EncodingWindow.h"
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

namespace app {
namespace {

constexpr core::TranslatedText kCrc16ErrorTitle{"app::TForm1", QT_TRANSLATE_NOOP("app::TForm1", "输入错误")};

} // namespace

// A device factory in the options replaces the port component's default device.
TForm1::TForm1(Options options)
    : m_options(std::move(options)),
      m_comm(m_options.deviceFactory ? std::make_unique<comm::TComm>(nullptr, m_options.deviceFactory)
                                     : std::make_unique<comm::TComm>()),
      m_log(std::make_unique<datalog::LogDatabase>()),
      m_receivePath(
          m_stamps, [this](const QString& entry) { m_monitor->AppendEntry(entry, kRxEntryColour); },
          [this](const QString& message) { ReportLogFailure(message); }) {
    m_reconnectWatch = std::make_unique<ReconnectWatch>(
        m_options.sysfsRoot, m_options.deviceFolder, [this](const QString& portText) {
            bool reopened = false;
            // reopened becomes true only when ReopenPort returns true inside ui::Guarded;
            // otherwise the watch gets false.
            ui::Guarded([&] { reopened = ReopenPort(portText); });
            return reopened;
        });
    m_portListWatch = std::make_unique<PortListWatch>(
        m_options.sysfsRoot,
        [this](const QList<comm::SerialPortEntry>& ports) { return ShowPortList(ports); });
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(core::kApplicationTitle);
    // The order matters: the port defaults come first, the controls are built before
    // ConnectHandlers wires them, and FormCreate comes last to fill them from the saved settings
    // and open the log.
    ApplyMainWindowPortDefaults(*m_comm);
    BuildControls();
    BuildFileSend();
    ConnectHandlers();
    ShowPortState(false);
    CentreOnScreen();
    FormCreate();
}

TForm1::~TForm1() {
    // The port's callbacks capture this window, so the port is stopped first.
    m_comm->StopComm();
}

void TForm1::ConnectHandlers() {
    // Wraps a member handler so that each signal runs it inside ui::Guarded.
    auto guarded = [this](void (TForm1::*handler)()) {
        return [this, handler] { ui::Guarded([this, handler] { (this->*handler)(); }); };
    };
    connect(m_startStop, &QPushButton::clicked, this, guarded(&TForm1::BitBtn1Click));
    connect(m_send, &QPushButton::clicked, this, guarded(&TForm1::Button5Click));
    connect(m_autoSend, &QCheckBox::toggled, this, guarded(&TForm1::CheckBox1Click));
    // The counters refresh when the monitor shows a batch, not on each received chunk.
    connect(m_monitor, &MonitorPane::batchShown, this, &TForm1::RefreshCounterPanels);
    connect(m_crc16Button, &QPushButton::clicked, this, [this] {
        ui::Guarded([this] {
            ui::PlainTextHolder holder(*m_sendPane);
            ui::AppendCRC16(holder, m_sendMode->ItemIndex() == 1, m_crcVariant->currentText(),
                            kCrc16ErrorTitle, ui::CrcByteOrder(m_crcLowByteFirst->isChecked()));
        });
    });
    connect(m_crc32Button, &QPushButton::clicked, this, [this] {
        ui::Guarded([this] {
            ui::PlainTextHolder holder(*m_sendPane);
            ui::AppendCRC32(holder, m_sendMode->ItemIndex() == 1);
        });
    });
    // The port's callbacks are plain function members, not Qt signals, and each routes into its
    // handler through ui::Guarded.
    m_comm->OnReceiveData = [this](comm::TComm* sender, const char* buffer, std::uint16_t length) {
        ui::Guarded([&] { Comm1ReceiveData(sender, buffer, length); });
    };
    // Writes refused or stalled are told in the system pane; a refused automatic send stops.
    m_comm->OnWriteStalled = [this](comm::TComm* sender, bool stalled) {
        ui::Guarded([&] { Comm1WriteStalled(sender, stalled); });
    };
    connect(m_timer2, &core::AutoSender::sendRefused, this,
            [this] { ui::Guarded([this] { StopAutoSend(); }); });
    m_comm->OnRequestHangup = [this](comm::TComm*) { ui::Guarded([this] { Comm1RequestHangup(); }); };
    m_comm->OnConnected = [this](comm::TComm*) { ui::Guarded([this] { Comm1Connected(); }); };
    connect(m_reconnect, &QCheckBox::toggled, this, [this](bool ticked) {
        // Only unticking while a reconnect wait is active cancels it; ticking starts nothing here.
        if (!ticked && m_reconnectWatch->active())
            ui::Guarded([this] { CancelReconnect(); });
    });
    // The teller is created before OnReceiveError is set, so the error callback always finds it.
    m_lineErrors = new LineErrorTeller([this](const QString& text) { TellSystemInfo(text); }, this);
    m_comm->OnReceiveError = [this](comm::TComm* sender, std::uint32_t eventMask) {
        ui::Guarded([&] { Comm1ReceiveError(sender, eventMask); });
    };
}

// ---- Creation and closing -------------------------------------------------------------

void TForm1::FormCreate() {
    // The panes are cleared before the port list is filled and the saved settings are applied;
    // after that the log opens and the update check starts.
    m_monitor->ClearPane();
    m_sendPane->clear();
    m_systemInfoPane->clear();
    EnumSerialPorts();
    ApplySettings(ReadMainSettings(core::ProfileStore(core::SettingsFilePath())));
    OpenLog();
    StartUpdateCheck();
}

void TForm1::EnumSerialPorts() {
    m_portName->clear();
    const QList<comm::SerialPortEntry> ports = comm::ListSerialPorts(m_options.sysfsRoot);
    ShowPortEntries(*m_portName, ports, DemoPortEntries());
    // With no port found, the name field still gets a default to edit.
    if (ports.isEmpty())
        m_portName->setEditText(QStringLiteral("COM1"));
    // The list just shown is handed to the watch as its starting point.
    m_portListWatch->start(ports);
}

// A list open under the user's pointer is left alone until it closes.
bool TForm1::ShowPortList(const QList<comm::SerialPortEntry>& ports) {
    // Returning false tells the watch the list was not shown.
    if (m_portName->view()->isVisible())
        return false;
    ShowPortEntries(*m_portName, ports, DemoPortEntries());
    return true;
}

void TForm1::ApplySettings(const MainSettings& settings) {
    m_portName->setEditText(settings.portName);
    m_baudRate->setEditText(settings.baudRate);
    m_parity->setCurrentIndex(settings.parityIndex);
    m_byteSize->setCurrentIndex(settings.byteSizeIndex);
    m_stopBits->setCurrentIndex(settings.stopBitsIndex);
    m_txEncoding = settings.txEncoding;
    m_rxEncoding = settings.rxEncoding;
    m_sendMode->SetItemIndex(settings.sendMode);
    m_receiveMode->SetItemIndex(settings.receiveMode);
    m_frameSplitting->SetItemIndex(settings.frameSplitting);
    m_timeStamps->setChecked(settings.timeStamps);
    m_reconnect->setChecked(settings.reconnect);
    // The enum's value is the list index, because LineEnding is declared in list order.
    m_lineEnding->setCurrentIndex(static_cast<int>(settings.lineEnding));
    m_crcLowByteFirst->setChecked(settings.crcLowByteFirst);
    m_hexDump->setChecked(settings.hexDump);
}

MainSettings TForm1::CurrentSettings() const {
    MainSettings settings;
    settings.portName = m_portName->currentText();
    settings.baudRate = m_baudRate->currentText();
    settings.parityIndex = m_parity->currentIndex();
    settings.byteSizeIndex = m_byteSize->currentIndex();
    settings.stopBitsIndex = m_stopBits->currentIndex();
    settings.txEncoding = m_txEncoding;
    settings.rxEncoding = m_rxEncoding;
    settings.timeStamps = m_timeStamps->isChecked();
    settings.sendMode = m_sendMode->ItemIndex();
    settings.receiveMode = m_receiveMode->ItemIndex();
    settings.frameSplitting = m_frameSplitting->ItemIndex();
    settings.reconnect = m_reconnect->isChecked();
    // An index outside the list is stored as the default ending.
    settings.lineEnding = LineEndingFromIndex(m_lineEnding->currentIndex());
    settings.crcLowByteFirst = m_crcLowByteFirst->isChecked();
    settings.hexDump = m_hexDump->isChecked();
    return settings;
}

void TForm1::OpenLog() {
    // An empty log file name in the options means the standard file in the log folder.
    const QString fileName = m_options.logFileName.isEmpty()
                                 ? QDir(core::LogFolder()).filePath(datalog::kLogFileName)
                                 : m_options.logFileName;
    try {
        m_log->Open(fileName);
        // The receive path gets the log only after it has opened, so a failed open leaves the path
        // without one.
        m_receivePath.SetLog(m_log.get());
    } catch (const std::exception& error) {
        // Shown once; the program runs on without a log.
        ui::ReportException(error);
    }
}

void TForm1::FormCloseQuery(bool& canClose) {
    // A running port blocks closing with a message; the user is asked to confirm only when no port
    // is running.
    if (RunningShown()) {
        canClose = false;
        ui::ShowMessage(kClosePortFirstMessage, kInfoCaption, ui::MessageIcon::Information);
        return;
    }
    if (!ui::ConfirmWindowClose()) {
        canClose = false;
        return;
    }
    // The settings are written from the controls as they stand; then the other windows save theirs
    // if a saver is set.
    ui::saveOnClose([this] {
        core::ProfileStore store(core::SettingsFilePath());
        WriteMainSettings(store, CurrentSettings());
        if (m_saveOtherWindows)
            m_saveOtherWindows();
    });
    canClose = true;
}

void TForm1::closeEvent(QCloseEvent* event) {
    ui::closeOnlyIf(*event, [this] {
        bool canClose = false;
        FormCloseQuery(canClose);
        return canClose;
    });
    if (!event->isAccepted())
        return;
    // Ending the event loop ends the program. exit(), not quit(): quit() first asks every
    // window to close, and the other windows would ask their own questions.
    if (m_options.quitApplication)
        m_options.quitApplication();
    else
        QCoreApplication::exit(0);
}

// ---- Sending ----------------------------------------------------------------------------

void TForm1::Button5Click() {
    if (!m_comm->Connected()) {
        // Each refusal here also stops automatic sending, so the timer does not keep repeating a
        // send that cannot go out.
        StopAutoSend();
        ui::ShowMessage(kPortNotOpenMessage, kInfoCaption, ui::MessageIcon::Warning);
        return;
    }
    // Any mode other than index 1 (hex) sends the pane as text.
    if (m_sendMode->ItemIndex() != 1) {
        SendStr(ui::RawPlainText(*m_sendPane));
        return;
    }
    // DecideHexSend sorts the text into blank, bad hex, or sendable together with its canonical
    // form.
    const HexSendDecision decision = DecideHexSend(ui::RawPlainText(*m_sendPane));
    switch (decision.outcome) {
    case HexSendDecision::Outcome::Blank:
        StopAutoSend();
        ui::ShowMessage(kBlankSendMessage, kInfoCaption, ui::MessageIcon::Warning);
        return;
    case HexSendDecision::Outcome::BadHex:
        StopAutoSend();
        ui::ShowMessage(kBadHexMessage, kInputErrorCaption, ui::MessageIcon::Warning);
        return;
    case HexSendDecision::Outcome::Send:
        // The pane is rewritten to the canonical hex before sending, so the pane and the echo show
        // the same text.
        m_sendPane->setPlainText(decision.canonicalText);
        SendHexStr(decision.canonicalText);
        return;
    }
}

// A command is echoed and counted only when the port took all of its requests; an empty one
// writes nothing and is echoed and counted all the same. The echo shows the text as typed.
void TForm1::SendStr(const QString& text) {
    const LineEnding ending = LineEndingFromIndex(m_lineEnding->currentIndex());
    // Line breaks are converted before encoding, so the chosen ending is encoded like the rest of
    // the text.
    const crc::EncodedText encoded = crc::EncodeText(ConvertLineBreaks(text, ending), m_txEncoding);
    // A character the encoding cannot hold stops the whole send: nothing is queued or echoed.
    if (encoded.refused) {
        RefuseUnencodable(*encoded.refused);
        return;
    }
    // Every encoding goes out as plain bytes; UTF-16 pieces stay even so no unit is split.
    const bool utf16 = m_txEncoding == crc::kEncodingUnicode || m_txEncoding == crc::kEncodingUtf16BE;
    const QList<QByteArray> requests = SplitWriteRequests(encoded.bytes, utf16);
    if (!requests.isEmpty() && !QueueCommand(requests))
        return;
    EchoCommand(text);
}

// Counted as refused, so an automatic sender whose tick this was stops; the box comes after the
// sender has returned, so its event loop never runs a further tick of the same text.
void TForm1::RefuseUnencodable(char32_t character) {
    m_refusedSends.refusedUnqueued();
    const QString message =
        kUnencodableMessage.arg(crc::DescribeCharacter(character),
                                tools::EncodingText(m_txEncoding).value_or(tools::EncodingText(0).value()));
    QTimer::singleShot(0, this,
                       [message] { ui::ShowMessage(message, kInputErrorCaption, ui::MessageIcon::Warning); });
}

void TForm1::SendHexStr(const QString& canonicalHex) {
    const QByteArray bytes = CanonicalHexBytes(canonicalHex);
    const QList<QByteArray> requests = SplitWriteRequests(bytes, false, 1); // one request per byte
    if (!requests.isEmpty() && !QueueCommand(requests))
        return;
    EchoCommand(canonicalHex);
}

bool TForm1::QueueCommand(const QList<QByteArray>& requests) {
    const comm::WriteQueueStatus status = m_comm->WriteCommRequests(requests);
    if (status == comm::WriteQueueStatus::Queued) {
        // Each accepted command is reported to m_refusedSends, as each refusal is.
        m_refusedSends.accepted();
        return true;
    }
    // When refused gives no line, nothing is told.
    if (const std::optional<QString> line = m_refusedSends.refused(status, std::chrono::steady_clock::now()))
        TellSystemInfo(*line);
    return false;
}

void TForm1::Comm1WriteStalled(comm::TComm* /*sender*/, bool stalled) {
    if (!m_comm->Connected())
        return; // told by a write that the stop has ended since
    TellSystemInfo(WriteStallText(stalled));
    if (stalled)
        m_statusPanels[0]->setText(kWriteStalledStatus);
    else
        ClearWriteStallShown();
}

void TForm1::ClearWriteStallShown() {
    // Only the stall text is replaced, so any other status shown since then stays.
    if (m_statusPanels[0]->text() == kWriteStalledStatus)
        m_statusPanels[0]->setText(kReadyStatus);
}

void TForm1::EchoCommand(const QString& text) {
    m_monitor->AppendEntry(EchoEntry(kTxPrefix, text, GetTimeStampStr()), kTxEntryColour);
    ++m_txCounter;
    // Panel 4 holds the sent-command count; RefreshCounterPanels writes the same value.
    m_statusPanels[4]->setText(QString::number(m_txCounter));
}

QString TForm1::GetTimeStampStr() const {
    return m_timeStamps->isChecked() ? m_stamps.Now() : QString();
}

// ---- Automatic sending ----------------------------------------------------------------

void TForm1::CheckBox1Click() {
    if (m_comm->Connected()) {
        if (m_autoSend->isChecked()) {
            // The period field is rewritten with the value actually used, and it stays locked
            // while the timer runs.
            const AutoSendPeriod period = PeriodForAutoSend(m_period->text());
            m_period->setText(period.fieldText);
            m_period->setEnabled(false);
            StartTimer2(period.periodMs);
        } else {
            StopTimer2();
            m_period->setEnabled(true);
        }
        return;
    }
    // Ticking with the port closed works like this: the first call finds the box ticked and shows
    // nothing. setChecked(false) then emits toggled again, and the second call, with the box
    // unticked, shows the message. The first call's own setChecked then changes nothing.
    if (!m_autoSend->isChecked())
        ui::ShowMessage(kOpenPortFirstMessage, kInfoCaption, ui::MessageIcon::Question,
                        ui::MessageButtons::YesNo);
    m_autoSend->setChecked(false);
    StopTimer2();
    m_period->setEnabled(true);
}

// A period of 0 never fires: the box stays ticked and nothing is sent.
void TForm1::StartTimer2(int periodMs) {
    m_timer2->start(periodMs);
}

void TForm1::StopTimer2() {
    m_timer2->stop();
}

void TForm1::StopAutoSend() {
    StopTimer2();
    // Unticking emits toggled and runs CheckBox1Click, which on an open port also unlocks the
    // period field.
    m_autoSend->setChecked(false);
}

void TForm1::Timer2Timer() {
    m_timer2->tick();
}

// ---- Receiving ----------------------------------------------------------------------------

ReceiveOptions TForm1::CurrentReceiveOptions() const {
    ReceiveOptions options;
    // Receive-mode index 1 is hex; frame-splitting index 0 splits on newlines, and any other index
    // splits on intervals.
    options.hexMode = m_receiveMode->ItemIndex() == 1;
    options.rxEncoding = m_rxEncoding;
    options.splitting =
        m_frameSplitting->ItemIndex() == 0 ? FrameSplitting::Newline : FrameSplitting::Interval;
    options.hexDump = m_hexDump->isChecked();
    return options;
}

void TForm1::Comm1ReceiveData(comm::TComm* /*sender*/, const char* buffer, std::uint16_t length) {
    // The options are read from the controls for each chunk, so a change takes effect from the
    // next chunk received.
    m_receivePath.Receive(QByteArrayView(buffer, length), CurrentReceiveOptions(), m_timeStamps->isChecked());
}

// Overrun, parity, framing and break errors, with their counts, at most once a second.
void TForm1::Comm1ReceiveError(comm::TComm* sender, std::uint32_t /*eventMask*/) {
    // The mask is not used: the totals carry the counts, and the teller tells only what moved
    // since the last note.
    m_lineErrors->Note(sender->ReceiveErrorTotals());
}

void TForm1::LogFrame(const QString& frameText) {
    // Nothing is logged while the log is not open, as after a failed OpenLog.
    if (m_log->IsOpen())
        m_log->LogFrame(frameText, GetTimeStampStr());
}

void TForm1::ReportLogFailure(const QString& message) {
    // Shown after the receive handler returned, so the box's own event loop never runs
    // inside the handler.
    QTimer::singleShot(0, this, [message] { ui::ShowStandardError(message); });
}

QString TForm1::LogConnectionName() const {
    return m_log->ConnectionName();
}

// ---- Status ----------------------------------------------------------------------------

void TForm1::RefreshCounterPanels() {
    // Panel 2 shows received frames and panel 4 shows sent commands.
    m_statusPanels[2]->setText(QString::number(m_receivePath.FrameCount()));
    m_statusPanels[4]->setText(QString::number(m_txCounter));
}

QString TForm1::StatusPanelText(int index) const {
    return m_statusPanels[index]->text();
}

void TForm1::TellSystemInfo(const QString& text) {
    // Each line is stamped with the time, whether or not the monitor's time stamps are on.
    m_systemInfoPane->appendPlainText(SystemInfoLine(text, m_stamps.Now()));
}

QString TForm1::SystemInfoText() const {
    return m_systemInfoPane->toPlainText();
}

void TForm1::ShowAboutWindow() {
    if (m_aboutWindow == nullptr)
        return;
    // The window is centred only when hidden, so a window already shown keeps the place the user
    // gave it.
    if (!m_aboutWindow->isVisible())
        ui::centreOnScreen(*m_aboutWindow, screen());
    ShowSecondaryWindow(*m_aboutWindow);
}

} // namespace app
