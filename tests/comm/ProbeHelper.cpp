// Probes one port and prints what the probe found ("<access> <errno>"): the open-refusal
// tests run it as an unprivileged user, for whom missing rights refuse the open as they do
// for users at the bench (root's opens pass them).
#include "comm/PortNames.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    const comm::PortProbe probe = comm::ProbePort(QString::fromLocal8Bit(argv[1]));
    std::printf("%d %d\n", static_cast<int>(probe.access), probe.systemError);
    return 0;
}
