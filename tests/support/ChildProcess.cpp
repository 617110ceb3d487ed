/*
 * Starts another program with fork and execv, with its standard input and output on pipes whose
 * parent ends the object keeps. When the test runs as root and asks for Unprivileged, the child
 * first switches to group and user 65534. readLine collects output in m_buffered across calls and
 * hands it out one line at a time under a deadline. finish closes the child's input and polls
 * waitpid, and the destructor calls finish and kills a child that is still running after five
 * seconds.
 */
#include "tests/support/ChildProcess.h"

#include <QFile>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace testsupport {

namespace {

// Used as both group and user id when rights are dropped.
constexpr uid_t kNobody = 65534;

// Exit codes of a child that never reached the program.
constexpr int kCannotDropRights = 126;
constexpr int kCannotExec = 127;

} // namespace

// argv points into strings, so strings is fully built before the pointers are taken and is never
// resized afterwards. The child reads argv after fork without allocating.
ChildProcess::ChildProcess(const QString& program, const QStringList& arguments, User user) {
    // Everything the child needs is made before fork(): after it only async-signal-safe calls.
    std::vector<std::string> strings{QFile::encodeName(program).toStdString()};
    for (const QString& argument : arguments)
        strings.push_back(argument.toLocal8Bit().toStdString());
    std::vector<char*> argv;
    for (std::string& s : strings)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    // Only an effective root can switch ids, so the switch is attempted only then.
    const bool dropRights = user == User::Unprivileged && ::geteuid() == 0;

    int toChild[2];
    int fromChild[2];
    // O_CLOEXEC keeps every pipe end out of the program started, while the dup2 copies on 0 and 1
    // lose the flag and survive execv. Closing m_input therefore gives the child end of file.
    if (::pipe2(toChild, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    // The child's ends close when the constructor returns in the parent, so reads see end of file
    // once the child exits. If a throw comes later, these locals and the members already set close
    // all pipe ends made so far.
    core::UniqueFd childInput(toChild[0]);
    m_input.reset(toChild[1]);
    if (::pipe2(fromChild, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    m_output.reset(fromChild[0]);
    core::UniqueFd childOutput(fromChild[1]);

    m_pid = ::fork();
    if (m_pid < 0)
        throw std::runtime_error("fork failed");
    if (m_pid == 0) {
        ::dup2(childInput.get(), STDIN_FILENO);
        ::dup2(childOutput.get(), STDOUT_FILENO);
        // Supplementary groups go first, and the group is set before the user, because once the
        // user is 65534 the group can no longer be changed.
        if (dropRights && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            ::_exit(kCannotDropRights);
        ::execv(argv[0], argv.data());
        ::_exit(kCannotExec);
    }
}

ChildProcess::~ChildProcess() {
    // finish sets m_pid to -1 when it reaps the child, even one that did not exit normally. Only a
    // child not reaped is killed.
    if (m_pid > 0 && finish(std::chrono::seconds(5)) == -1 && m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
}

QByteArray ChildProcess::readLine(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Reads until a line feed is buffered, stopping on the deadline, a poll error, end of file or
    // a read error.
    while (!m_buffered.contains('\n')) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd wanted{m_output.get(), POLLIN, 0};
        if (left.count() <= 0 || ::poll(&wanted, 1, static_cast<int>(left.count())) <= 0)
            break;
        char buffer[256];
        const ssize_t count = ::read(m_output.get(), buffer, sizeof buffer);
        if (count <= 0)
            break;
        m_buffered.append(buffer, count);
    }
    const qsizetype end = m_buffered.indexOf('\n');
    // Without a line feed, everything buffered is returned (possibly empty) and the buffer
    // empties. Otherwise the text before the line feed is returned and the line feed is dropped.
    const QByteArray line = end < 0 ? m_buffered : m_buffered.left(end);
    m_buffered.remove(0, end < 0 ? m_buffered.size() : end + 1);
    return line;
}

int ChildProcess::finish(std::chrono::milliseconds timeout) {
    // The child sees end of file on its input first, which lets a program reading to the end
    // finish.
    m_input.reset();
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int status = 0;
        const pid_t ended = ::waitpid(m_pid, &status, WNOHANG);
        if (ended == m_pid) {
            m_pid = -1;
            // A child ended by a signal gives -1, the same as a timeout.
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        // ended is 0 while the child runs. A negative value is a waitpid error, for instance no
        // such child. The loop checks every 5 ms.
        if (ended < 0 || std::chrono::steady_clock::now() > deadline)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace testsupport
