#pragma once
// A pseudo-terminal pair for the serial component's benchmarks: the component opens the slave,
// the benchmark plays the device on the master. (The tests' PtyPair links the widget layers,
// which these benchmarks have no need of.)
#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <pty.h>
#include <stdexcept>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace bench {

class Pty {
public:
    Pty() {
        termios raw{};
        cfmakeraw(&raw);
        char name[256] = {};
        if (::openpty(&m_master, &m_slave, name, &raw, nullptr) != 0)
            throw std::runtime_error("openpty failed");
        m_path = name;
    }
    ~Pty() {
        ::close(m_master);
        ::close(m_slave);
    }
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    const std::string& path() const { return m_path; }
    int master() const { return m_master; }

    // The device sends: every byte, in writes of at most maxWrite.
    void writeAll(const char* data, std::size_t size, std::size_t maxWrite) const {
        while (size > 0) {
            const ssize_t n = ::write(m_master, data, std::min(size, maxWrite));
            if (n < 0) {
                if (errno == EINTR || errno == EAGAIN)
                    continue;
                throw std::runtime_error("write to pty master failed");
            }
            data += n;
            size -= static_cast<std::size_t>(n);
        }
    }
    // Suspends the port's output: the driver takes no byte until resumed.
    void suspendOutput() const {
        if (::tcflow(m_slave, TCOOFF) != 0)
            throw std::runtime_error("tcflow failed");
    }

private:
    int m_master = -1;
    int m_slave = -1;
    std::string m_path;
};

} // namespace bench
