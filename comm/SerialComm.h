#pragma once
// TComm owns one serial port: its line settings and timeouts, and while the port is open a
// reader and a writer thread. The threads never call user code; they post events to a
// hidden QObject living on the thread that created the component, so every On... callback
// runs on that thread, in posting order.
//
// Threading: every member function is called from the creating thread only.
#include "comm/CommTypes.h"
#include "comm/LineEvents.h"
#include "comm/LineReadBack.h"
#include "comm/PortNames.h"
#include "comm/WriteQueue.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace comm {

class SerialDevice;        // the operating-system side (SerialDevice.h)
class SerialDeviceFactory; // makes one per StartComm; tests hand in a double

class TComm;
using TReceiveDataEvent = std::function<void(TComm* sender, const char* buffer, std::uint16_t length)>;
using TReceiveErrorEvent = std::function<void(TComm* sender, std::uint32_t eventMask)>;
using TModemStateChangeEvent = std::function<void(TComm* sender, std::uint32_t modemEvent)>;
using TNotifyEvent = std::function<void(TComm* sender)>;
using TWriteStallEvent = std::function<void(TComm* sender, bool stalled)>;
using TModemLinesEvent = std::function<void(TComm* sender, std::uint32_t modemLines)>;
using TBreakSentEvent = std::function<void(TComm* sender, bool sent)>;

class TComm : public QObject {
    Q_OBJECT
public:
    explicit TComm(QObject* owner = nullptr);
    // For tests: the component opens its devices through this factory (null: the platform's).
    TComm(QObject* owner, std::shared_ptr<SerialDeviceFactory> factory);
    ~TComm() override; // the owner closes the port first; an open port is stopped here all the same

    void StartComm(); // throws ECommsError
    void StopComm();

    // Queue one write request (a copy of size bytes); false when closed or size is 0.
    bool WriteCommData(const char16_t* data, std::uint16_t size);
    bool WriteCommAnsiCharData(const char* data, std::uint16_t size);
    // Queues each piece as a write request of its own, in order, all of them or none; says
    // why none was queued (the writer's bounds are in WriteQueue.h).
    WriteQueueStatus WriteCommRequests(const QList<QByteArray>& pieces);

    std::uint32_t GetModemState() const;

    bool Connected() const;
    int ComHandle() const; // the descriptor, 0 while closed
    int Handle() const { return ComHandle(); }
    bool SendDataEmpty() const; // hint: true after each written request
    // Requests queued or being written; 0 when the writer's queue is drained.
    int PendingWriteCount() const;
    // Every request queued since the component was made gets the next number (the first is 1);
    // requests finish (written, or dropped by a stop) in the order they were queued, so a
    // sender can tell whether its own request is still outstanding.
    std::uint64_t LastQueuedRequest() const;
    bool RequestFinished(std::uint64_t request) const;
    // Received chunks posted to the creating thread and not yet delivered, in bytes, each
    // chunk charged kChunkOverheadBytes more for its message (comm/ChunkCredit.h). While
    // kMaxUndeliveredBytes are, the reader leaves further bytes in the driver.
    int UndeliveredBytes() const;
    int UndeliveredBytesPeak() const; // the most there were at once since the first StartComm

    // Modem lines, line errors, the break, and the line settings read back.
    //
    // The MS_ bits of the open port's four modem lines; nullopt while closed or when the
    // device cannot report them (a pseudo-terminal has none), which is not all lines off.
    std::optional<std::uint32_t> ModemLines() const;
    // Sends a break of `length` without waiting for it; OnBreakSent tells when it is over.
    // False while closed or while a break is under way.
    bool SendBreak(std::chrono::milliseconds length);
    bool BreakUnderWay() const;
    // Errors of each kind reported through OnReceiveError since the component was made,
    // counted before the handler runs.
    LineErrorCounters ReceiveErrorTotals() const;
    // Why the open port hung up or could not reach its server, while it is still open (read it
    // in OnRequestHangup); empty when the device has nothing to add.
    QString LostReason() const;
    // The line settings the properties describe.
    LineSettings CurrentLineSettings() const;
    // What the driver held when the line settings were last applied while open, read back
    // from it; nullopt while closed or when the device cannot tell.
    std::optional<HeldLineSettings> HeldSettings() const;
    // The settings the driver did not take then; empty when it took them all or cannot tell.
    std::vector<LineField> SettingsNotTaken() const;

    // Properties (setters re-apply at once while open; Parity has no setter effect on an
    // open port until another line setting changes or the port reopens).
    QString CommName() const;
    void SetCommName(const QString& name);
    std::uint32_t BaudRate() const;
    void SetBaudRate(std::uint32_t value);
    bool ParityCheck() const;
    void SetParityCheck(bool value);
    bool Outx_CtsFlow() const;
    void SetOutx_CtsFlow(bool value);
    bool Outx_DsrFlow() const;
    void SetOutx_DsrFlow(bool value);
    TDtrControl DtrControl() const;
    void SetDtrControl(TDtrControl value);
    bool DsrSensitivity() const;
    void SetDsrSensitivity(bool value);
    bool TxContinueOnXoff() const;
    void SetTxContinueOnXoff(bool value);
    bool Outx_XonXoffFlow() const;
    void SetOutx_XonXoffFlow(bool value);
    bool Inx_XonXoffFlow() const;
    void SetInx_XonXoffFlow(bool value);
    bool ReplaceWhenParityError() const;
    void SetReplaceWhenParityError(bool value);
    bool IgnoreNullChar() const;
    void SetIgnoreNullChar(bool value);
    TRtsControl RtsControl() const;
    void SetRtsControl(TRtsControl value);
    std::uint16_t XonLimit() const;
    void SetXonLimit(std::uint16_t value);
    std::uint16_t XoffLimit() const;
    void SetXoffLimit(std::uint16_t value);
    TByteSize ByteSize() const;
    void SetByteSize(TByteSize value);
    TParity Parity() const;
    void SetParity(TParity value); // stores only
    TStopBits StopBits() const;
    void SetStopBits(TStopBits value);
    char XonChar() const;
    void SetXonChar(char value);
    char XoffChar() const;
    void SetXoffChar(char value);
    char ReplacedChar() const;
    void SetReplacedChar(char value);
    std::uint32_t ReadIntervalTimeout() const;
    void SetReadIntervalTimeout(std::uint32_t value);
    std::uint32_t ReadTotalTimeoutMultiplier() const;
    void SetReadTotalTimeoutMultiplier(std::uint32_t value);
    std::uint32_t ReadTotalTimeoutConstant() const;
    void SetReadTotalTimeoutConstant(std::uint32_t value);
    std::uint32_t WriteTotalTimeoutMultiplier() const;
    void SetWriteTotalTimeoutMultiplier(std::uint32_t value);
    std::uint32_t WriteTotalTimeoutConstant() const;
    void SetWriteTotalTimeoutConstant(std::uint32_t value);

    // Events, raised on the creating thread.
    TReceiveDataEvent OnReceiveData;
    TReceiveErrorEvent OnReceiveError;
    TModemStateChangeEvent OnModemStateChange;
    TNotifyEvent OnRequestHangup;
    TNotifyEvent OnSendDataEmpty;
    // true: a write has waited kWriteStallTimeout (WriteStall.h) with the driver taking no
    // byte; false: that write moves again. Not raised for a write ended by StopComm.
    TWriteStallEvent OnWriteStalled;
    // All four modem lines (MS_ bits) whenever any of them changed while open.
    TModemLinesEvent OnModemLinesChange;
    // A break asked for by SendBreak is over; sent is false when the device could not send it.
    TBreakSentEvent OnBreakSent;
    // A network port reached its server (StartComm returns before it has; writes queued
    // meanwhile go out once it has). Not raised for a local port: it is there once open.
    TNotifyEvent OnConnected;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace comm
