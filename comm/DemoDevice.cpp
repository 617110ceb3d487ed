// The demo devices behind the SerialDevice seam. The wire both ways is simulated by time:
// a write is taken at the pace of the baud rate (up to a driver's worth of buffer ahead of
// the line), each byte reaches the simulated device one character time after it left, and
// what the device sends back arrives at the same pace (DemoLine). The reader waits on an
// event of the device's own (new bytes on their way, a modem line changed) together with the
// close event, until the next byte is due, so it follows the same chunk rules as on a port.
#include "comm/DemoDevice.h"

#include "comm/ChunkReader.h"
#include "comm/CloseEvent.h"
#include "comm/DemoLine.h"
#include "comm/DeviceMakers.h"
#include "comm/DeviceTimeouts.h"
#include "comm/DeviceWaits.h"
#include "comm/LineEvents.h"
#include "comm/ModbusSlave.h"
#include "comm/PollWait.h"
#include "comm/SerialDevice.h"
#include "comm/WakeEvent.h"

#include <algorithm>
#include <system_error>

namespace comm {

namespace {

using Duration = std::chrono::nanoseconds;
using time_point = MonotonicClock::time_point;

// What a driver holds before a write has to wait for the line.
constexpr std::int64_t kOutputBufferBytes = 4096;
// The silence that ends a Modbus frame is 3.5 characters, and 1.75 ms above 19200 baud.
// The program sends a hexadecimal command one write per byte, and a busy machine may put a
// few milliseconds between them; the simulated device is lenient, as many real ones are.
constexpr Duration kLeastFrameGap = std::chrono::milliseconds(20);
constexpr Duration kLinePeriod = std::chrono::seconds(1);

// What is at the other end of the wire.
class DemoPeer {
public:
    virtual ~DemoPeer() = default;
    // A byte reached the device at `at`: what it sends back from then on.
    virtual QByteArray receive(char byte, Duration at, Duration frameGap) = 0;
    // Whether it sends a line of its own once a second now, and that line.
    virtual bool talks() const { return false; }
    virtual QByteArray ownLine(Duration /*at*/) const { return {}; }
    virtual bool unplugAsked() const = 0;
};

class EchoPeer final : public DemoPeer {
public:
    QByteArray receive(char byte, Duration, Duration) override {
        // How much of the unplug command the last bytes spell.
        m_matched = byte == kDemoUnplugCommand[m_matched] ? m_matched + 1
                    : byte == kDemoUnplugCommand[0]       ? 1
                                                          : 0;
        if (m_matched == kDemoUnplugCommand.size()) {
            m_unplugAsked = true;
            m_matched = 0;
        }
        return QByteArray(1, byte);
    }
    bool unplugAsked() const override { return m_unplugAsked; }

private:
    qsizetype m_matched = 0;
    bool m_unplugAsked = false;
};

class ModbusPeer final : public DemoPeer {
public:
    QByteArray receive(char byte, Duration at, Duration frameGap) override {
        return m_slave.receive(byte, at, frameGap).value_or(QByteArray());
    }
    bool talks() const override { return m_slave.textLinesOn(); }
    QByteArray ownLine(Duration at) const override { return ModbusSlave::textLine(at); }
    bool unplugAsked() const override { return m_slave.unplugAsked(); }

private:
    ModbusSlave m_slave;
};

class DemoDevice final : public SerialDevice {
public:
    DemoDevice(std::shared_ptr<const MonotonicClock> clock, std::shared_ptr<DemoPresence> presence)
        : m_clock(std::move(clock)), m_presence(std::move(presence)), m_reader(*m_clock) {}
    ~DemoDevice() override { close(); }

    OpenStatus open(const QString& normalizedName) override;
    void applySettings(const LineSettings& settings) override;
    void applyTimeouts(const CommTimeouts& timeouts) override;
    void purge(unsigned purgeFlags) override;
    bool createCloseEvent() override { return m_closeEvent.create(); }
    void signalClose() override { m_closeEvent.signal(); }
    void close() override;
    std::uint32_t modemStatus() override;
    PortHandle handle() const override;
    bool setOutputLine(OutputLine line, bool on) override;
    std::optional<std::uint32_t> readModemLines() override { return modemStatus(); }
    bool sendBreak(std::chrono::milliseconds length) override;
    ReadResult readChunk(std::size_t chunkSize) override;
    WakeStatus waitForWake(const WakeEvent& wakeEvent) override {
        return WaitForWake(wakeEvent, m_closeEvent, *m_clock);
    }
    WriteStatus write(const char* data, std::size_t size, const WriteWatch& watch) override;

private:
    ModemLines modemLinesLocked() const { return ModemLines{m_rts, m_dtr, false, m_dtr}; }
    bool goneLocked(time_point now) const { return m_goneAt && now >= *m_goneAt; }
    // Under the lock: the lines the device sends of its own accord, and whether it is gone.
    void followDeviceLocked(time_point now);
    std::optional<ReadResult> readRound();
    ReadResult hangUp();
    // Under the lock: passes bytes to the device as they reach it, from `leaves` on.
    void sendToDevice(const char* data, std::size_t size, time_point leaves);

    const std::shared_ptr<const MonotonicClock> m_clock;
    const std::shared_ptr<DemoPresence> m_presence;
    QString m_name;
    CloseEvent m_closeEvent;
    std::optional<WakeEvent> m_wake; // signalled whenever the reader has something new to look at
    DeviceTimeouts m_timeouts;

    // Shared by the three threads.
    mutable std::mutex m_mutex;
    std::unique_ptr<DemoPeer> m_peer;
    time_point m_openedAt;
    Duration m_characterTime = CharacterTime(LineSettings{});
    DemoLine m_toProgram;
    time_point m_outputFreeAt; // when the program's last byte written has left
    std::optional<time_point> m_nextOwnLineAt;
    std::optional<time_point> m_goneAt;
    bool m_dtr = false;
    bool m_rts = false;
    ModemLines m_reportedLines;

    // The reader's own state.
    ChunkReader m_reader;
};

OpenStatus DemoDevice::open(const QString& normalizedName) {
    close();
    const QString name = normalizedName.trimmed().toLower();
    if (!IsDemoName(name) || !m_presence->present(name, m_clock->now()))
        return OpenStatus::CannotOpen;
    try {
        m_wake.emplace();
    } catch (const std::system_error&) {
        return OpenStatus::CannotSetup;
    }
    const std::lock_guard lock(m_mutex);
    m_name = name;
    m_peer = name == kDemoModbusName ? std::unique_ptr<DemoPeer>(std::make_unique<ModbusPeer>())
                                     : std::make_unique<EchoPeer>();
    m_openedAt = m_clock->now();
    m_outputFreeAt = m_openedAt;
    m_toProgram.clear();
    m_nextOwnLineAt.reset();
    m_goneAt.reset();
    m_dtr = m_rts = false;
    m_reportedLines = modemLinesLocked();
    m_reader.setHungUp(false);
    return OpenStatus::Opened;
}

void DemoDevice::close() {
    m_closeEvent.reset();
    m_wake.reset();
    const std::lock_guard lock(m_mutex);
    m_peer.reset();
}

void DemoDevice::applySettings(const LineSettings& settings) {
    m_reader.setDropNulls(settings.ignoreNullChar);
    const std::lock_guard lock(m_mutex);
    m_characterTime = CharacterTime(settings);
}

void DemoDevice::applyTimeouts(const CommTimeouts& timeouts) {
    m_timeouts.store(timeouts);
}

void DemoDevice::purge(unsigned purgeFlags) {
    if ((purgeFlags & PurgeReceive) == 0)
        return;
    const std::lock_guard lock(m_mutex);
    m_toProgram.clear();
}

std::uint32_t DemoDevice::modemStatus() {
    const std::lock_guard lock(m_mutex);
    return ModemStatusBits(modemLinesLocked());
}

PortHandle DemoDevice::handle() const {
    // No system port stands behind it; the wake event is the descriptor it owns.
    return m_wake ? static_cast<PortHandle>(m_wake->handle()) : PortHandle::None;
}

bool DemoDevice::setOutputLine(OutputLine line, bool on) {
    {
        const std::lock_guard lock(m_mutex);
        (line == OutputLine::Dtr ? m_dtr : m_rts) = on;
    }
    if (m_wake)
        m_wake->signal();
    return true;
}

bool DemoDevice::sendBreak(std::chrono::milliseconds length) {
    PauseUntil(m_clock->now() + length, m_closeEvent, *m_clock);
    return true;
}

void DemoDevice::followDeviceLocked(time_point now) {
    if (!m_peer)
        return;
    if (!m_peer->talks() || m_goneAt) {
        m_nextOwnLineAt.reset();
    } else if (!m_nextOwnLineAt) {
        m_nextOwnLineAt = now + kLinePeriod;
    } else if (now >= *m_nextOwnLineAt) {
        m_toProgram.send(m_peer->ownLine(*m_nextOwnLineAt - m_openedAt), *m_nextOwnLineAt, m_characterTime);
        // A reader held up for long (the program busy) gets one line, not a backlog of them.
        m_nextOwnLineAt = std::max(*m_nextOwnLineAt + kLinePeriod, now);
    }
    // The device goes once its last answer is out.
    if (m_peer->unplugAsked() && !m_goneAt)
        m_goneAt = m_toProgram.quietFrom(now);
}

ReadResult DemoDevice::hangUp() {
    if (!m_reader.hungUp())
        m_presence->leave(m_name, m_clock->now() + kDemoAbsence);
    return m_reader.hangUp();
}

ReadResult DemoDevice::readChunk(std::size_t chunkSize) {
    return m_reader.read(m_timeouts.load(), chunkSize, [this] { return readRound(); });
}

std::optional<ReadResult> DemoDevice::readRound() {
    if (m_closeEvent.signalled())
        return OnlyStatus(ReadStatus::Stopped);
    std::optional<time_point> nextEvent;
    std::optional<ReadResult> linesChanged;
    bool gone = false;
    {
        const std::lock_guard lock(m_mutex);
        const time_point now = m_clock->now();
        followDeviceLocked(now);
        const ModemLines lines = modemLinesLocked();
        if (ModemStatusBits(lines) != ModemStatusBits(m_reportedLines)) {
            linesChanged =
                ReadResult{ReadStatus::LineEvents, {}, 0, ModemEventsBetween(m_reportedLines, lines), {},
                           ModemStatusBits(lines)};
            m_reportedLines = lines;
        }
        gone = goneLocked(now);
        nextEvent = Earliest(m_toProgram.nextArrival(), Earliest(m_nextOwnLineAt, m_goneAt));
    }
    if (linesChanged)
        return linesChanged;
    ChunkAssembler::Step step = m_reader.nextStep();
    if (step.action == ChunkAssembler::Action::Read) {
        const std::span<char> buffer = m_reader.readBuffer();
        std::size_t count = 0;
        {
            const std::lock_guard lock(m_mutex);
            count = m_toProgram.take(buffer, m_clock->now());
        }
        if (count > 0) {
            m_reader.bytesRead(count);
            return std::nullopt;
        }
        if (gone)
            return hangUp(); // everything it sent before it went is read
        step = m_reader.driverEmpty();
    }
    if (step.action == ChunkAssembler::Action::Deliver)
        return m_reader.deliver();
    const WaitOutcome outcome = WaitForPort(m_wake->handle(), WaitFor::Input, m_closeEvent.handle(),
                                            Earliest(step.until, nextEvent), *m_clock);
    if (outcome == WaitOutcome::Ready)
        m_wake->clear(); // then everything is looked at again
    // A wait on its own event that fails ends the device as an unplug does.
    if (outcome == WaitOutcome::HungUp || outcome == WaitOutcome::Gone)
        return hangUp();
    return m_reader.afterWait(outcome);
}

void DemoDevice::sendToDevice(const char* data, std::size_t size, time_point leaves) {
    const Duration character = m_characterTime;
    const Duration frameGap = std::max(character * 9 / 2, kLeastFrameGap + character);
    QByteArray answer;
    time_point answerFrom;
    for (std::size_t i = 0; i < size; ++i) {
        const time_point arrives = leaves + static_cast<std::int64_t>(i + 1) * character;
        const QByteArray reply = m_peer->receive(data[i], arrives - m_openedAt, frameGap);
        if (reply.isEmpty())
            continue;
        // Answers that follow on without a pause go out as one burst (an echo byte by byte).
        if (!answer.isEmpty() && arrives > answerFrom + answer.size() * character) {
            m_toProgram.send(answer, answerFrom, character);
            answer.clear();
        }
        if (answer.isEmpty())
            answerFrom = arrives;
        answer += reply;
    }
    m_toProgram.send(answer, answerFrom, character);
}

WriteStatus DemoDevice::write(const char* data, std::size_t size, const WriteWatch& watch) {
    const std::optional<time_point> deadline = m_timeouts.writeDeadline(size, *m_clock);
    WriteStallWatch stall(watch, m_clock->now());
    while (size > 0) {
        if (m_closeEvent.signalled())
            return WriteStatus::Stopped;
        time_point waitUntil;
        {
            const std::lock_guard lock(m_mutex);
            const time_point now = m_clock->now();
            if (!m_peer)
                return WriteStatus::Gone;
            if (goneLocked(now))
                return WriteStatus::Failed;
            const time_point leaves = std::max(now, m_outputFreeAt);
            const std::int64_t room = kOutputBufferBytes - (leaves - now) / m_characterTime;
            if (room > 0) {
                const std::size_t taken = std::min(size, static_cast<std::size_t>(room));
                sendToDevice(data, taken, leaves);
                m_outputFreeAt = leaves + static_cast<std::int64_t>(taken) * m_characterTime;
                followDeviceLocked(now);
                data += taken;
                size -= taken;
                stall.bytesTaken(now);
                m_wake->signal();
                continue;
            }
            stall.nothingTaken(now);
            waitUntil = m_outputFreeAt - (kOutputBufferBytes - 1) * m_characterTime;
        }
        switch (WaitForPort(-1, WaitFor::Output, m_closeEvent.handle(),
                            Earliest(Earliest(deadline, stall.nextLook()), waitUntil), *m_clock)) {
        case WaitOutcome::Closed:
            return WriteStatus::Stopped;
        case WaitOutcome::TimedOut:
            if (deadline && m_clock->now() >= *deadline)
                return WriteStatus::Failed;
            break;
        default:
            break;
        }
    }
    return WriteStatus::Written;
}

} // namespace

QStringList DemoDeviceNames() {
    return {kDemoModbusName, kDemoEchoName};
}

bool IsDemoName(const QString& name) {
    return DemoDeviceNames().contains(name.trimmed(), Qt::CaseInsensitive);
}

void DemoPresence::leave(const QString& name, MonotonicClock::time_point back) {
    const std::lock_guard lock(m_mutex);
    m_backAt.insert(name.trimmed().toLower(), back);
}

bool DemoPresence::present(const QString& name, MonotonicClock::time_point now) const {
    const std::lock_guard lock(m_mutex);
    const auto away = m_backAt.constFind(name.trimmed().toLower());
    return away == m_backAt.cend() || now >= *away;
}

std::unique_ptr<SerialDevice> MakeDemoDevice(std::shared_ptr<const MonotonicClock> clock,
                                             std::shared_ptr<DemoPresence> presence) {
    return std::make_unique<DemoDevice>(clock ? std::move(clock) : SteadyClock(),
                                        presence ? std::move(presence) : std::make_shared<DemoPresence>());
}

} // namespace comm
