/*
 * Runs a ser2net child for network-port tests. The constructor picks two distinct free loopback
 * ports and writes a YAML configuration with a raw accepter and an RFC 2217 accepter in front of
 * one device path. It then calls start(), which forks and execs the server and polls /proc/net/tcp
 * until both ports listen. kill() and the destructor end and reap the child, but the ports and
 * configuration stay, so start() can bring the server back on the same ports.
 */
#include "tests/support/Ser2netServer.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "core/UniqueFd.h"

namespace testsupport {

namespace {

// Builds one connection entry, with name written as a YAML anchor. A bufferSize above zero adds
// both buffer-size options; zero leaves them out. For example, 16 adds dev-to-net-bufsize: 16 and
// net-to-dev-bufsize: 16.
QString Connection(const QString& name, const QString& accepter, const QString& devicePath, int bufferSize) {
    QString text = QStringLiteral("connection: &%1\n"
                                  "  accepter: %2\n"
                                  "  connector: serialdev,%3,9600n81,local\n"
                                  "  options:\n"
                                  "    kickolduser: true\n")
                       .arg(name, accepter, devicePath);
    if (bufferSize > 0)
        text += QStringLiteral("    dev-to-net-bufsize: %1\n    net-to-dev-bufsize: %1\n").arg(bufferSize);
    return text;
}

} // namespace

std::uint16_t FreeLocalPort() {
    // Binding to port 0 lets the kernel choose an unused port, which getsockname reads back. The
    // probe socket closes on return, so the port is free at that moment but not reserved.
    const core::UniqueFd probe(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (!probe || ::bind(probe.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(probe.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("no free port");
    // sin_port is in network byte order, so ntohs converts it.
    return ntohs(address.sin_port);
}

bool ListeningOn(std::uint16_t port) {
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile file(QString::fromLatin1(table));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // /proc lists ports as four upper-case hexadecimal digits after a colon. For example, port
        // 8080 is 0x1F90, so wanted is ":1F90".
        const QString wanted = QStringLiteral(":%1").arg(port, 4, 16, QLatin1Char('0')).toUpper();
        for (const QByteArray& line : file.readAll().split('\n')) {
            // simplified() trims the line and collapses runs of blanks, so split(' ') yields the
            // fields. Because only the port suffix is compared, a listener on any local address
            // matches.
            const QList<QByteArray> fields = line.simplified().split(' ');
            // local_address is the second field, the state (0A: listening) the fourth.
            if (fields.size() > 3 && QString::fromLatin1(fields[1]).endsWith(wanted) && fields[3] == "0A")
                return true;
        }
    }
    return false;
}

bool Ser2netServer::installed() {
    return QFileInfo(QString::fromLatin1(kProgram)).isExecutable();
}

Ser2netServer::Ser2netServer(const QString& devicePath, int bufferSize) {
    if (!m_folder.isValid())
        throw std::runtime_error("no temporary folder");
    m_rawPort = FreeLocalPort();
    // Each probe closes before the next one runs, so two calls can return the same port; the loop
    // draws again until the two differ.
    do
        m_rfc2217Port = FreeLocalPort();
    while (m_rfc2217Port == m_rawPort);
    m_configPath = m_folder.filePath(QStringLiteral("ser2net.yaml"));
    QFile config(m_configPath);
    if (!config.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the ser2net configuration");
    QTextStream out(&config);
    // Both entries point at the same device path and differ only in name and accepter.
    out << "%YAML 1.1\n---\n"
        << Connection(QStringLiteral("raw"), QStringLiteral("tcp,127.0.0.1,%1").arg(m_rawPort), devicePath,
                      bufferSize)
        << Connection(QStringLiteral("rfc2217"),
                      QStringLiteral("telnet(rfc2217),tcp,127.0.0.1,%1").arg(m_rfc2217Port), devicePath,
                      bufferSize);
    out.flush();
    config.close();
    start();
}

Ser2netServer::~Ser2netServer() {
    // SIGTERM followed by waitpid also reaps the child. After kill(), m_pid is -1, so nothing is
    // sent twice.
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
    }
}

QString Ser2netServer::rawName() const {
    return QStringLiteral("tcp://127.0.0.1:%1").arg(m_rawPort);
}

QString Ser2netServer::rfc2217Name() const {
    return QStringLiteral("rfc2217://127.0.0.1:%1").arg(m_rfc2217Port);
}

void Ser2netServer::start() {
    // start() does nothing while a child is running, so calling it twice starts only one server.
    if (m_pid > 0)
        return;
    // strings owns the argument text and argv only points into it, so strings must outlive the
    // execv call.
    std::vector<std::string> strings{
        kProgram,
        "-n",
        "-d",
        "-c",
        QFile::encodeName(m_configPath).toStdString(),
        "-P",
        QFile::encodeName(m_folder.filePath(QStringLiteral("pid"))).toStdString()};
    std::vector<char*> argv;
    for (std::string& s : strings)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    m_pid = ::fork();
    if (m_pid < 0)
        throw std::runtime_error("fork failed");
    // In the child, execv replaces the process. If it fails, _exit(127) ends the child without
    // running the parent's destructors, and the parent's loop below sees an early exit.
    if (m_pid == 0) {
        // Its chatter (no mDNS here, and the like) would only clutter the test's output.
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, STDIN_FILENO);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    // Polls every 10 ms for up to 10 seconds, and both ports must be listening before start()
    // returns.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!(ListeningOn(m_rawPort) && ListeningOn(m_rfc2217Port))) {
        // With WNOHANG, waitpid returns the pid only once the child has ended, and that call also
        // reaps it; m_pid is cleared before the throw, so no later kill() is sent to it.
        if (::waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
            m_pid = -1;
            throw std::runtime_error("ser2net ended at its start");
        }
        if (std::chrono::steady_clock::now() > deadline) {
            kill();
            throw std::runtime_error("ser2net does not listen");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void Ser2netServer::kill() {
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, nullptr, 0);
    // Clearing m_pid makes running() false and lets start() run again.
    m_pid = -1;
}

} // namespace testsupport
