#pragma once
// Another program the test starts, with its standard input and output on pipes. Started with
// fork() and exec(), which ThreadSanitizer follows (QProcess's clone-based start confuses it
// into reporting races in the parent afterwards).
#include "core/UniqueFd.h"

#include <QByteArray>
#include <QStringList>
#include <chrono>
#include <sys/types.h>

namespace testsupport {

class ChildProcess {
public:
    enum class User { Same, Unprivileged }; // Unprivileged: "nobody", when the test runs as root

    // Throws std::runtime_error when the program cannot be started.
    ChildProcess(const QString& program, const QStringList& arguments, User user = User::Same);
    ~ChildProcess(); // closes its input, waits a while, then kills it
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // One line of its output (without the line feed), or what came before the timeout or end.
    QByteArray readLine(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Closes its input and waits for it to end: its exit code, or -1 when it did not end
    // normally within the timeout.
    int finish(std::chrono::milliseconds timeout = std::chrono::seconds(10));

private:
    pid_t m_pid = -1;
    core::UniqueFd m_input;
    core::UniqueFd m_output;
    QByteArray m_buffered;
};

} // namespace testsupport
