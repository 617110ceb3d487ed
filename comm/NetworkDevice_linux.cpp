// A network port on Linux: a TCP stream to a serial device server, raw or speaking the Telnet
// COM-PORT-OPTION (Rfc2217Codec). open() only checks the name, so StartComm returns at once;
// the reader connects (NetworkConnect) at its first readChunk, where the close event ends the
// wait, and the writer waits for that connection before its first byte. From then on it reads
// and writes like the serial device, with the same chunk rule.
//
// Who sends on the socket: the writer its data, the reader its answers to the server's
// negotiation, the component's thread the line settings and output lines, the break thread
// the break. Commands go through one queue under m_sendMutex, never between the two bytes of
// an escaped 0xFF, and before any data sent after them.
#include "comm/ChunkReader.h"
#include "comm/CloseEvent.h"
#include "comm/DeviceMakers.h"
#include "comm/DeviceTimeouts.h"
#include "comm/DeviceWaits.h"
#include "comm/NetworkAddress.h"
#include "comm/NetworkConnect.h"
#include "comm/PollWait.h"
#include "comm/Rfc2217Codec.h"
#include "comm/SystemErrors.h"
#include "comm/WakeEvent.h"

#include <QCoreApplication>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>
#include <sys/socket.h>
#include <system_error>
#include <vector>

namespace comm {

namespace {

// How long a break waits for the server to confirm it before it counts as not sent.
constexpr std::chrono::seconds kServerAnswerTimeout{2};

// Maps the modem-status bits kept in m_modemLines to the ModemLines fields, in the order CTS, DSR,
// RING, RLSD, so that ModemEventsBetween can compare two snapshots.
ModemLines LinesFromBits(std::uint32_t bits) {
    return ModemLines{(bits & MS_CTS_ON) != 0, (bits & MS_DSR_ON) != 0, (bits & MS_RING_ON) != 0,
                      (bits & MS_RLSD_ON) != 0};
}

// The reader, writer, component and break threads all use one object at the same time; m_link, the
// atomics and the two mutexes are the state they share.
class NetworkDevice final : public SerialDevice {
public:
    // connectTimeout is only used by connect() at the reader's first readChunk. m_reader may be
    // built from *m_clock because m_clock is declared, and so initialised, before it.
    NetworkDevice(std::shared_ptr<const MonotonicClock> clock, bool comPortOption,
                  std::chrono::milliseconds connectTimeout)
        : m_clock(std::move(clock)), m_comPortOption(comPortOption), m_connectTimeout(connectTimeout),
          m_reader(*m_clock) {}
    ~NetworkDevice() override { close(); }

    OpenStatus open(const QString& normalizedName) override;
    void applySettings(const LineSettings& settings) override;
    void applyTimeouts(const CommTimeouts& timeouts) override;
    void purge(unsigned /*purgeFlags*/) override {} // what is in flight cannot be called back
    bool createCloseEvent() override { return m_closeEvent.create(); }
    void signalClose() override { m_closeEvent.signal(); }
    void close() override;
    // Reads 0, meaning no line on, until the server has sent its first modem-state report.
    std::uint32_t modemStatus() override { return readModemLines().value_or(0); }
    PortHandle handle() const override {
        // A port exposes its socket only once connected; while connecting, or after a failed
        // connect, the handle is None.
        return connected() ? static_cast<PortHandle>(m_socket.get()) : PortHandle::None;
    }
    bool setOutputLine(OutputLine line, bool on) override;
    std::optional<std::uint32_t> readModemLines() override;
    bool sendBreak(std::chrono::milliseconds length) override;
    QString lostReason() const override;
    ReadResult readChunk(std::size_t chunkSize) override;
    WakeStatus waitForWake(const WakeEvent& wakeEvent) override {
        return WaitForWake(wakeEvent, m_closeEvent, *m_clock);
    }
    WriteStatus write(const char* data, std::size_t size, const WriteWatch& watch) override;

private:
    // Connecting lasts from open until the reader's connect attempt ends, then becomes Connected
    // or Failed; only open and close put it back to Connecting.
    enum class Link { Connecting, Connected, Failed };

    bool connected() const { return m_link.load(std::memory_order_acquire) == Link::Connected; }
    void setLostReason(const QString& reason);

    ReadResult connect();
    QByteArray openingCommands();
    std::optional<ReadResult> readRound();
    std::size_t receive(std::span<char> into, ReadResult& events, bool& ended);
    void takeReports(const telnet::TelnetDecoder::Output& decoded, ReadResult& events);
    ReadResult hangUp(const QString& reason);

    // Sending; the caller holds m_sendMutex.
    void queueCommand(const QByteArray& command);
    bool flushCommandsLocked();
    WriteStatus waitUntilConnected();
    // Sent: at least one byte went. Blocked: nothing went, because commands are still queued or
    // the socket is full or interrupted. Failed: `error` holds the errno.
    enum class Round { Sent, Blocked, Failed };
    Round sendRound(const char* data, std::size_t size, std::size_t& sent, int& error);

    const std::shared_ptr<const MonotonicClock> m_clock;
    const bool m_comPortOption;
    const std::chrono::milliseconds m_connectTimeout;
    NetworkAddress m_address;
    CloseEvent m_closeEvent;
    std::optional<WakeEvent> m_connectEnded; // signalled once the connect attempt is over
    std::atomic<Link> m_link{Link::Connecting};
    core::UniqueFd m_socket; // set by the reader before m_link says Connected

    mutable std::mutex m_reasonMutex;
    QString m_lostReason;

    // Everything sent goes under this lock.
    std::mutex m_sendMutex;
    QByteArray m_commands;     // commands not yet out
    bool m_midPair = false;    // the data sent last ended inside an escaped 0xFF
    LineSettings m_settings;   // sent at connect and at every change
    std::optional<bool> m_dtr; // as last asked for
    std::optional<bool> m_rts;

    // Told by the reader, read by the others.
    std::atomic<bool> m_haveModemLines{false};
    std::atomic<std::uint32_t> m_modemLines{0};
    // Counts every control answer the server sends; sendBreak compares it before and after its
    // command to learn that the server answered.
    std::atomic<std::uint32_t> m_controlAnswers{0};
    std::optional<WakeEvent> m_answered; // signalled at each SET-CONTROL answer

    DeviceTimeouts m_timeouts;

    // The reader's own state.
    ChunkReader m_reader;
    telnet::TelnetDecoder m_decoder;
    telnet::NegotiationState m_negotiation;
    std::vector<char> m_raw; // what one read took off the socket, before decoding
    // Events gathered by a read that also returned data; readRound hands them out on its next
    // call, before reading again.
    std::optional<ReadResult> m_heldEvents;
};

// Nothing touches the network here; the connect waits for the reader's first readChunk. An
// unparsable name gives CannotOpen, and a system_error from creating the wake events gives
// CannotSetup.
OpenStatus NetworkDevice::open(const QString& normalizedName) {
    close();
    const std::optional<NetworkAddress> address = ParseNetworkAddress(normalizedName);
    if (!address)
        return OpenStatus::CannotOpen;
    try {
        m_connectEnded.emplace();
        m_answered.emplace();
    } catch (const std::system_error&) {
        return OpenStatus::CannotSetup;
    }
    m_address = *address;
    // Back to Connecting so that readChunk calls connect() again on this open.
    m_link.store(Link::Connecting);
    m_reader.setHungUp(false);
    m_haveModemLines.store(false);
    return OpenStatus::Opened;
}

void NetworkDevice::close() {
    // The send state is cleared under m_sendMutex, so nothing queued for the old connection goes
    // out on the next one; DTR and RTS are forgotten, so a reconnect replays none.
    m_socket.reset();
    m_closeEvent.reset();
    m_connectEnded.reset();
    m_answered.reset();
    m_link.store(Link::Connecting);
    const std::lock_guard lock(m_sendMutex);
    m_commands.clear();
    m_midPair = false;
    m_dtr.reset();
    m_rts.reset();
}

void NetworkDevice::setLostReason(const QString& reason) {
    const std::lock_guard lock(m_reasonMutex);
    m_lostReason = reason;
}

QString NetworkDevice::lostReason() const {
    const std::lock_guard lock(m_reasonMutex);
    return m_lostReason;
}

void NetworkDevice::applySettings(const LineSettings& settings) {
    // Dropping NULs is the reader's job, so it applies to raw streams as well.
    m_reader.setDropNulls(settings.ignoreNullChar);
    const std::lock_guard lock(m_sendMutex);
    m_settings = settings;
    // Nothing is queued before the connect, because openingCommands builds the line settings from
    // m_settings then; queueing them now as well would send them twice.
    if (m_comPortOption && connected())
        queueCommand(telnet::LineSettingsCommands(settings));
}

void NetworkDevice::applyTimeouts(const CommTimeouts& timeouts) {
    m_timeouts.store(timeouts);
}

bool NetworkDevice::setOutputLine(OutputLine line, bool on) {
    if (!m_comPortOption)
        return false; // a raw stream carries data only
    const std::lock_guard lock(m_sendMutex);
    (line == OutputLine::Dtr ? m_dtr : m_rts) = on;
    if (connected())
        queueCommand(telnet::OutputLineCommand(line, on));
    return true;
}

std::optional<std::uint32_t> NetworkDevice::readModemLines() {
    // The acquire load pairs with the release store in takeReports, so once the flag reads true,
    // m_modemLines already holds a reported value.
    if (!m_haveModemLines.load(std::memory_order_acquire))
        return std::nullopt;
    return m_modemLines.load();
}

bool NetworkDevice::sendBreak(std::chrono::milliseconds length) {
    // A raw stream, a port not yet connected, or one whose events are gone sends no break and
    // returns false.
    if (!m_comPortOption || !connected() || !m_answered)
        return false;
    // The counter is read before the command is queued, so an answer that arrives at any time
    // after queueing changes it.
    const std::uint32_t answersBefore = m_controlAnswers.load();
    m_answered->clear();
    {
        const std::lock_guard lock(m_sendMutex);
        queueCommand(telnet::BreakCommand(true));
    }
    // Sent only once the server says so; the port's close ends every wait.
    bool confirmed = false;
    // The server has two seconds to answer; if any control answer arrives within that time, the
    // break counts as confirmed.
    const MonotonicClock::time_point answerBy = m_clock->now() + kServerAnswerTimeout;
    while (!confirmed && !m_closeEvent.signalled() && m_clock->now() < answerBy) {
        const WaitOutcome outcome =
            WaitForPort(m_answered->handle(), WaitFor::Input, m_closeEvent.handle(), answerBy, *m_clock);
        m_answered->clear();
        confirmed = m_controlAnswers.load() != answersBefore;
        // Closed, Gone and HungUp end the wait at once; TimedOut ends it through the loop's
        // condition on time.
        if (outcome == WaitOutcome::Closed || outcome == WaitOutcome::Gone || outcome == WaitOutcome::HungUp)
            break;
    }
    // The break is held for `length` only once confirmed. fd -1 is ignored by ppoll, so only the
    // close event or the time can end this wait.
    const MonotonicClock::time_point until = m_clock->now() + length;
    while (confirmed && !m_closeEvent.signalled() && m_clock->now() < until) {
        if (WaitForPort(-1, WaitFor::Input, m_closeEvent.handle(), until, *m_clock) == WaitOutcome::Closed)
            break;
    }
    // BREAK off is queued in every case, confirmed or not, so a server that did start the break is
    // told to end it.
    const std::lock_guard lock(m_sendMutex);
    queueCommand(telnet::BreakCommand(false));
    return confirmed;
}

// ---- sending ----

void NetworkDevice::queueCommand(const QByteArray& command) {
    // Appended after whatever already waits, so commands leave in the order they were asked for.
    // If they cannot go now, the writer or the next command sends them.
    m_commands.append(command);
    flushCommandsLocked();
}

// true when no command waits any more.
bool NetworkDevice::flushCommandsLocked() {
    if (m_commands.isEmpty())
        return true;
    // Sending a command while the writer has sent only the first byte of an escaped 0xFF would
    // split the pair; sendRound flushes once the second byte is out.
    if (m_midPair || !connected())
        return false; // the writer sends them after the rest of its pair
    for (;;) {
        // Non-blocking, so a component or reader thread never waits on a full socket; MSG_NOSIGNAL
        // turns a closed peer into EPIPE rather than SIGPIPE.
        const ssize_t count =
            ::send(m_socket.get(), m_commands.constData(), static_cast<std::size_t>(m_commands.size()),
                   MSG_NOSIGNAL | MSG_DONTWAIT);
        if (count > 0) {
            // For a partial send, the bytes taken are removed and the rest is retried; for
            // example, with 10 bytes queued and 4 taken, 6 remain.
            m_commands.remove(0, count);
            if (m_commands.isEmpty())
                return true;
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        return false; // full, or failing: the reader and the writer tell a failure
    }
}

WriteStatus NetworkDevice::waitUntilConnected() {
    // Loops until connect() moves m_link off Connecting; connect stores the new value before it
    // signals m_connectEnded, so a woken writer sees it.
    while (m_link.load(std::memory_order_acquire) == Link::Connecting) {
        // m_connectEnded is empty after close, or when open did not get as far as creating it.
        if (m_closeEvent.signalled() || !m_connectEnded)
            return WriteStatus::Stopped;
        // The wait has no time limit: only the end of the connect attempt, the close event or a
        // failure wakes it.
        switch (WaitForPort(m_connectEnded->handle(), WaitFor::Input, m_closeEvent.handle(), std::nullopt,
                            *m_clock)) {
        case WaitOutcome::Closed:
            return WriteStatus::Stopped;
        case WaitOutcome::Gone:
        case WaitOutcome::HungUp:
            return WriteStatus::Gone;
        case WaitOutcome::Ready:
        case WaitOutcome::Retry:
        case WaitOutcome::TimedOut:
            break;
        }
    }
    // A failed connect is the reader's to tell.
    return connected() ? WriteStatus::Written : WriteStatus::Gone;
}

NetworkDevice::Round NetworkDevice::sendRound(const char* data, std::size_t size, std::size_t& sent,
                                              int& error) {
    // Held for the whole send, so no command from another thread lands between this data and the
    // commands sent around it.
    const std::lock_guard lock(m_sendMutex);
    // Queued commands wait while a pair is open; flushing them then would split the pair, so the
    // data goes first.
    if (!m_midPair && !flushCommandsLocked())
        return Round::Blocked; // commands first: a new baud rate before the data sent after it
    const ssize_t count = ::send(m_socket.get(), data + sent, size - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (count > 0) {
        sent += static_cast<std::size_t>(count);
        if (m_comPortOption)
            m_midPair = telnet::EndsInsideEscapedByte(std::span<const char>(data, sent));
        if (!m_midPair)
            flushCommandsLocked();
        return Round::Sent;
    }
    // A send that returns 0 is treated as a broken connection, EPIPE.
    error = count < 0 ? errno : EPIPE;
    // EINTR is treated as blocked too, so the writer waits for POLLOUT and tries again.
    if (error == EINTR || error == EAGAIN || error == EWOULDBLOCK)
        return Round::Blocked;
    return Round::Failed;
}

WriteStatus NetworkDevice::write(const char* data, std::size_t size, const WriteWatch& watch) {
    if (const WriteStatus status = waitUntilConnected(); status != WriteStatus::Written)
        return status;
    QByteArray escaped;
    if (m_comPortOption) {
        // The write runs on the escaped bytes, so `sent` and the write deadline both count escaped
        // bytes; 100 bytes holding three 0xFF become 103.
        escaped = telnet::EscapeData(std::span<const char>(data, size));
        data = escaped.constData();
        size = static_cast<std::size_t>(escaped.size());
    }
    const std::optional<MonotonicClock::time_point> deadline = m_timeouts.writeDeadline(size, *m_clock);
    WriteStallWatch stall(watch, m_clock->now());
    std::size_t sent = 0;
    while (sent < size) {
        if (m_closeEvent.signalled())
            return WriteStatus::Stopped;
        int error = 0;
        switch (sendRound(data, size, sent, error)) {
        case Round::Sent:
            stall.bytesTaken(m_clock->now());
            continue;
        case Round::Failed:
            setLostReason(QCoreApplication::translate("comm::NetworkDevice", "发送失败：%1。")
                              .arg(QString::fromLocal8Bit(std::strerror(error))));
            return WriteStatus::Failed;
        case Round::Blocked:
            break;
        }
        stall.nothingTaken(m_clock->now());
        // Wakes at the earlier of the write deadline and the stall watch's next look, or when the
        // socket can take more.
        const WaitOutcome outcome = WaitForPort(m_socket.get(), WaitFor::Output, m_closeEvent.handle(),
                                                Earliest(deadline, stall.nextLook()), *m_clock);
        // AfterOutputWait gives a status when this wait ends the write, or nullopt to keep
        // sending.
        if (const std::optional<WriteStatus> end = AfterOutputWait(outcome, deadline, *m_clock))
            return *end;
    }
    return WriteStatus::Written;
}

// ---- reading ----

QByteArray NetworkDevice::openingCommands() {
    // A raw stream sends nothing at connect.
    if (!m_comPortOption)
        return {};
    // connect() has just reset m_negotiation, so the opening is noted there before any answer from
    // the server can reach takeReports.
    telnet::NoteOpeningNegotiation(m_negotiation);
    QByteArray commands = telnet::OpeningNegotiation();
    // m_settings, m_dtr and m_rts are written by the component thread under this lock.
    const std::lock_guard lock(m_sendMutex);
    commands.append(telnet::LineSettingsCommands(m_settings));
    if (m_dtr)
        commands.append(telnet::OutputLineCommand(OutputLine::Dtr, *m_dtr));
    if (m_rts)
        commands.append(telnet::OutputLineCommand(OutputLine::Rts, *m_rts));
    commands.append(telnet::ModemStateMaskCommand());
    return commands;
}

ReadResult NetworkDevice::connect() {
    // Blocks the reader thread until the connect ends, fails, times out after m_connectTimeout, or
    // the close event stops it.
    ConnectOutcome outcome = ConnectTo(m_address, m_closeEvent.handle(), *m_clock, m_connectTimeout);
    switch (outcome.status) {
    case ConnectOutcome::Status::Stopped:
        // Failed is stored before the signal, so a woken writer returns Stopped or Gone rather
        // than waiting again.
        m_link.store(Link::Failed, std::memory_order_release);
        m_connectEnded->signal();
        return OnlyStatus(ReadStatus::Stopped);
    case ConnectOutcome::Status::Failed:
        setLostReason(outcome.failure);
        m_link.store(Link::Failed, std::memory_order_release);
        m_connectEnded->signal();
        // Marking the reader hung up makes each later readChunk go to m_reader instead of trying
        // to connect again.
        m_reader.setHungUp(true);
        return OnlyStatus(ReadStatus::HungUp);
    case ConnectOutcome::Status::Connected:
        break;
    }
    // Fresh decoder and negotiation state, so nothing from a previous connection carries over.
    m_negotiation = {};
    m_decoder = {};
    // The socket is set before the release store of Connected, so any thread whose acquire load
    // sees Connected also sees the socket.
    m_socket = std::move(outcome.socket);
    const QByteArray opening = openingCommands();
    {
        const std::lock_guard lock(m_sendMutex);
        // Stored under m_sendMutex: a command queued by another thread either is already in
        // m_commands, and goes after the opening, or sees Connected and queues behind it.
        m_link.store(Link::Connected, std::memory_order_release);
        // The opening goes before whatever the component asked for while connecting.
        m_commands.prepend(opening);
        flushCommandsLocked();
    }
    // Signalled only after the opening is queued, so the writer's first bytes follow it.
    m_connectEnded->signal();
    return OnlyStatus(ReadStatus::Connected);
}

ReadResult NetworkDevice::hangUp(const QString& reason) {
    // Only the first hang-up records its reason, so a later cause does not overwrite the first
    // one.
    if (!m_reader.hungUp())
        setLostReason(reason);
    return m_reader.hangUp();
}

ReadResult NetworkDevice::readChunk(std::size_t chunkSize) {
    // Only the first read connects: after Stopped m_link is Failed, and after Failed the reader is
    // hung up, so neither case tries again.
    if (!m_reader.hungUp() && m_link.load(std::memory_order_acquire) == Link::Connecting)
        return connect();
    return m_reader.read(m_timeouts.load(), chunkSize, [this] { return readRound(); });
}

void NetworkDevice::takeReports(const telnet::TelnetDecoder::Output& decoded, ReadResult& events) {
    for (const auto& [verb, option] : decoded.options) {
        // Answers are queued from the reader thread; with the mutex taken, they keep their order
        // among the other commands.
        const QByteArray answer = telnet::AnswerNegotiation(m_negotiation, verb, option);
        if (!answer.isEmpty()) {
            const std::lock_guard lock(m_sendMutex);
            queueCommand(answer);
        }
    }
    for (const telnet::ServerReport& report : decoded.reports) {
        // A report whose value is not exactly one byte is passed over.
        if (report.command == telnet::ComPortCommand::NotifyModemState && report.value.size() == 1) {
            const std::uint32_t bits = telnet::ModemStateBits(static_cast<std::uint8_t>(report.value[0]));
            const bool first = !m_haveModemLines.load();
            const std::uint32_t before = m_modemLines.exchange(bits);
            m_haveModemLines.store(true, std::memory_order_release);
            // The first report always yields an event with the lines, even when they match the
            // stored value. Example: from CTS alone to CTS and DSR, the events between those two
            // states are reported.
            if (first || before != bits) {
                events.modemEvents |= ModemEventsBetween(LinesFromBits(before), LinesFromBits(bits));
                events.modemLines = bits;
            }
        } else if (report.command == telnet::ComPortCommand::NotifyLineState && report.value.size() == 1) {
            events.errors |= telnet::LineStateErrors(static_cast<std::uint8_t>(report.value[0]));
        } else if (telnet::ControlAnswer(report)) {
            // The count goes up before the signal, so sendBreak, once woken, sees the new count.
            m_controlAnswers.fetch_add(1);
            if (m_answered)
                m_answered->signal();
        }
    }
}

// Reads what the socket holds into `into` (decoded), gathering the server's reports into
// `events`; `ended` when the peer closed or the connection failed.
std::size_t NetworkDevice::receive(std::span<char> into, ReadResult& events, bool& ended) {
    char* target = into.data();
    // With COM-PORT-OPTION, the bytes land in m_raw and are decoded into `into`; a raw stream
    // reads straight into `into`.
    if (m_comPortOption) {
        m_raw.resize(into.size());
        target = m_raw.data();
    }
    const ssize_t count = ::recv(m_socket.get(), target, into.size(), MSG_DONTWAIT);
    // recv returns 0 when the peer has closed the connection in order.
    if (count == 0) {
        ended = true;
        setLostReason(QCoreApplication::translate("comm::NetworkDevice", "%1 关闭了连接。")
                          .arg(HostAndPort(m_address)));
        return 0;
    }
    if (count < 0) {
        const int error = errno;
        // Nothing to read, or an interrupted call, means no bytes, not the end of the connection.
        if (error == EINTR || error == EAGAIN || error == EWOULDBLOCK)
            return 0;
        ended = true;
        setLostReason(QCoreApplication::translate("comm::NetworkDevice", "与 %1 的连接中断：%2。")
                          .arg(HostAndPort(m_address), QString::fromLocal8Bit(std::strerror(error))));
        return 0;
    }
    if (!m_comPortOption)
        return static_cast<std::size_t>(count);
    const telnet::TelnetDecoder::Output decoded =
        m_decoder.decode(std::span<const char>(m_raw.data(), static_cast<std::size_t>(count)), into);
    takeReports(decoded, events);
    // Can be 0 when the read held only Telnet commands; readRound then treats it as a read with no
    // data.
    return decoded.dataBytes;
}

// One step of the chunk assembler, called repeatedly by m_reader.read: nullopt means go on, and a
// ReadResult is what the read returns.
std::optional<ReadResult> NetworkDevice::readRound() {
    if (m_closeEvent.signalled())
        return OnlyStatus(ReadStatus::Stopped);
    // Held events are returned alone, before anything else is read.
    if (m_heldEvents) {
        const ReadResult events = *m_heldEvents;
        m_heldEvents.reset();
        return events;
    }
    ChunkAssembler::Step step = m_reader.nextStep();
    if (step.action == ChunkAssembler::Action::Read) {
        ReadResult events = OnlyStatus(ReadStatus::LineEvents);
        bool ended = false;
        const std::span<char> buffer = m_reader.readBuffer();
        const std::size_t count = receive(buffer, events, ended);
        if (events.errors != 0 || events.modemEvents != 0 || events.modemLines)
            m_heldEvents = events; // told next round; the chunk being collected goes on
        if (count > 0) {
            m_reader.bytesRead(count);
            return std::nullopt;
        }
        // receive has already recorded why the connection ended, so that reason is passed on.
        if (ended)
            return hangUp(lostReason());
        // Events are held and no data came, so the next call returns them at once.
        if (m_heldEvents)
            return std::nullopt;
        // Tells the assembler the socket had nothing, and gets back whether to deliver now or
        // wait.
        step = m_reader.driverEmpty();
    }
    if (step.action == ChunkAssembler::Action::Deliver)
        return m_reader.deliver();
    const WaitOutcome outcome =
        WaitForPort(m_socket.get(), WaitFor::Input, m_closeEvent.handle(), step.until, *m_clock);
    // Only a hang-up is handled here; every other outcome goes to the assembler.
    if (outcome == WaitOutcome::HungUp)
        return hangUp(QCoreApplication::translate("comm::NetworkDevice", "与 %1 的连接中断。")
                          .arg(HostAndPort(m_address)));
    return m_reader.afterWait(outcome);
}

} // namespace

std::unique_ptr<SerialDevice> MakeTcpDevice(std::shared_ptr<const MonotonicClock> clock,
                                            std::chrono::milliseconds connectTimeout) {
    // A raw stream (no COM-PORT-OPTION); a null clock falls back to SteadyClock.
    return std::make_unique<NetworkDevice>(clock ? std::move(clock) : SteadyClock(), false, connectTimeout);
}

std::unique_ptr<SerialDevice> MakeRfc2217Device(std::shared_ptr<const MonotonicClock> clock,
                                                std::chrono::milliseconds connectTimeout) {
    // Like MakeTcpDevice, but speaking the Telnet COM-PORT-OPTION.
    return std::make_unique<NetworkDevice>(clock ? std::move(clock) : SteadyClock(), true, connectTimeout);
}

} // namespace comm
