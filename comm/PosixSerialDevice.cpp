// A serial port on Linux: a terminal device in raw mode, read and written without blocking
// and waited on with ppoll() together with the close event, so that no call can hold a
// worker thread once the component closes the port. What is not a system call lives beside
// it: the chunk rule (ChunkReader), the line watch (LineWatch), the meaning of errno
// (SystemErrors) and the waits (PollWait, DeviceWaits).
#include "comm/ChunkReader.h"
#include "comm/CloseEvent.h"
#include "comm/DeviceTimeouts.h"
#include "comm/DeviceWaits.h"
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
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <utility>

namespace comm {

namespace {

class PosixSerialDevice final : public SerialDevice {
public:
    explicit PosixSerialDevice(std::shared_ptr<const MonotonicClock> clock)
        : m_clock(std::move(clock)), m_lines(m_port), m_lineWatch(m_lines, *m_clock), m_reader(*m_clock) {}
    ~PosixSerialDevice() override { close(); }

    OpenStatus open(const QString& normalizedName) override;
    void applySettings(const LineSettings& settings) override;
    void applyTimeouts(const CommTimeouts& timeouts) override;
    void purge(unsigned purgeFlags) override;
    bool createCloseEvent() override { return m_closeEvent.create(); }
    void signalClose() override { m_closeEvent.signal(); }
    void close() override;
    std::uint32_t modemStatus() override;
    PortHandle handle() const override { return static_cast<PortHandle>(m_port.get()); }
    std::optional<HeldLineSettings> heldSettings() override;
    bool setOutputLine(OutputLine line, bool on) override;
    std::optional<std::uint32_t> readModemLines() override;
    bool sendBreak(std::chrono::milliseconds length) override;
    ReadResult readChunk(std::size_t chunkSize) override;
    WakeStatus waitForWake(const WakeEvent& wakeEvent) override {
        return WaitForWake(wakeEvent, m_closeEvent, *m_clock);
    }
    WriteStatus write(const char* data, std::size_t size, const WriteWatch& watch) override;

private:
    std::optional<ReadResult> readRound();

    const std::shared_ptr<const MonotonicClock> m_clock;
    core::UniqueFd m_port;
    CloseEvent m_closeEvent;
    bool m_exclusive = false;
    bool m_haveSavedTermios = false;
    linux_tty::SavedTermios m_savedTermios;
    TerminalLines m_lines;

    DeviceTimeouts m_timeouts;

    // The reader's own state.
    LineWatch m_lineWatch;
    ChunkReader m_reader;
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

void PosixSerialDevice::applySettings(const LineSettings& settings) {
    const int fd = m_port.get();
    termios current{};
    if (::tcgetattr(fd, &current) != 0)
        return;
    const termios wanted = LineTermios(current, settings);
    ::tcsetattr(fd, TCSANOW, &wanted); // a refusal keeps the settings the driver had
    if (NeedsCustomBaudRate(settings.baudRate))
        linux_tty::SetCustomBaudRate(fd, settings.baudRate);

    m_reader.setDropNulls(settings.ignoreNullChar);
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
    PauseUntil(m_clock->now() + length, m_closeEvent, *m_clock);
    m_lines.setBreak(false);
    return true;
}

void PosixSerialDevice::applyTimeouts(const CommTimeouts& timeouts) {
    m_timeouts.store(timeouts);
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

ReadResult PosixSerialDevice::readChunk(std::size_t chunkSize) {
    return m_reader.read(m_timeouts.load(), chunkSize, [this] { return readRound(); });
}

// One round of the reader: the close event, the line watch, then what the chunk being
// collected asks for. nullopt: go round again.
std::optional<ReadResult> PosixSerialDevice::readRound() {
    if (m_closeEvent.signalled())
        return OnlyStatus(ReadStatus::Stopped);
    if (const std::optional<ReadResult> lines = m_lineWatch.checkIfDue())
        return lines->status == ReadStatus::HungUp ? m_reader.hangUp() : *lines;
    ChunkAssembler::Step step = m_reader.nextStep();
    if (step.action == ChunkAssembler::Action::Read) {
        const std::span<char> buffer = m_reader.readBuffer();
        const ssize_t count = ::read(m_port.get(), buffer.data(), buffer.size());
        if (count > 0) {
            m_reader.bytesRead(static_cast<std::size_t>(count));
            return std::nullopt;
        }
        if (count == 0)
            return m_reader.hangUp(); // end of file on a terminal: the device went away
        switch (ClassifyErrno(errno)) {
        case SystemError::Interrupted:
            return std::nullopt;
        case SystemError::Closed:
            return OnlyStatus(ReadStatus::Gone);
        case SystemError::NotSupported:
        case SystemError::DeviceFailed:
            return m_reader.hangUp();
        case SystemError::WouldBlock:
            break;
        }
        step = m_reader.driverEmpty();
    }
    if (step.action == ChunkAssembler::Action::Deliver)
        return m_reader.deliver();
    return m_reader.afterWait(WaitForPort(m_port.get(), WaitFor::Input, m_closeEvent.handle(),
                                          m_lineWatch.wakeBy(step.until), *m_clock));
}

WriteStatus PosixSerialDevice::write(const char* data, std::size_t size, const WriteWatch& watch) {
    const int port = m_port.get();
    const std::optional<MonotonicClock::time_point> deadline = m_timeouts.writeDeadline(size, *m_clock);
    WriteStallWatch stall(watch, m_clock->now());
    while (size > 0) {
        if (m_closeEvent.signalled())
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
        const WaitOutcome outcome = WaitForPort(port, WaitFor::Output, m_closeEvent.handle(),
                                                Earliest(deadline, stall.nextLook()), *m_clock);
        if (const std::optional<WriteStatus> end = AfterOutputWait(outcome, deadline, *m_clock))
            return *end;
    }
    return WriteStatus::Written;
}

} // namespace

std::unique_ptr<SerialDevice> MakeLocalDevice(std::shared_ptr<const MonotonicClock> clock) {
    return std::make_unique<PosixSerialDevice>(clock ? std::move(clock) : SteadyClock());
}

} // namespace comm
