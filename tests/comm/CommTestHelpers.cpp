/*
 * Gives the comm tests ways to wait and to watch a port. WaitUntil turns the Qt event loop in 1 ms
 * steps until a condition holds or time runs out, while WaitWithoutEvents only polls, so only
 * other threads can change what it checks. DeviceFlood feeds a pseudo-terminal master from its own
 * thread, EventRecorder records every TComm callback, TerminalView reads line settings through a
 * second descriptor, and TestClock derives time from a base plus an atomic offset.
 */
#include "tests/comm/CommTestHelpers.h"

#include "comm/LinuxTermios2.h"

#include "comm/CommMessages.h"
#include "tests/support/ForwardingDevice.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <thread>
#include <unistd.h>

namespace commtest {

// The condition is tested before the deadline, so it always gets one look, even with a zero
// timeout.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        QCoreApplication::processEvents(); // posted events, and the receiver's poll
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void DeliverOneTurn() {
    QCoreApplication::sendPostedEvents();
}

void DeliverPosted() {
    // A message queued right after a turn waits for the receiver's poll, not for an event.
    QElapsedTimer elapsed;
    elapsed.start();
    // Always lasts at least three poll intervals, even when nothing is queued.
    while (elapsed.elapsed() < 3 * comm::kPollIntervalMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, comm::kPollIntervalMs);
}

bool WaitWithoutEvents(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The flags are read before the body sets O_NONBLOCK, so stop() restores what the caller had.
DeviceFlood::DeviceFlood(int masterFd, QByteArray bytes)
    : m_master(masterFd), m_savedFlags(::fcntl(masterFd, F_GETFL)), m_bytes(std::move(bytes)) {
    // Non-blocking, so that a full terminal never holds the thread past stop().
    ::fcntl(m_master, F_SETFL, m_savedFlags | O_NONBLOCK);
    m_thread = std::thread([this] { run(); });
}

// A second stop(), as from the destructor after an explicit one, finds no joinable thread and does
// nothing.
void DeviceFlood::stop() {
    if (!m_thread.joinable())
        return;
    m_stop = true;
    m_thread.join();
    ::fcntl(m_master, F_SETFL, m_savedFlags);
}

void DeviceFlood::run() {
    constexpr qsizetype kPiece = 4096;
    qsizetype sent = 0;
    while (sent < m_bytes.size() && !m_stop) {
        const ssize_t n = ::write(m_master, m_bytes.constData() + sent,
                                  static_cast<size_t>(std::min(kPiece, m_bytes.size() - sent)));
        if (n > 0) {
            sent += n;
        } else if (n < 0 && errno == EAGAIN) {
            pollfd pfd{m_master, POLLOUT, 0};
            ::poll(&pfd, 1, 20); // wakes now and then to see whether it should stop
        } else if (n < 0 && errno != EINTR) {
            return; // the other end went away
        }
    }
    // False after a stop or a write error.
    m_finished = sent == m_bytes.size();
}

// Replaces all nine port handlers, so a handler a test sets afterwards takes that event away from
// the recorder.
EventRecorder::EventRecorder(comm::TComm& port) : m_creatingThread(QThread::currentThread()) {
    port.OnReceiveData = [this](comm::TComm*, const char* buffer, std::uint16_t length) {
        noteThread();
        // Each delivery stays its own chunk, since tests count chunks to check how reception was
        // split.
        chunks.append(QByteArray(buffer, length));
        m_receivedSize += length;
    };
    port.OnReceiveError = [this](comm::TComm*, std::uint32_t mask) {
        noteThread();
        errors.append(mask);
    };
    port.OnModemStateChange = [this](comm::TComm*, std::uint32_t event) {
        noteThread();
        modemEvents.append(event);
    };
    port.OnRequestHangup = [this](comm::TComm* sender) {
        noteThread();
        ++hangups;
        lostReasons.append(sender->LostReason());
    };
    port.OnConnected = [this](comm::TComm*) {
        noteThread();
        ++connects;
    };
    port.OnSendDataEmpty = [this](comm::TComm*) {
        noteThread();
        ++sendDataEmpty;
    };
    port.OnWriteStalled = [this](comm::TComm*, bool stalled) {
        noteThread();
        writeStalls.append(stalled);
    };
    port.OnModemLinesChange = [this](comm::TComm*, std::uint32_t lines) {
        noteThread();
        modemLines.append(lines);
    };
    port.OnBreakSent = [this](comm::TComm*, bool sent) {
        noteThread();
        breaksSent.append(sent);
    };
}

QByteArray EventRecorder::received() const {
    QByteArray all;
    all.reserve(m_receivedSize);
    for (const QByteArray& chunk : chunks)
        all.append(chunk);
    return all;
}

void EventRecorder::noteThread() {
    if (QThread::currentThread() != m_creatingThread)
        ++eventsOffThread;
}

// O_NOCTTY keeps the terminal from becoming the controlling one, and a failed open throws.
TerminalView::TerminalView(const QString& path) {
    m_fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0)
        throw std::runtime_error("cannot open the terminal for viewing");
}

TerminalView::~TerminalView() {
    ::close(m_fd);
}

termios TerminalView::settings() const {
    termios t{};
    if (::tcgetattr(m_fd, &t) != 0)
        throw std::runtime_error("tcgetattr failed");
    return t;
}

std::uint32_t TerminalView::outputBaud() const {
    const auto rates = comm::linux_tty::ReadBaudRates(m_fd);
    if (!rates)
        throw std::runtime_error("TCGETS2 failed");
    return rates->output;
}

// Each look counts itself and moves the offset by the step before reading it. With a 5 ms step,
// the first look gives base plus 5 ms and the second gives base plus 10 ms. The Frozen base is one
// hour past the epoch.
comm::MonotonicClock::time_point TestClock::now() const {
    m_looks.fetch_add(1);
    const std::int64_t step = m_step.load();
    const std::chrono::nanoseconds offset(m_offset.fetch_add(step) + step);
    const time_point base = m_base == Base::Steady ? std::chrono::steady_clock::now() : m_origin;
    return base + std::chrono::duration_cast<time_point::duration>(offset);
}

namespace {

// The platform's device, passed through but for waitForWake, which it reports.
class WatchedDevice final : public testsupport::ForwardingDevice {
public:
    WatchedDevice(std::unique_ptr<comm::SerialDevice> inner, std::shared_ptr<std::atomic<bool>> waitsForWake)
        : ForwardingDevice(std::move(inner)), m_waitsForWake(std::move(waitsForWake)) {}

    comm::WakeStatus waitForWake(const comm::WakeEvent& wakeEvent) override {
        m_waitsForWake->store(true);
        const comm::WakeStatus status = ForwardingDevice::waitForWake(wakeEvent);
        m_waitsForWake->store(false);
        return status;
    }

private:
    std::shared_ptr<std::atomic<bool>> m_waitsForWake;
};

} // namespace

// All devices from one factory share the flag, so it reports the last of them to enter or leave
// the wait.
std::unique_ptr<comm::SerialDevice> WatchedPlatformDevices::create() {
    return std::make_unique<WatchedDevice>(m_platform->create(), m_readerWaitsForWake);
}

int TerminalView::inputWaiting() const {
    int count = 0;
    if (::ioctl(m_fd, FIONREAD, &count) != 0)
        throw std::runtime_error("FIONREAD failed");
    return count;
}

// Byte i is (i + offset) mod 251, so offset 3 gives 3, 4, ..., 250, 0, 1. No power-of-two length
// is a whole number of periods, so a lost 4096-byte chunk shows.
QByteArray Pattern(qsizetype size, int offset) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i + offset) % 251);
    return bytes;
}

} // namespace commtest
