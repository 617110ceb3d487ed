/*
 * Implements TComm, a serial port object. Its owner drives it through StartComm, StopComm,
 * property setters and write calls. Meanwhile a read thread and a write thread work on a
 * SerialDevice made by the factory. The threads post messages to a MessageReceiver, and its
 * dispatch calls the matching user handler through a copy. Line settings and timeouts are kept in
 * Private even while closed. They reach the device at StartComm, and again whenever a setter
 * changes a value while the port is open.
 */
#include "comm/SerialComm.h"

#include "comm/BreakSender.h"
#include "comm/ChunkCredit.h"
#include "comm/CommMessages.h"
#include "comm/CommThreads.h"
#include "comm/SerialDevice.h"

#include <cstring>
#include <optional>
#include <system_error>
#include <vector>

namespace comm {

struct TComm::Private {
    // The receiver's callback captures this, so Private must stay where it is. It lives behind
    // TComm's unique_ptr and never moves.
    explicit Private(TComm* owner, std::shared_ptr<SerialDeviceFactory> deviceFactory)
        : q(owner), factory(std::move(deviceFactory)),
          window(std::make_unique<MessageReceiver>(
              [this](const PostedMessage& message) { dispatch(message); })) {}

    void dispatch(const PostedMessage& message);
    void DoReceiveData(const char* buffer, std::uint16_t length);
    void DoReceiveError(std::uint32_t eventMask);
    void DoRequestHangup();
    void DoModemStateChange(std::uint32_t modemEvent);
    void DoSendDataEmpty();
    void DoWriteStalled(bool stalled);
    void DoModemLinesChange(std::uint32_t modemLines);
    void DoBreakSent(bool sent);

    template <typename T> void setLineSetting(T LineSettings::*field, T value);
    void applyLine(SerialDevice& target);
    void setTimeout(std::uint32_t CommTimeouts::*field, std::uint32_t value);
    WriteQueueStatus queueWrites(std::vector<WriteRequest> requests);

    TComm* q;
    std::shared_ptr<SerialDeviceFactory> factory;
    std::unique_ptr<MessageReceiver> window; // the threads' messages arrive here
    QString commName = QStringLiteral("COM2");
    LineSettings line;
    CommTimeouts timeouts;
    std::atomic<bool> sendDataEmpty{true}; // FSendDataEmpty: a hint, set by the writer
    std::atomic<bool> deviceGone{false};   // set by the reader when the open device fails
    std::uint64_t queuedRequests = 0;      // requests ever queued; read and written on the owner's thread
    // Received chunks posted to `window` and not yet delivered, across opens: chunks posted
    // before a StopComm still count against the bound after the next StartComm. Made at the
    // first StartComm; the reader and every undelivered chunk share it.
    std::shared_ptr<ChunkCredit> credit;
    LineErrorCounters errorTotals;        // reported through OnReceiveError so far
    LineSettings appliedLine;             // as the settings were last applied while open
    std::optional<HeldLineSettings> held; // read back from the driver then
    // Declared in this order so that the threads end before the device goes.
    std::unique_ptr<SerialDevice> device; // non-null exactly while open
    std::unique_ptr<TReadThread> readThread;
    std::unique_ptr<TWriteThread> writeThread;
    BreakSender breakSender;
};

// For ReceiveData, the length handed on is the low 16 bits of the message count.
void TComm::Private::dispatch(const PostedMessage& message) {
    switch (message.message) {
    case CommMessage::ReceiveData:
        DoReceiveData(message.block.get(), static_cast<std::uint16_t>(message.count & 0xFFFFu));
        break;
    // The counters are copied only when the block is exactly their size; otherwise default-made
    // counters go to ReportedErrorCounts. The totals are updated before the handler runs, so
    // ReceiveErrorTotals already includes this report when read inside the handler.
    case CommMessage::ReceiveError: {
        LineErrorCounters moved;
        if (message.block && message.count == sizeof moved)
            std::memcpy(&moved, message.block.get(), sizeof moved);
        errorTotals = AddErrorCounts(errorTotals, ReportedErrorCounts(message.value, moved));
        DoReceiveError(message.value);
        break;
    }
    case CommMessage::RequestHangup:
        DoRequestHangup();
        break;
    case CommMessage::ModemStateChange:
        DoModemStateChange(message.value);
        break;
    case CommMessage::SendDataEmpty:
        DoSendDataEmpty();
        break;
    case CommMessage::WriteStalled:
        DoWriteStalled(message.value != 0);
        break;
    case CommMessage::ModemLinesChange:
        DoModemLinesChange(message.value);
        break;
    case CommMessage::BreakSent:
        DoBreakSent(message.value != 0);
        break;
    // Connected has no Do helper. It copies and calls OnConnected in the same way.
    case CommMessage::Connected:
        if (auto handler = q->OnConnected)
            handler(q);
        break;
    }
}

// Each dispatcher calls a copy of the handler, so a handler may replace itself safely.
void TComm::Private::DoReceiveData(const char* buffer, std::uint16_t length) {
    if (auto handler = q->OnReceiveData)
        handler(q, buffer, length);
}

void TComm::Private::DoReceiveError(std::uint32_t eventMask) {
    if (auto handler = q->OnReceiveError)
        handler(q, eventMask);
}

void TComm::Private::DoRequestHangup() {
    if (auto handler = q->OnRequestHangup)
        handler(q);
}

void TComm::Private::DoModemStateChange(std::uint32_t modemEvent) {
    if (auto handler = q->OnModemStateChange)
        handler(q, modemEvent);
}

void TComm::Private::DoSendDataEmpty() {
    if (auto handler = q->OnSendDataEmpty)
        handler(q);
}

void TComm::Private::DoWriteStalled(bool stalled) {
    if (auto handler = q->OnWriteStalled)
        handler(q, stalled);
}

void TComm::Private::DoModemLinesChange(std::uint32_t modemLines) {
    if (auto handler = q->OnModemLinesChange)
        handler(q, modemLines);
}

void TComm::Private::DoBreakSent(bool sent) {
    if (auto handler = q->OnBreakSent)
        handler(q, sent);
}

// An unchanged value returns early without reapplying. A change made while closed is only stored,
// and reaches the device through applyLine in StartComm.
template <typename T> void TComm::Private::setLineSetting(T LineSettings::*field, T value) {
    if (line.*field == value)
        return;
    line.*field = value;
    if (device)
        applyLine(*device);
}

// The settings, then the output lines as DtrControl and RtsControl ask (a terminal has no
// DTR handshake, so that raises DTR; with the RTS handshake the driver drives RTS), then what
// the driver took, read back.
void TComm::Private::applyLine(SerialDevice& target) {
    // appliedLine and held are set in the same pass, because SettingsNotTaken compares the one
    // against the other. held is read after the output lines are set.
    appliedLine = line;
    target.applySettings(line);
    target.setOutputLine(OutputLine::Dtr, line.dtrControl != TDtrControl::DtrDisable);
    // Under the RTS handshake the RTS line is left alone.
    if (line.rtsControl != TRtsControl::RtsHandshake)
        target.setOutputLine(OutputLine::Rts, line.rtsControl != TRtsControl::RtsDisable);
    held = target.heldSettings();
}

// The whole timeout struct goes to the device, not only the field that changed.
void TComm::Private::setTimeout(std::uint32_t CommTimeouts::*field, std::uint32_t value) {
    if (timeouts.*field == value)
        return;
    timeouts.*field = value;
    if (device)
        device->applyTimeouts(timeouts);
}

namespace {

// A copy of the bytes and a zero byte after them; no request for no bytes or too many.
std::optional<WriteRequest> RequestFor(const void* data, std::size_t size) {
    // The request length is 16 bits, so 65535 bytes are accepted and 65536 are refused.
    if (data == nullptr || size == 0 || size > 0xFFFFu)
        return std::nullopt;
    auto block = std::make_unique<char[]>(size + 1); // zero-filled
    std::memcpy(block.get(), data, size);
    return WriteRequest{std::move(block), static_cast<std::uint16_t>(size)};
}

} // namespace

// The flag is cleared before the post, so it is already false by the time the writer can see the
// new requests. If the post fails and nothing is pending, it is set back to true. queuedRequests
// counts requests, not calls: a batch of three adds 3.
WriteQueueStatus TComm::Private::queueWrites(std::vector<WriteRequest> requests) {
    if (!writeThread)
        return WriteQueueStatus::PortClosed;
    if (deviceGone.load())
        return WriteQueueStatus::PortFailed; // a request queued now could only fail
    const std::size_t count = requests.size();
    sendDataEmpty.store(false);
    const WriteQueueStatus status = writeThread->post(std::move(requests));
    if (status == WriteQueueStatus::Queued)
        queuedRequests += count;
    else if (writeThread->pendingCount() == 0)
        sendDataEmpty.store(true); // nothing is outstanding
    return status;
}

TComm::TComm(QObject* owner) : TComm(owner, PlatformDeviceFactory()) {}

TComm::TComm(QObject* owner, std::shared_ptr<SerialDeviceFactory> factory)
    : QObject(owner),
      d(std::make_unique<Private>(this, factory ? std::move(factory) : PlatformDeviceFactory())) {}

TComm::~TComm() {
    // The owner closes the port first; should it not have, the threads must not outlive us.
    StopComm();
}

// Every failure throws ECommsError. The device and any threads made so far live only in locals
// until the end, so a throw destroys them and leaves d->device null, and Connected stays false.
void TComm::StartComm() {
    if (d->device)
        throw ECommsError("This serial port already opened");

    std::unique_ptr<SerialDevice> device = d->factory->create();
    switch (device->open(d->commName)) {
    case OpenStatus::Opened:
        break;
    case OpenStatus::CannotOpen:
        throw ECommsError("Error opening serial port");
    case OpenStatus::NotATerminal:
        throw ECommsError("File handle is not a comm handle ");
    case OpenStatus::CannotSetup:
        throw ECommsError("Cannot setup comm buffer");
    }
    // Purging comes first, so bytes left in the driver before this open are not delivered or sent.
    device->purge(PurgeAll);
    d->sendDataEmpty.store(true);
    d->deviceGone.store(false);
    device->applyTimeouts(d->timeouts);
    d->applyLine(*device);
    if (!device->createCloseEvent())
        throw ECommsError("Unable to create event"); // the device closes as it goes
    // Only the first StartComm makes the credit; every later open reuses it.
    if (!d->credit) {
        try {
            d->credit = std::make_shared<ChunkCredit>();
        } catch (const std::system_error&) {
            throw ECommsError("Unable to create event");
        }
    }

    std::unique_ptr<TReadThread> reader;
    try {
        reader = std::make_unique<TReadThread>(*device, d->window->mailbox(), d->credit, d->deviceGone);
    } catch (const std::system_error&) {
        throw ECommsError("Unable to create read thread");
    }
    std::unique_ptr<TWriteThread> writer;
    try {
        writer = std::make_unique<TWriteThread>(*device, d->window->mailbox(), d->sendDataEmpty);
    } catch (const std::system_error&) {
        // The reader is already working on the device. It is stopped here, and as a local declared
        // after the device it is destroyed before the device.
        reader->stop();
        throw ECommsError("Unable to create write thread");
    }
    // The port only counts as open once the device and both threads are in place together.
    d->device = std::move(device);
    d->readThread = std::move(reader);
    d->writeThread = std::move(writer);
}

// Returns at once when closed, so a second call, or the destructor after the owner's own StopComm,
// does nothing. The threads stop first; then the close event cuts a break short, the break is
// waited for, and only then does the device close.
void TComm::StopComm() {
    if (!d->device)
        return;
    if (d->readThread) {
        d->readThread->stop();
        d->readThread.reset();
    }
    if (d->writeThread) {
        d->writeThread->stop();
        d->writeThread.reset();
    }
    d->device->signalClose(); // ends a break under way
    d->breakSender.wait();
    d->device->close();
    d->device.reset();
}

bool TComm::WriteCommData(const char16_t* data, std::uint16_t size) {
    return WriteCommAnsiCharData(reinterpret_cast<const char*>(data), size);
}

bool TComm::WriteCommAnsiCharData(const char* data, std::uint16_t size) {
    std::optional<WriteRequest> request = RequestFor(data, size);
    // A null pointer, a size of zero and a closed port all give false without touching the queue.
    if (!request || !d->writeThread)
        return false;
    std::vector<WriteRequest> requests;
    requests.push_back(std::move(*request));
    return d->queueWrites(std::move(requests)) == WriteQueueStatus::Queued;
}

// Every piece is checked before any is queued. One empty or oversized piece makes the whole batch
// Invalid, and nothing is sent.
WriteQueueStatus TComm::WriteCommRequests(const QList<QByteArray>& pieces) {
    if (!d->writeThread)
        return WriteQueueStatus::PortClosed;
    if (pieces.isEmpty())
        return WriteQueueStatus::Invalid;
    std::vector<WriteRequest> requests;
    requests.reserve(static_cast<std::size_t>(pieces.size()));
    for (const QByteArray& piece : pieces) {
        std::optional<WriteRequest> request =
            RequestFor(piece.constData(), static_cast<std::size_t>(piece.size()));
        if (!request)
            return WriteQueueStatus::Invalid;
        requests.push_back(std::move(*request));
    }
    return d->queueWrites(std::move(requests));
}

std::uint32_t TComm::GetModemState() const {
    return d->device ? d->device->modemStatus() : 0;
}

// Stays true from a successful StartComm until StopComm, even after the reader has marked the
// device gone.
bool TComm::Connected() const {
    return d->device != nullptr;
}

int TComm::ComHandle() const {
    return d->device ? static_cast<int>(d->device->handle()) : 0;
}

bool TComm::SendDataEmpty() const {
    return d->sendDataEmpty.load();
}

int TComm::PendingWriteCount() const {
    return d->writeThread ? d->writeThread->pendingCount() : 0;
}

std::uint64_t TComm::LastQueuedRequest() const {
    return d->queuedRequests;
}

// Request numbers run up to LastQueuedRequest. With 10 queued and 3 pending, requests up to 7 are
// finished; request 8 gives 8+3=11, which is more than 10, so it is not finished.
bool TComm::RequestFinished(std::uint64_t request) const {
    return request + static_cast<std::uint64_t>(PendingWriteCount()) <= d->queuedRequests;
}

// The credit outlives StopComm, so chunks posted before a close still count here after it.
int TComm::UndeliveredBytes() const {
    return d->credit ? d->credit->outstanding() : 0;
}

int TComm::UndeliveredBytesPeak() const {
    return d->credit ? d->credit->peak() : 0;
}

std::optional<std::uint32_t> TComm::ModemLines() const {
    return d->device ? d->device->readModemLines() : std::nullopt;
}

// Returns false while closed, or when the break cannot be started for lack of system resources.
// Otherwise the result is whatever BreakSender's start reports.
bool TComm::SendBreak(std::chrono::milliseconds length) {
    if (!d->device)
        return false;
    try {
        return d->breakSender.start(*d->device, d->window->mailbox(), length);
    } catch (const std::system_error&) {
        return false;
    }
}

bool TComm::BreakUnderWay() const {
    return d->breakSender.busy();
}

LineErrorCounters TComm::ReceiveErrorTotals() const {
    return d->errorTotals;
}

QString TComm::LostReason() const {
    return d->device ? d->device->lostReason() : QString();
}

LineSettings TComm::CurrentLineSettings() const {
    return d->line;
}

// held is kept after close but hidden while there is no device.
std::optional<HeldLineSettings> TComm::HeldSettings() const {
    return d->device ? d->held : std::nullopt;
}

std::vector<LineField> TComm::SettingsNotTaken() const {
    const std::optional<HeldLineSettings> held = HeldSettings();
    return held ? FieldsNotTaken(d->appliedLine, *held) : std::vector<LineField>{};
}

QString TComm::CommName() const {
    return d->commName;
}

// The check compares the raw name with the stored one, which is normalized, so a different
// spelling of the same port still goes through NormalizeCommName.
void TComm::SetCommName(const QString& name) {
    if (name == d->commName)
        return;
    d->commName = NormalizeCommName(name); // takes effect at the next StartComm
}

std::uint32_t TComm::BaudRate() const {
    return d->line.baudRate;
}
// Each setter below, other than SetParity, goes through setLineSetting. While open, any change
// there re-applies every line setting and the DTR and RTS lines.
void TComm::SetBaudRate(std::uint32_t value) {
    d->setLineSetting(&LineSettings::baudRate, value);
}
bool TComm::ParityCheck() const {
    return d->line.parityCheck;
}
void TComm::SetParityCheck(bool value) {
    d->setLineSetting(&LineSettings::parityCheck, value);
}
bool TComm::Outx_CtsFlow() const {
    return d->line.outxCtsFlow;
}
void TComm::SetOutx_CtsFlow(bool value) {
    d->setLineSetting(&LineSettings::outxCtsFlow, value);
}
bool TComm::Outx_DsrFlow() const {
    return d->line.outxDsrFlow;
}
void TComm::SetOutx_DsrFlow(bool value) {
    d->setLineSetting(&LineSettings::outxDsrFlow, value);
}
TDtrControl TComm::DtrControl() const {
    return d->line.dtrControl;
}
void TComm::SetDtrControl(TDtrControl value) {
    d->setLineSetting(&LineSettings::dtrControl, value);
}
bool TComm::DsrSensitivity() const {
    return d->line.dsrSensitivity;
}
void TComm::SetDsrSensitivity(bool value) {
    d->setLineSetting(&LineSettings::dsrSensitivity, value);
}
bool TComm::TxContinueOnXoff() const {
    return d->line.txContinueOnXoff;
}
void TComm::SetTxContinueOnXoff(bool value) {
    d->setLineSetting(&LineSettings::txContinueOnXoff, value);
}
bool TComm::Outx_XonXoffFlow() const {
    return d->line.outxXonXoffFlow;
}
void TComm::SetOutx_XonXoffFlow(bool value) {
    d->setLineSetting(&LineSettings::outxXonXoffFlow, value);
}
bool TComm::Inx_XonXoffFlow() const {
    return d->line.inxXonXoffFlow;
}
void TComm::SetInx_XonXoffFlow(bool value) {
    d->setLineSetting(&LineSettings::inxXonXoffFlow, value);
}
bool TComm::ReplaceWhenParityError() const {
    return d->line.replaceWhenParityError;
}
void TComm::SetReplaceWhenParityError(bool value) {
    d->setLineSetting(&LineSettings::replaceWhenParityError, value);
}
bool TComm::IgnoreNullChar() const {
    return d->line.ignoreNullChar;
}
void TComm::SetIgnoreNullChar(bool value) {
    d->setLineSetting(&LineSettings::ignoreNullChar, value);
}
TRtsControl TComm::RtsControl() const {
    return d->line.rtsControl;
}
void TComm::SetRtsControl(TRtsControl value) {
    d->setLineSetting(&LineSettings::rtsControl, value);
}
std::uint16_t TComm::XonLimit() const {
    return d->line.xonLimit;
}
void TComm::SetXonLimit(std::uint16_t value) {
    d->setLineSetting(&LineSettings::xonLimit, value);
}
std::uint16_t TComm::XoffLimit() const {
    return d->line.xoffLimit;
}
void TComm::SetXoffLimit(std::uint16_t value) {
    d->setLineSetting(&LineSettings::xoffLimit, value);
}
TByteSize TComm::ByteSize() const {
    return d->line.byteSize;
}
void TComm::SetByteSize(TByteSize value) {
    d->setLineSetting(&LineSettings::byteSize, value);
}
TParity TComm::Parity() const {
    return d->line.parity;
}
// Parity has no re-applying setter: a new parity reaches the line with the next change of
// another line setting or the next StartComm.
void TComm::SetParity(TParity value) {
    d->line.parity = value;
}
TStopBits TComm::StopBits() const {
    return d->line.stopBits;
}
void TComm::SetStopBits(TStopBits value) {
    d->setLineSetting(&LineSettings::stopBits, value);
}
char TComm::XonChar() const {
    return d->line.xonChar;
}
void TComm::SetXonChar(char value) {
    d->setLineSetting(&LineSettings::xonChar, value);
}
char TComm::XoffChar() const {
    return d->line.xoffChar;
}
void TComm::SetXoffChar(char value) {
    d->setLineSetting(&LineSettings::xoffChar, value);
}
char TComm::ReplacedChar() const {
    return d->line.replacedChar;
}
void TComm::SetReplacedChar(char value) {
    d->setLineSetting(&LineSettings::replacedChar, value);
}

// Timeout properties follow the same pattern through setTimeout. A change while open goes to the
// device at once; a change while closed waits for StartComm.
std::uint32_t TComm::ReadIntervalTimeout() const {
    return d->timeouts.readInterval;
}
void TComm::SetReadIntervalTimeout(std::uint32_t value) {
    d->setTimeout(&CommTimeouts::readInterval, value);
}
std::uint32_t TComm::ReadTotalTimeoutMultiplier() const {
    return d->timeouts.readTotalMultiplier;
}
void TComm::SetReadTotalTimeoutMultiplier(std::uint32_t value) {
    d->setTimeout(&CommTimeouts::readTotalMultiplier, value);
}
std::uint32_t TComm::ReadTotalTimeoutConstant() const {
    return d->timeouts.readTotalConstant;
}
void TComm::SetReadTotalTimeoutConstant(std::uint32_t value) {
    d->setTimeout(&CommTimeouts::readTotalConstant, value);
}
std::uint32_t TComm::WriteTotalTimeoutMultiplier() const {
    return d->timeouts.writeTotalMultiplier;
}
void TComm::SetWriteTotalTimeoutMultiplier(std::uint32_t value) {
    d->setTimeout(&CommTimeouts::writeTotalMultiplier, value);
}
std::uint32_t TComm::WriteTotalTimeoutConstant() const {
    return d->timeouts.writeTotalConstant;
}
void TComm::SetWriteTotalTimeoutConstant(std::uint32_t value) {
    d->setTimeout(&CommTimeouts::writeTotalConstant, value);
}

} // namespace comm
