/*
 * Starts a Python child that opens the path and takes an exclusive, non-blocking flock on it. The
 * child then blocks on stdin, so the lock lasts exactly as long as the child.
 */
#include "tests/support/PortHolder.h"

namespace testsupport {

namespace {

// Holds until its standard input closes.
const char* const kHoldScript = R"(
import fcntl, os, sys
fd = os.open(sys.argv[1], os.O_RDWR | os.O_NOCTTY | os.O_NONBLOCK)
fcntl.flock(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
print("held", flush=True)
sys.stdin.read()
)";

} // namespace

PortHolder::PortHolder(const QString& path)
    : m_process(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-c"), QString::fromLatin1(kHoldScript), path}) {
    // If open or flock raises, the script never prints "held", so this comparison fails and
    // holding() reports false.
    m_holding = m_process.readLine() == "held";
}

} // namespace testsupport
