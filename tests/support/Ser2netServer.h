#pragma once
// A ser2net (the Debian package's /usr/sbin/ser2net) serving a device on 127.0.0.1, for tests
// of the network ports: a raw and a Telnet COM-PORT-OPTION accepter on free ports, both in
// front of the same device path. The test starts and stops it by its process id; the ports
// stay the same across a stop and a start, so a client can come back to them.
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <sys/types.h>

namespace testsupport {

class Ser2netServer {
public:
    static constexpr const char* kProgram = "/usr/sbin/ser2net";
    static bool installed();

    // Writes the configuration and starts the server; throws std::runtime_error when it cannot
    // be started or does not listen within a few seconds. bufferSize: ser2net's buffers each
    // way, in bytes (0: its default of 64, which bounds what it passes per read).
    explicit Ser2netServer(const QString& devicePath, int bufferSize = 0);
    ~Ser2netServer(); // stops it
    Ser2netServer(const Ser2netServer&) = delete;
    Ser2netServer& operator=(const Ser2netServer&) = delete;

    std::uint16_t rawPort() const { return m_rawPort; }
    std::uint16_t rfc2217Port() const { return m_rfc2217Port; }
    QString rawName() const;     // "tcp://127.0.0.1:PORT"
    QString rfc2217Name() const; // "rfc2217://127.0.0.1:PORT"

    void start();
    // SIGKILL: its connections end as they stand, as when the server's machine goes away.
    void kill();
    bool running() const { return m_pid > 0; }

private:
    QTemporaryDir m_folder;
    QString m_configPath;
    std::uint16_t m_rawPort = 0;
    std::uint16_t m_rfc2217Port = 0;
    pid_t m_pid = -1;
};

// A TCP port on 127.0.0.1 that nothing listens on at the moment.
std::uint16_t FreeLocalPort();
// Whether something listens on 127.0.0.1:port (from /proc/net/tcp, without connecting).
bool ListeningOn(std::uint16_t port);

} // namespace testsupport
