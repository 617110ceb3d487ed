// A serial port on Linux: a terminal device in raw mode, read and written without blocking
// and waited on with ppoll() together with the close eventfd, so that no call can hold a
// worker thread once the component closes the port.
#include "comm/ChunkTimer.h"
#include "comm/LineEvents.h"
#include "comm/LineWatch.h"
#include "comm/LinuxTermios2.h"
#include "comm/PollWait.h"
#include "comm/PortNames.h"
#include "comm/SerialDevice.h"
#include "comm/SystemErrors.h"
#include "comm/TermiosSettings.h"
#include "comm/TerminalLines.h"
#include "comm/UniqueFd.h"

#include <QFile>
#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace comm {

namespace {

using Clock = std::chrono::steady_clock;

// One read() takes what the driver holds, up to this much; chunks are cut from it.
constexpr std::size_t kStagingSize = 64 * 1024;

ReadResult Only(ReadStatus status) {
    ReadResult result;
    result.status = status;
    return result;
}

class PosixSerialDevice final : public SerialDevice {
public:
    PosixSerialDevice() = default;
    ~PosixSerialDevice() override { close(); }

    OpenStatus open(const QString& normalizedName) override;
    void applySettings(const LineSettings& settings) override;
    void applyTimeouts(const CommTimeouts& timeouts) override;
    void purge(unsigned purgeFlags) override;
    bool createCloseEvent() override;
    void signalClose() override;
    void close() override;
    std::uint32_t modemStatus() override;
    int handle() const override { return m_port.get(); }
    ReadResult readChunk(std::size_t chunkSize) override;
    WakeStatus waitForWake(int wakeEvent) override;
    WriteStatus write(const char* data, std::size_t size) override;

private:
    CommTimeouts currentTimeouts() const;
    void stage(std::size_t count);
    void takeStaged(std::size_t chunkSize);
    ReadResult completeChunk();
    ReadResult hangUp();

    UniqueFd m_port;
    UniqueFd m_closeEvent;
    std::atomic<bool> m_closeSignalled{false};
    bool m_exclusive = false;
    bool m_haveSavedTermios = false;
    linux_tty::SavedTermios m_savedTermios;
    TerminalLines m_lines{m_port};

    // Written on the component's thread, read by the workers.
    std::atomic<std::uint32_t> m_readInterval{10};
    std::atomic<std::uint32_t> m_readTotalMultiplier{0};
    std::atomic<std::uint32_t> m_readTotalConstant{0};
    std::atomic<std::uint32_t> m_writeTotalMultiplier{0};
    std::atomic<std::uint32_t> m_writeTotalConstant{0};
    std::atomic<bool> m_ignoreNullChar{false};

    // The reader's own state.
    std::vector<char> m_staging = std::vector<char>(kStagingSize);
    std::size_t m_stagedBegin = 0;
    std::size_t m_stagedEnd = 0;
    bool m_driverEmptied = false; // the last read took less than it asked for
    Clock::time_point m_stagedAt;
    std::vector<char> m_chunk;
    std::size_t m_chunkLength = 0;
    std::optional<ChunkTimer> m_chunkTimer;
    bool m_hungUp = false;
    LineWatch m_lineWatch{m_lines, *SteadyClock()};
};

OpenStatus PosixSerialDevice::open(const QString& normalizedName) {
    close();
    const QByteArray path = QFile::encodeName(ResolveDevicePath(normalizedName));
    // Non-blocking: a blocking open of a real port waits for carrier detect.
    UniqueFd port(::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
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
    m_closeEvent.reset(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    m_closeSignalled.store(false);
    return m_closeEvent.valid();
}

void PosixSerialDevice::signalClose() {
    m_closeSignalled.store(true, std::memory_order_release);
    if (m_closeEvent) {
        const std::uint64_t one = 1;
        // Never read back: the event stays readable, like a manual-reset event.
        [[maybe_unused]] const ssize_t written = ::write(m_closeEvent.get(), &one, sizeof one);
    }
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
    m_lines.setDtr(settings.dtrControl != TDtrControl::DtrDisable);
    if (settings.rtsControl != TRtsControl::RtsHandshake)
        m_lines.setRts(settings.rtsControl != TRtsControl::RtsDisable);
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

void PosixSerialDevice::stage(std::size_t count) {
    m_stagedAt = Clock::now();
    if (m_ignoreNullChar.load(std::memory_order_relaxed)) {
        const auto end = std::remove(m_staging.begin(), m_staging.begin() + static_cast<std::ptrdiff_t>(count), '\0');
        count = static_cast<std::size_t>(end - m_staging.begin());
    }
    m_stagedBegin = 0;
    m_stagedEnd = count;
}

void PosixSerialDevice::takeStaged(std::size_t chunkSize) {
    const std::size_t take = std::min(chunkSize - m_chunkLength, m_stagedEnd - m_stagedBegin);
    if (take == 0)
        return;
    std::memcpy(m_chunk.data() + m_chunkLength, m_staging.data() + m_stagedBegin, take);
    m_chunkLength += take;
    m_stagedBegin += take;
    m_chunkTimer->bytesArrived(m_stagedAt);
}

ReadResult PosixSerialDevice::completeChunk() {
    m_chunkTimer.reset();
    return ReadResult{ReadStatus::Data, std::span<const char>(m_chunk.data(), m_chunkLength)};
}

ReadResult PosixSerialDevice::hangUp() {
    m_hungUp = true;
    // Bytes already in hand are handed on before the hang-up is reported.
    if (m_chunkLength > 0 && m_chunkTimer)
        return completeChunk();
    return Only(ReadStatus::HungUp);
}

ReadResult PosixSerialDevice::readChunk(std::size_t chunkSize) {
    if (m_hungUp)
        return Only(ReadStatus::HungUp);
    if (!m_chunkTimer) {
        // A new chunk's time starts here, also after the reader waited for its previous chunk
        // to be delivered (waitForWake): that wait falls between two chunks and neither cuts
        // nor ends one. Bytes keep the time they were read at: a remainder staged before the
        // wait ends its chunk at once if the driver handed over nothing since (the line was
        // quiet all along); otherwise what the driver held while the reader waited continues
        // the chunk, as bytes read back to back always do.
        if (m_chunk.size() < chunkSize)
            m_chunk.resize(chunkSize);
        m_chunkLength = 0;
        m_chunkTimer.emplace(currentTimeouts(), chunkSize, Clock::now());
    }
    const int port = m_port.get();
    for (;;) {
        if (m_closeSignalled.load(std::memory_order_acquire))
            return Only(ReadStatus::Stopped);
        if (const std::optional<ReadResult> lines = m_lineWatch.checkIfDue())
            return lines->status == ReadStatus::HungUp ? hangUp() : *lines;
        takeStaged(chunkSize);
        if (m_chunkLength == chunkSize)
            return completeChunk();

        // A chunk that starts with nothing in hand, right after a read that left the driver
        // empty, waits before it reads: that saves a read that finds nothing on every chunk
        // of a stream. Anything in hand has a time that the next read may move on, so it is
        // always read after.
        const bool startsEmptyHanded = m_chunkLength == 0 && m_stagedBegin == m_stagedEnd;
        if (!(std::exchange(m_driverEmptied, false) && startsEmptyHanded)) {
            const ssize_t count = ::read(port, m_staging.data(), m_staging.size());
            if (count > 0) {
                m_driverEmptied = static_cast<std::size_t>(count) < m_staging.size();
                stage(static_cast<std::size_t>(count));
                continue;
            }
            if (count == 0)
                return hangUp(); // end of file on a terminal: the device went away
            switch (ClassifyErrno(errno)) {
            case SystemError::Interrupted:
                continue;
            case SystemError::Closed:
                return Only(ReadStatus::Gone);
            case SystemError::NotSupported:
            case SystemError::DeviceFailed:
                return hangUp();
            case SystemError::WouldBlock:
                break;
            }
        }

        // Everything the driver held is in hand: complete the chunk by time, or wait.
        std::optional<Clock::time_point> deadline = m_chunkTimer->deadline();
        if (deadline && Clock::now() >= *deadline) {
            if (m_chunkLength > 0)
                return completeChunk();
            // The total time passed with nothing received: start over rather than hand on
            // an empty chunk.
            m_chunkTimer->restart(Clock::now());
            deadline = m_chunkTimer->deadline();
        }
        switch (WaitForPort(port, WaitFor::Input, m_closeEvent.get(), m_lineWatch.wakeBy(deadline), *SteadyClock())) {
        case WaitOutcome::Closed:
            return Only(ReadStatus::Stopped);
        case WaitOutcome::Gone:
            return Only(ReadStatus::Gone);
        case WaitOutcome::HungUp:
            return hangUp();
        case WaitOutcome::TimedOut:
            // Nothing arrived until the deadline: complete now, before bytes that come in
            // after it could be read into this chunk.
            if (m_chunkLength > 0 && deadline && Clock::now() >= *deadline)
                return completeChunk();
            break;
        case WaitOutcome::Ready:
        case WaitOutcome::Retry:
            break;
        }
    }
}

WakeStatus PosixSerialDevice::waitForWake(int wakeEvent) {
    for (;;) {
        if (m_closeSignalled.load(std::memory_order_acquire))
            return WakeStatus::Stopped;
        switch (WaitForPort(wakeEvent, WaitFor::Input, m_closeEvent.get(), std::nullopt, *SteadyClock())) {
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

WriteStatus PosixSerialDevice::write(const char* data, std::size_t size) {
    const int port = m_port.get();
    const std::uint64_t limitMs = std::uint64_t{m_writeTotalMultiplier.load()} * size + m_writeTotalConstant.load();
    std::optional<Clock::time_point> deadline;
    if (limitMs != 0)
        deadline = Clock::now() + std::chrono::milliseconds(static_cast<std::chrono::milliseconds::rep>(limitMs));
    while (size > 0) {
        if (m_closeSignalled.load(std::memory_order_acquire))
            return WriteStatus::Stopped;
        const ssize_t count = ::write(port, data, size);
        if (count > 0) {
            // A terminal may take part of a request: the rest goes in the next round.
            data += count;
            size -= static_cast<std::size_t>(count);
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
        switch (WaitForPort(port, WaitFor::Output, m_closeEvent.get(), deadline, *SteadyClock())) {
        case WaitOutcome::Closed:
            return WriteStatus::Stopped;
        case WaitOutcome::Gone:
            return WriteStatus::Gone;
        case WaitOutcome::HungUp:
        case WaitOutcome::TimedOut: // the write timeout passed with the request not out
            return WriteStatus::Failed;
        case WaitOutcome::Ready:
        case WaitOutcome::Retry:
            break;
        }
    }
    return WriteStatus::Written;
}

class PosixDeviceFactory final : public SerialDeviceFactory {
public:
    std::unique_ptr<SerialDevice> create() override { return std::make_unique<PosixSerialDevice>(); }
};

} // namespace

std::shared_ptr<SerialDeviceFactory> PlatformDeviceFactory() { return std::make_shared<PosixDeviceFactory>(); }

} // namespace comm
