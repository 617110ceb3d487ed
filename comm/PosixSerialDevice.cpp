// A serial port on Linux: a terminal device in raw mode, read and written without blocking
// and waited on with ppoll() together with the close event, so that no call can hold a
// worker thread once the component closes the port. What is not a system call lives beside
// it: the chunk rule (ChunkAssembler), the line watch (LineWatch), the meaning of errno
// (SystemErrors) and the wait (PollWait).
#include "comm/ChunkAssembler.h"
#include "comm/LineEvents.h"
#include "comm/LineWatch.h"
#include "comm/LinuxTermios2.h"
#include "comm/PollWait.h"
#include "comm/PortNames.h"
#include "comm/SerialDevice.h"
#include "comm/SystemErrors.h"
#include "comm/TerminalLines.h"
#include "comm/TermiosSettings.h"
#include "comm/WakeEvent.h"
#include "core/UniqueFd.h"

#include <QFile>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <system_error>
#include <termios.h>
#include <unistd.h>
#include <utility>

namespace comm {

namespace {

ReadResult Only(ReadStatus status) {
    return ReadResult{status, {}, 0, 0, {}, std::nullopt};
}

class PosixSerialDevice final : public SerialDevice {
public:
    explicit PosixSerialDevice(std::shared_ptr<const MonotonicClock> clock)
        : m_clock(std::move(clock)), m_lines(m_port), m_lineWatch(m_lines, *m_clock), m_assembler(*m_clock) {}
    ~PosixSerialDevice() override { close(); }

    OpenStatus open(const QString& normalizedName) override;
    void applySettings(const LineSettings& settings) override;
    void applyTimeouts(const CommTimeouts& timeouts) override;
    void purge(unsigned purgeFlags) override;
    bool createCloseEvent() override;
    void signalClose() override;
    void close() override;
    std::uint32_t modemStatus() override;
    PortHandle handle() const override { return static_cast<PortHandle>(m_port.get()); }
    std::optional<HeldLineSettings> heldSettings() override;
    bool setOutputLine(OutputLine line, bool on) override;
    std::optional<std::uint32_t> readModemLines() override;
    bool sendBreak(std::chrono::milliseconds length) override;
    ReadResult readChunk(std::size_t chunkSize) override;
    WakeStatus waitForWake(const WakeEvent& wakeEvent) override;
    WriteStatus write(const char* data, std::size_t size, const WriteWatch& watch) override;

private:
    CommTimeouts currentTimeouts() const;
    bool closeSignalled() const { return m_closeSignalled.load(std::memory_order_acquire); }
    int closeEventHandle() const { return m_closeEvent ? m_closeEvent->handle() : -1; }
    std::optional<ReadResult> readRound();
    std::optional<ReadResult> waitForInput(std::optional<MonotonicClock::time_point> until);
    ReadResult deliver() {
        return ReadResult{ReadStatus::Data, m_assembler.takeChunk(), 0, 0, {}, std::nullopt};
    }
    ReadResult hangUp();
    std::optional<MonotonicClock::time_point> writeDeadline(std::size_t size) const;

    const std::shared_ptr<const MonotonicClock> m_clock;
    core::UniqueFd m_port;
    std::optional<WakeEvent> m_closeEvent;
    std::atomic<bool> m_closeSignalled{false};
    bool m_exclusive = false;
    bool m_haveSavedTermios = false;
    linux_tty::SavedTermios m_savedTermios;
    TerminalLines m_lines;

    // Written on the component's thread, read by the workers.
    std::atomic<std::uint32_t> m_readInterval{10};
    std::atomic<std::uint32_t> m_readTotalMultiplier{0};
    std::atomic<std::uint32_t> m_readTotalConstant{0};
    std::atomic<std::uint32_t> m_writeTotalMultiplier{0};
    std::atomic<std::uint32_t> m_writeTotalConstant{0};
    std::atomic<bool> m_ignoreNullChar{false};

    // The reader's own state.
    LineWatch m_lineWatch;
    ChunkAssembler m_assembler;
    bool m_hungUp = false;
};

OpenStatus PosixSerialDevice::open(const QString& normalizedName) {
    close();
    const QByteArray path = QFile::encodeName(ResolveDevicePath(normalizedName));
    // Non-blocking: a blocking open of a real port waits for carrier detect.
    core::UniqueFd port(::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!port)
        return OpenStatus::CannotOpen;
    // No sharing: serial programs on Linux take this lock, and it holds against root too.
    if (::flock(port.get(), LOCK_EX | LOCK_NB) != 0)
        return OpenStatus::CannotOpen;
    if (::isatty(port.get()) == 0)
        return OpenStatus::NotATerminal;
    m_port = std::move(port);
    // Refuses further opens of the terminal except by root; undone on close, since the flag
    // stays with the terminal and not with this descriptor.
    m_exclusive = ::ioctl(m_port.get(), TIOCEXCL) == 0;
    m_haveSavedTermios = linux_tty::SaveTermios(m_port.get(), m_savedTermios);
    if (!m_haveSavedTermios) {
        close();
        return OpenStatus::CannotSetup;
    }
    m_lineWatch.start();
    return OpenStatus::Opened;
}

void PosixSerialDevice::close() {
    if (m_port) {
        if (m_haveSavedTermios)
            linux_tty::RestoreTermios(m_port.get(), m_savedTermios);
        if (m_exclusive)
            ::ioctl(m_port.get(), TIOCNXCL);
    }
    m_port.reset(); // also releases the flock
    m_closeEvent.reset();
    m_exclusive = false;
    m_haveSavedTermios = false;
}

bool PosixSerialDevice::createCloseEvent() {
    m_closeSignalled.store(false);
    try {
        m_closeEvent.emplace();
    } catch (const std::system_error&) {
        m_closeEvent.reset();
        return false;
    }
    return true;
}

void PosixSerialDevice::signalClose() {
    m_closeSignalled.store(true, std::memory_order_release);
    if (m_closeEvent)
        m_closeEvent->signal(); // never cleared: it stays signalled, like a manual-reset event
}

void PosixSerialDevice::applySettings(const LineSettings& settings) {
    const int fd = m_port.get();
    termios current{};
    if (::tcgetattr(fd, &current) != 0)
        return;
    const termios wanted = LineTermios(current, settings);
    ::tcsetattr(fd, TCSANOW, &wanted); // a refusal keeps the settings the driver had
    if (NeedsCustomBaudRate(settings.baudRate))
        linux_tty::SetCustomBaudRate(fd, settings.baudRate);

    m_ignoreNullChar.store(settings.ignoreNullChar);
}

std::optional<HeldLineSettings> PosixSerialDevice::heldSettings() {
    termios held{};
    if (::tcgetattr(m_port.get(), &held) != 0)
        return std::nullopt;
    const std::optional<linux_tty::BaudRates> rates = linux_tty::ReadBaudRates(m_port.get());
    if (!rates)
        return std::nullopt;
    return HeldFromTermios(held, rates->output);
}

bool PosixSerialDevice::setOutputLine(OutputLine line, bool on) {
    return line == OutputLine::Dtr ? m_lines.setDtr(on) : m_lines.setRts(on);
}

std::optional<std::uint32_t> PosixSerialDevice::readModemLines() {
    const DriverAnswer<ModemLines> answer = m_lines.modemLines();
    if (!answer.snapshot)
        return std::nullopt;
    return ModemStatusBits(*answer.snapshot);
}

bool PosixSerialDevice::sendBreak(std::chrono::milliseconds length) {
    if (!m_lines.setBreak(true))
        return false;
    const MonotonicClock::time_point until = m_clock->now() + length;
    // No descriptor but the close event: the wait ends at `until` or when the port closes.
    for (;;) {
        const WaitOutcome outcome = WaitForPort(-1, WaitFor::Input, closeEventHandle(), until, *m_clock);
        if (outcome != WaitOutcome::Retry)
            break;
    }
    m_lines.setBreak(false);
    return true;
}

void PosixSerialDevice::applyTimeouts(const CommTimeouts& timeouts) {
    m_readInterval.store(timeouts.readInterval);
    m_readTotalMultiplier.store(timeouts.readTotalMultiplier);
    m_readTotalConstant.store(timeouts.readTotalConstant);
    m_writeTotalMultiplier.store(timeouts.writeTotalMultiplier);
    m_writeTotalConstant.store(timeouts.writeTotalConstant);
}

CommTimeouts PosixSerialDevice::currentTimeouts() const {
    return CommTimeouts{m_readInterval.load(), m_readTotalMultiplier.load(), m_readTotalConstant.load(),
                        m_writeTotalMultiplier.load(), m_writeTotalConstant.load()};
}

void PosixSerialDevice::purge(unsigned purgeFlags) {
    const bool receive = (purgeFlags & PurgeReceive) != 0;
    const bool transmit = (purgeFlags & PurgeTransmit) != 0;
    if (receive && transmit)
        ::tcflush(m_port.get(), TCIOFLUSH);
    else if (receive)
        ::tcflush(m_port.get(), TCIFLUSH);
    else if (transmit)
        ::tcflush(m_port.get(), TCOFLUSH);
}

std::uint32_t PosixSerialDevice::modemStatus() {
    return ModemStatusBits(m_lines.modemLines().snapshot.value_or(ModemLines{}));
}

ReadResult PosixSerialDevice::hangUp() {
    m_hungUp = true;
    // Bytes already in hand are handed on before the hang-up is reported.
    if (m_assembler.haveBytes())
        return deliver();
    return Only(ReadStatus::HungUp);
}

ReadResult PosixSerialDevice::readChunk(std::size_t chunkSize) {
    if (m_hungUp)
        return Only(ReadStatus::HungUp);
    if (!m_assembler.collecting())
        m_assembler.startChunk(currentTimeouts(), chunkSize);
    for (;;) {
        if (std::optional<ReadResult> result = readRound())
            return *result;
    }
}

// One round of the reader: the close event, the line watch, then what the chunk being
// collected asks for. nullopt: go round again.
std::optional<ReadResult> PosixSerialDevice::readRound() {
    if (closeSignalled())
        return Only(ReadStatus::Stopped);
    if (const std::optional<ReadResult> lines = m_lineWatch.checkIfDue())
        return lines->status == ReadStatus::HungUp ? hangUp() : *lines;
    ChunkAssembler::Step step = m_assembler.nextStep();
    if (step.action == ChunkAssembler::Action::Read) {
        const std::span<char> buffer = m_assembler.readBuffer();
        const ssize_t count = ::read(m_port.get(), buffer.data(), buffer.size());
        if (count > 0) {
            m_assembler.bytesRead(static_cast<std::size_t>(count),
                                  m_ignoreNullChar.load(std::memory_order_relaxed));
            return std::nullopt;
        }
        if (count == 0)
            return hangUp(); // end of file on a terminal: the device went away
        switch (ClassifyErrno(errno)) {
        case SystemError::Interrupted:
            return std::nullopt;
        case SystemError::Closed:
            return Only(ReadStatus::Gone);
        case SystemError::NotSupported:
        case SystemError::DeviceFailed:
            return hangUp();
        case SystemError::WouldBlock:
            break;
        }
        step = m_assembler.driverEmpty();
    }
    if (step.action == ChunkAssembler::Action::Deliver)
        return deliver();
    return waitForInput(step.until);
}

std::optional<ReadResult> PosixSerialDevice::waitForInput(std::optional<MonotonicClock::time_point> until) {
    switch (
        WaitForPort(m_port.get(), WaitFor::Input, closeEventHandle(), m_lineWatch.wakeBy(until), *m_clock)) {
    case WaitOutcome::Closed:
        return Only(ReadStatus::Stopped);
    case WaitOutcome::Gone:
        return Only(ReadStatus::Gone);
    case WaitOutcome::HungUp:
        return hangUp();
    case WaitOutcome::TimedOut:
        if (m_assembler.overdue())
            return deliver();
        break;
    case WaitOutcome::Ready:
    case WaitOutcome::Retry:
        break;
    }
    return std::nullopt;
}

WakeStatus PosixSerialDevice::waitForWake(const WakeEvent& wakeEvent) {
    for (;;) {
        if (closeSignalled())
            return WakeStatus::Stopped;
        switch (WaitForPort(wakeEvent.handle(), WaitFor::Input, closeEventHandle(), std::nullopt, *m_clock)) {
        case WaitOutcome::Ready:
            return WakeStatus::Woken;
        case WaitOutcome::Closed:
            return WakeStatus::Stopped;
        case WaitOutcome::Retry:
        case WaitOutcome::TimedOut:
            break;
        case WaitOutcome::HungUp:
        case WaitOutcome::Gone:
            return WakeStatus::Failed;
        }
    }
}

WriteStatus PosixSerialDevice::write(const char* data, std::size_t size, const WriteWatch& watch) {
    const int port = m_port.get();
    const std::optional<MonotonicClock::time_point> deadline = writeDeadline(size);
    WriteStallWatch stall(watch, m_clock->now());
    while (size > 0) {
        if (closeSignalled())
            return WriteStatus::Stopped;
        const ssize_t count = ::write(port, data, size);
        if (count > 0) {
            // A terminal may take part of a request: the rest goes in the next round.
            data += count;
            size -= static_cast<std::size_t>(count);
            stall.bytesTaken(m_clock->now());
            continue;
        }
        if (count < 0) {
            switch (ClassifyErrno(errno)) {
            case SystemError::Interrupted:
                continue;
            case SystemError::Closed:
                return WriteStatus::Gone;
            case SystemError::NotSupported:
            case SystemError::DeviceFailed:
                return WriteStatus::Failed;
            case SystemError::WouldBlock:
                break;
            }
        }
        stall.nothingTaken(m_clock->now());
        switch (WaitForPort(port, WaitFor::Output, closeEventHandle(), Earliest(deadline, stall.nextLook()),
                            *m_clock)) {
        case WaitOutcome::Closed:
            return WriteStatus::Stopped;
        case WaitOutcome::Gone:
            return WriteStatus::Gone;
        case WaitOutcome::HungUp:
            return WriteStatus::Failed;
        case WaitOutcome::TimedOut:
            if (deadline && m_clock->now() >= *deadline)
                return WriteStatus::Failed; // the write timeout passed with the request not out
            break;                          // time to look at the stall rule
        case WaitOutcome::Ready:
        case WaitOutcome::Retry:
            break;
        }
    }
    return WriteStatus::Written;
}

std::optional<MonotonicClock::time_point> PosixSerialDevice::writeDeadline(std::size_t size) const {
    const std::uint64_t limitMs =
        std::uint64_t{m_writeTotalMultiplier.load()} * size + m_writeTotalConstant.load();
    if (limitMs == 0)
        return std::nullopt;
    return m_clock->now() + std::chrono::milliseconds(static_cast<std::chrono::milliseconds::rep>(limitMs));
}

} // namespace

std::unique_ptr<SerialDevice> MakeLocalDevice(std::shared_ptr<const MonotonicClock> clock) {
    return std::make_unique<PosixSerialDevice>(clock ? std::move(clock) : SteadyClock());
}

} // namespace comm
