// Figures of the serial component's writer when the line takes nothing (output suspended on a
// pseudo-terminal, as a handshake line never raised would hold it): how long until the stall is
// told, the CPU a stalled writer costs, how long StopComm takes during a stalled write, and the
// memory a queue full of one-byte requests holds.
// Run by hand: comm_write_bench [CPU span while stalled, s, 10]
#include "bench/comm/BenchPty.h"
#include "comm/SerialComm.h"
#include "comm/WriteStall.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <pty.h>
#include <stdexcept>
#include <string>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

using bench::Pty;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

double CpuSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

long StatusKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(std::strlen(field)));
    return -1;
}

void RunEventsFor(std::chrono::milliseconds span) {
    QEventLoop loop;
    QTimer::singleShot(span, &loop, &QEventLoop::quit);
    loop.exec();
}

struct StallRun {
    double toldAfterS = -1; // from queuing the write to OnWriteStalled on the owner's thread
    double cpuPercent = 0;  // of one core while stalled
    double stopMs = 0;      // StopComm during the stalled write
};

StallRun StalledWrite(std::chrono::seconds cpuSpan) {
    Pty pty;
    comm::TComm port;
    port.SetCommName(QString::fromStdString(pty.path()));
    port.SetOutx_CtsFlow(false);
    port.SetOutx_DsrFlow(false);
    StallRun run;
    Clock::time_point queued;
    QEventLoop toldLoop;
    port.OnWriteStalled = [&](comm::TComm*, bool stalled) {
        if (stalled && run.toldAfterS < 0) {
            run.toldAfterS = Seconds(Clock::now() - queued);
            toldLoop.quit();
        }
    };
    port.StartComm();
    pty.suspendOutput();
    queued = Clock::now();
    if (!port.WriteCommAnsiCharData("stalled", 7))
        throw std::runtime_error("write refused");
    QTimer::singleShot(std::chrono::seconds(10), &toldLoop, &QEventLoop::quit);
    toldLoop.exec();

    const double cpuBefore = CpuSeconds();
    const auto start = Clock::now();
    RunEventsFor(cpuSpan);
    run.cpuPercent = 100.0 * (CpuSeconds() - cpuBefore) / Seconds(Clock::now() - start);

    const auto stopStart = Clock::now();
    port.StopComm();
    run.stopMs = 1000.0 * Seconds(Clock::now() - stopStart);
    return run;
}

// Resident memory a queue of the most one-byte requests holds, as a byte-wise hexadecimal
// command of that length leaves it.
long FullQueueKiB() {
    Pty pty;
    comm::TComm port;
    port.SetCommName(QString::fromStdString(pty.path()));
    port.StartComm();
    pty.suspendOutput();
    QList<QByteArray> requests;
    requests.reserve(static_cast<qsizetype>(comm::kMaxQueuedWriteRequests));
    for (std::size_t i = 0; i < comm::kMaxQueuedWriteRequests; ++i)
        requests.append(QByteArray(1, static_cast<char>(i)));
    const long before = StatusKiB("VmRSS:");
    const comm::WriteQueueStatus status = port.WriteCommRequests(requests);
    const long after = StatusKiB("VmRSS:");
    port.StopComm();
    return status == comm::WriteQueueStatus::Queued ? after - before : -1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const std::chrono::seconds cpuSpan(argc > 1 ? std::stol(argv[1]) : 10);

    std::printf("A write the line never takes (output suspended), stall time %lld s, 3 runs\n",
                static_cast<long long>(std::chrono::seconds(comm::kWriteStallTimeout).count()));
    for (int i = 0; i < 3; ++i) {
        const StallRun run = StalledWrite(cpuSpan);
        std::printf(
            "  told after %.3f s; CPU while stalled %.4f %% of one core over %lld s; StopComm %.2f ms\n",
            run.toldAfterS, run.cpuPercent, static_cast<long long>(cpuSpan.count()), run.stopMs);
    }
    std::printf("A queue of %zu one-byte requests holds %ld KiB more resident memory\n",
                comm::kMaxQueuedWriteRequests, FullQueueKiB());
    return 0;
}
