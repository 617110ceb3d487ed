/*
 * Opens a pseudo-terminal pair and keeps both ends. The master is the test's device side; the
 * slave descriptor only keeps the pair alive until the program opens the slave path. The device
 * methods read and write the master with poll-based waits, and closeMaster drops the master to
 * simulate the device going away.
 */
#include "tests/support/PtyPair.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

namespace testsupport {

PtyPair::PtyPair() {
    char name[256] = {};
    termios raw{};
    // cfmakeraw turns off echo, line editing and character translation, so bytes arrive unchanged
    // on either side.
    cfmakeraw(&raw);
    int master = -1;
    int slave = -1;
    if (openpty(&master, &slave, name, &raw, nullptr) != 0)
        throw std::runtime_error("openpty failed");
    m_master.reset(master);
    m_slaveKeepAlive.reset(slave);
    // The close-on-exec flags set next keep both descriptors out of the children that the tests
    // fork and exec.
    m_slavePath = QString::fromLocal8Bit(name);
    ::fcntl(master, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave, F_SETFD, FD_CLOEXEC);
}

PtyPair::~PtyPair() = default;

void PtyPair::deviceWrite(const QByteArray& bytes) {
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(m_master.get(), p, static_cast<size_t>(left));
        if (n < 0) {
            // On EINTR or EAGAIN it waits up to 100 ms for room and retries; any other error
            // throws.
            if (errno == EINTR || errno == EAGAIN) {
                pollfd pfd{m_master.get(), POLLOUT, 0};
                ::poll(&pfd, 1, 100);
                continue;
            }
            throw std::runtime_error("write to pty master failed");
        }
        // Short writes advance the pointer, so every byte is written, in order, before the method
        // returns.
        p += n;
        left -= n;
    }
}

QByteArray PtyPair::deviceRead(int count, std::chrono::milliseconds timeout) {
    QByteArray result;
    // The deadline is fixed on entry, so the total wait stays within timeout however many reads
    // happen. The result can be shorter than count, or longer, since one read takes up to 64 KiB.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    char buffer[65536];
    while (result.size() < count) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd pfd{m_master.get(), POLLIN, 0};
        // A poll timeout or error goes back to the deadline check rather than returning at once.
        if (::poll(&pfd, 1, static_cast<int>(left.count())) <= 0)
            continue;
        const ssize_t n = ::read(m_master.get(), buffer, sizeof buffer);
        if (n > 0)
            result.append(buffer, n);
        else if (n < 0 && errno != EINTR && errno != EAGAIN)
            break;
    }
    return result;
}

QByteArray PtyPair::deviceReadUntilQuiet(std::chrono::milliseconds quietFor) {
    QByteArray result;
    char buffer[65536];
    for (;;) {
        pollfd pfd{m_master.get(), POLLIN, 0};
        // Returns once no byte arrives for quietFor. A steady stream keeps it reading with no
        // upper limit.
        if (::poll(&pfd, 1, static_cast<int>(quietFor.count())) <= 0)
            return result;
        const ssize_t n = ::read(m_master.get(), buffer, sizeof buffer);
        if (n <= 0)
            return result;
        result.append(buffer, n);
    }
}

void PtyPair::closeMaster() {
    // Only the master closes; the slave descriptor in m_slaveKeepAlive stays open.
    m_master.reset();
}

} // namespace testsupport
