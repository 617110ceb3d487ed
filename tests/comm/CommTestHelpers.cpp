#include "tests/comm/CommTestHelpers.h"

#include "comm/LinuxTermios2.h"

#include <QCoreApplication>
#include <fcntl.h>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace commtest {

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        QCoreApplication::sendPostedEvents();
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void DeliverPosted() { QCoreApplication::sendPostedEvents(); }

EventRecorder::EventRecorder(comm::TComm& port) : m_creatingThread(QThread::currentThread()) {
    port.OnReceiveData = [this](comm::TComm*, const char* buffer, std::uint16_t length) {
        noteThread();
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
    port.OnRequestHangup = [this](comm::TComm*) {
        noteThread();
        ++hangups;
    };
    port.OnSendDataEmpty = [this](comm::TComm*) {
        noteThread();
        ++sendDataEmpty;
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

TerminalView::TerminalView(const QString& path) {
    m_fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0)
        throw std::runtime_error("cannot open the terminal for viewing");
}

TerminalView::~TerminalView() { ::close(m_fd); }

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

QByteArray Pattern(qsizetype size, int offset) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i + offset) % 251);
    return bytes;
}

} // namespace commtest
