/*
 * Starts an Xvfb server and reports the display it chose. The constructor spawns Xvfb with the
 * write end of a pipe as its -displayfd, then reads the number back from the read end a byte at a
 * time until a line feed, keeping ":N". If spawning fails, or no number comes within 10 s, the
 * process exits with status 2; in the second case the server is first sent SIGTERM and reaped.
 * StartXvfbIfAsked does this only for a leading "--xvfb", then sets DISPLAY and QT_QPA_PLATFORM
 * and drops that argument from argv.
 */
#include "bench/app/XvfbServer.h"
#include "bench/app/ProcStat.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace bench {
namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "Xvfb: %s (is the xvfb package installed?)\n", what);
    std::exit(2);
}

// Reads the display number Xvfb writes once it accepts clients (-displayfd); empty when none
// comes within 10 s.
std::string ReadDisplayNumber(int fd) {
    std::string number;
    for (;;) {
        pollfd wait{fd, POLLIN, 0};
        const int ready = poll(&wait, 1, 10000);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return {};
        char c = 0;
        const ssize_t got = read(fd, &c, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0 || c == '\n')
            return number;
        number += c;
    }
}

} // namespace

XvfbServer::XvfbServer(const QString& screen) {
    int fds[2];
    if (pipe(fds) != 0)
        Fail("no pipe");
    // Only the read end is close-on-exec, so the spawned Xvfb inherits just the write end.
    fcntl(fds[0], F_SETFD, FD_CLOEXEC); // the write end is the one Xvfb keeps
    const std::string displayFd = std::to_string(fds[1]);
    const std::string screenSpec = screen.toStdString();
    std::vector<std::string> arguments = {"Xvfb", "-displayfd", displayFd,   "-screen",
                                          "0",    screenSpec,   "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const int spawned = posix_spawnp(&m_pid, "Xvfb", nullptr, nullptr, argv.data(), environ);
    // With the parent's write end closed, an Xvfb that exits without writing gives end of file at
    // once instead of a 10 s wait.
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        Fail(std::strerror(spawned));
    }
    const std::string number = ReadDisplayNumber(fds[0]);
    close(fds[0]);
    if (number.empty()) {
        Stop();
        Fail("it took no display within 10 s");
    }
    m_display = QStringLiteral(":") + QString::fromStdString(number);
}

XvfbServer::~XvfbServer() {
    Stop();
}

void XvfbServer::Stop() {
    kill(m_pid, SIGTERM);
    int status = 0;
    // Retried on EINTR so that the stopped server is always reaped.
    while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
}

double XvfbServer::cpuSeconds() const {
    return CpuSecondsOfStat("/proc/" + std::to_string(m_pid) + "/stat");
}

std::unique_ptr<XvfbServer> StartXvfbIfAsked(int& argc, char** argv) {
    if (argc < 2 || std::string(argv[1]) != "--xvfb")
        return nullptr;
    auto xvfb = std::make_unique<XvfbServer>();
    setenv("DISPLAY", qPrintable(xvfb->display()), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    std::printf("on the xcb platform, Xvfb on display %s\n", qPrintable(xvfb->display()));
    // Example: argc 3, {"prog", "--xvfb", "100", null} becomes {"prog", "100", null} with argc 2.
    std::copy(argv + 2, argv + argc + 1, argv + 1); // with the null pointer that ends them
    --argc;
    return xvfb;
}

} // namespace bench
