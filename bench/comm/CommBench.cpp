// Figures of the serial component over a pseudo-terminal pair: how long the receiving thread's
// event loop stalls while a flood meets a slow handler, throughput into OnReceiveData against
// a bare read() loop on the same pty, latency from a burst's last byte to its event, and the
// CPU an open quiet port costs; throughput and latency again through ser2net on loopback, by a
// raw TCP port and an RFC 2217 port in front of the same pseudo-terminal.
// Run by hand: comm_bench [MiB per run, 32] [handler cost per chunk in the stall run, us, 50]
#include "bench/comm/BenchPty.h"
#include "comm/SerialComm.h"
#include "tests/support/Ser2netServer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <string>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::size_t kDeviceWrite = 64 * 1024;

using bench::Pty;

std::vector<char> Pattern(std::size_t size) {
    std::vector<char> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i % 251);
    return bytes;
}

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}
double Mbps(std::size_t bytes, Clock::duration d) {
    return bytes / Seconds(d) / 1e6;
}

// A bare loop reading 64 KiB at a time from the slave while the device writes.
double BareReadLoop(const std::vector<char>& data) {
    Pty pty;
    const int fd = ::open(pty.path().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error("cannot open the slave");
    std::vector<char> buffer(kDeviceWrite);
    std::size_t got = 0;
    bool intact = true;
    const auto start = Clock::now();
    std::thread device([&] { pty.writeAll(data.data(), data.size(), kDeviceWrite); });
    while (got < data.size()) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n <= 0)
            break;
        intact = intact && std::memcmp(buffer.data(), data.data() + got, static_cast<std::size_t>(n)) == 0;
        got += static_cast<std::size_t>(n);
    }
    const auto took = Clock::now() - start;
    device.join();
    ::close(fd);
    if (got != data.size() || !intact)
        std::printf("  bare loop: received %zu of %zu bytes, intact %d\n", got, data.size(), intact);
    return Mbps(got, took);
}

// How the component reaches the pseudo-terminal: directly, or through ser2net.
enum class Via { Pty, Tcp, Rfc2217 };

// The port opened on `pty` by way of `via`, and ready: for a network port the server has the
// terminal open (a byte sent by the component reached the device), so nothing the device
// writes from now on is lost to a terminal nobody holds yet.
class OpenPort {
public:
    OpenPort(Pty& pty, comm::TComm& port, Via via, int serverBuffer) {
        port.SetOutx_CtsFlow(false);
        port.SetOutx_DsrFlow(false);
        if (via == Via::Pty) {
            port.SetCommName(QString::fromStdString(pty.path()));
            port.StartComm();
            return;
        }
        m_server =
            std::make_unique<testsupport::Ser2netServer>(QString::fromStdString(pty.path()), serverBuffer);
        port.SetCommName(via == Via::Tcp ? m_server->rawName() : m_server->rfc2217Name());
        port.StartComm();
        port.WriteCommAnsiCharData("!", 1);
        char byte = 0;
        pollfd wanted{pty.master(), POLLIN, 0};
        if (::poll(&wanted, 1, 10000) != 1 || ::read(pty.master(), &byte, 1) != 1)
            throw std::runtime_error("the network port does not reach the device");
    }

private:
    std::unique_ptr<testsupport::Ser2netServer> m_server;
};

const char* ViaName(Via via) {
    switch (via) {
    case Via::Pty:
        return "pseudo-terminal";
    case Via::Tcp:
        return "tcp:// via ser2net";
    case Via::Rfc2217:
        return "rfc2217:// via ser2net";
    }
    return "";
}

struct ComponentRun {
    double mbps = 0;
    bool intact = false;
    std::size_t chunks = 0;
};

ComponentRun ComponentThroughput(const std::vector<char>& data, std::uint32_t interval, Via via = Via::Pty,
                                 int serverBuffer = 0) {
    Pty pty;
    comm::TComm port;
    port.SetReadIntervalTimeout(interval);
    std::size_t got = 0;
    ComponentRun run;
    run.intact = true;
    QEventLoop loop;
    port.OnReceiveData = [&](comm::TComm*, const char* buffer, std::uint16_t length) {
        run.intact =
            run.intact && got + length <= data.size() && std::memcmp(buffer, data.data() + got, length) == 0;
        got += length;
        ++run.chunks;
        if (got >= data.size())
            loop.quit();
    };
    const OpenPort open(pty, port, via, serverBuffer);
    QTimer::singleShot(std::chrono::seconds(120), &loop, &QEventLoop::quit);
    const auto start = Clock::now();
    std::thread device([&] { pty.writeAll(data.data(), data.size(), kDeviceWrite); });
    loop.exec();
    const auto took = Clock::now() - start;
    device.join();
    port.StopComm();
    run.intact = run.intact && got == data.size();
    run.mbps = Mbps(got, took);
    return run;
}

struct Percentiles {
    double p50 = 0;
    double p99 = 0;
    double max = 0;
};

Percentiles Summarise(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const auto at = [&](double q) { return values[static_cast<std::size_t>(q * (values.size() - 1))]; };
    return Percentiles{at(0.50), at(0.99), values.back()};
}

// Time from a burst's last byte entering the pty to its OnReceiveData, minus the interval.
Percentiles Latency(std::uint32_t interval, std::size_t burstSize, int bursts, Via via = Via::Pty,
                    int serverBuffer = 0) {
    Pty pty;
    comm::TComm port;
    port.SetReadIntervalTimeout(interval);
    QEventLoop loop;
    Clock::time_point arrived;
    std::size_t got = 0;
    port.OnReceiveData = [&](comm::TComm*, const char*, std::uint16_t length) {
        got += length;
        if (got >= burstSize) {
            arrived = Clock::now();
            loop.quit();
        }
    };
    const OpenPort open(pty, port, via, serverBuffer);
    const std::vector<char> burst = Pattern(burstSize);
    std::vector<double> beyond;
    for (int i = 0; i < bursts; ++i) {
        got = 0;
        // Stamped before the write: the reader may hand the burst on before write() returns.
        const auto written = Clock::now();
        pty.writeAll(burst.data(), burst.size(), kDeviceWrite);
        loop.exec();
        const double ms = std::chrono::duration<double, std::milli>(arrived - written).count() - interval;
        beyond.push_back(ms);
    }
    port.StopComm();
    return Summarise(beyond);
}

// Control for the latency figures: how late a bare ppoll() timer of `interval` ms wakes on
// this machine, from a thread of its own.
Percentiles TimerOvershoot(std::uint32_t interval, int samples) {
    std::vector<double> late;
    std::thread sleeper([&] {
        for (int i = 0; i < samples; ++i) {
            const auto start = Clock::now();
            const timespec timeout{0, static_cast<long>(interval) * 1000000L};
            ::ppoll(nullptr, 0, &timeout, nullptr);
            late.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count() -
                           interval);
        }
    });
    sleeper.join();
    return Summarise(late);
}

long StatusKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(std::strlen(field)));
    return -1;
}

// Posts an event to itself every 10 ms from a thread of its own and notes how long each
// waited for delivery: what a click or a repaint waits for behind the received chunks.
class DeliveryProbe : public QObject {
public:
    DeliveryProbe() {
        m_thread = std::thread([this] {
            while (m_running) {
                QCoreApplication::postEvent(this, new Stamp(Clock::now()));
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
    }
    ~DeliveryProbe() override { stop(); }
    void stop() {
        if (!m_thread.joinable())
            return;
        m_running = false;
        m_thread.join();
        QCoreApplication::removePostedEvents(this);
    }
    const std::vector<double>& waitedMs() const { return m_waitedMs; }

protected:
    bool event(QEvent* event) override {
        if (event->type() != Stamp::kType)
            return QObject::event(event);
        m_waitedMs.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - static_cast<Stamp*>(event)->posted)
                .count());
        return true;
    }

private:
    struct Stamp : QEvent {
        static constexpr QEvent::Type kType = static_cast<QEvent::Type>(QEvent::User + 1);
        explicit Stamp(Clock::time_point at) : QEvent(kType), posted(at) {}
        Clock::time_point posted;
    };
    std::atomic<bool> m_running{true};
    std::thread m_thread;
    std::vector<double> m_waitedMs;
};

struct StallRun {
    double mbps = 0;
    bool intact = false;
    Percentiles probeMs;     // posted event, posting to delivery
    Percentiles timerLateMs; // a 10 ms timer, how late each tick came
    int undeliveredPeak = 0; // bytes of received chunks posted and not yet delivered, at most at once
    long peakRssGrowthKiB = 0;
};

// A flood into a handler that is busy `handlerCost` per chunk, as the main window's is in HEX
// mode, while a posted probe and a 10 ms timer measure how long the event loop cannot react.
// Runs first in the process, so the growth of its peak resident memory is this run's.
StallRun FloodIntoASlowHandler(const std::vector<char>& data, std::chrono::microseconds handlerCost) {
    const long peakBefore = StatusKiB("VmHWM:");
    Pty pty;
    comm::TComm port;
    port.SetCommName(QString::fromStdString(pty.path()));
    port.SetOutx_CtsFlow(false);
    port.SetOutx_DsrFlow(false);
    std::size_t got = 0;
    StallRun run;
    run.intact = true;
    QEventLoop loop;
    port.OnReceiveData = [&](comm::TComm*, const char* buffer, std::uint16_t length) {
        const auto busyUntil = Clock::now() + handlerCost;
        run.intact =
            run.intact && got + length <= data.size() && std::memcmp(buffer, data.data() + got, length) == 0;
        got += length;
        while (Clock::now() < busyUntil) {
            // busy, as the main window's handler is with framing, display and the log
        }
        if (got >= data.size())
            loop.quit();
    };
    std::vector<double> timerLate;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    Clock::time_point lastTick;
    QObject::connect(&ticker, &QTimer::timeout, &loop, [&] {
        const auto now = Clock::now();
        timerLate.push_back(std::chrono::duration<double, std::milli>(now - lastTick).count() - 10.0);
        lastTick = now;
    });
    port.StartComm();
    QTimer::singleShot(std::chrono::seconds(300), &loop, &QEventLoop::quit);
    DeliveryProbe probe;
    lastTick = Clock::now();
    ticker.start(10);
    const auto start = Clock::now();
    std::thread device([&] { pty.writeAll(data.data(), data.size(), kDeviceWrite); });
    loop.exec();
    const auto took = Clock::now() - start;
    ticker.stop();
    probe.stop();
    device.join();
    run.undeliveredPeak = port.UndeliveredBytesPeak();
    port.StopComm();
    run.intact = run.intact && got == data.size();
    run.mbps = Mbps(got, took);
    run.probeMs = Summarise(probe.waitedMs().empty() ? std::vector<double>{0} : probe.waitedMs());
    run.timerLateMs = Summarise(timerLate.empty() ? std::vector<double>{0} : timerLate);
    run.peakRssGrowthKiB = StatusKiB("VmHWM:") - peakBefore;
    return run;
}

double CpuSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Share of one core the process uses while a port is open and the line quiet.
double QuietCpuPercent(std::chrono::seconds span) {
    Pty pty;
    comm::TComm port;
    port.SetCommName(QString::fromStdString(pty.path()));
    port.StartComm();
    QEventLoop loop;
    QTimer::singleShot(span, &loop, &QEventLoop::quit);
    const double cpuBefore = CpuSeconds();
    const auto start = Clock::now();
    loop.exec();
    const double cpu = CpuSeconds() - cpuBefore;
    const double wall = Seconds(Clock::now() - start);
    port.StopComm();
    return 100.0 * cpu / wall;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const std::size_t mib = argc > 1 ? std::stoul(argv[1]) : 32;
    const std::chrono::microseconds handlerCost(argc > 2 ? std::stol(argv[2]) : 50);
    const std::vector<char> data = Pattern(mib * 1024 * 1024);

    std::printf("Flood of %zu MiB into a handler busy %lld us per chunk, event loop watched (ms)\n", mib,
                static_cast<long long>(handlerCost.count()));
    const StallRun stall = FloodIntoASlowHandler(data, handlerCost);
    std::printf(
        "  %.1f MB/s, %s; undelivered at most %.1f MiB at once (chunks with their overhead); peak RSS "
        "grew %.1f MB\n",
        stall.mbps, stall.intact ? "complete and in order" : "DATA LOST OR OUT OF ORDER",
        stall.undeliveredPeak / 1048576.0, stall.peakRssGrowthKiB / 1024.0);
    std::printf("  posted event waited              p50 %.2f  p99 %.2f  max %.2f\n", stall.probeMs.p50,
                stall.probeMs.p99, stall.probeMs.max);
    std::printf("  10 ms timer ticked late by       p50 %.2f  p99 %.2f  max %.2f\n", stall.timerLateMs.p50,
                stall.timerLateMs.p99, stall.timerLateMs.max);

    constexpr int kRounds = 5;
    std::printf("Serial component over a pseudo-terminal, %zu MiB per run, device writes of 64 KiB\n", mib);
    std::printf("Throughput (MB/s), %d interleaved rounds: median (best)\n", kRounds);
    // Interleaved, so that load from elsewhere on the machine falls on all three alike.
    std::vector<double> bare, interval10, interval0;
    bool intact = true;
    std::size_t chunks = 0;
    for (int round = 0; round < kRounds; ++round) {
        bare.push_back(BareReadLoop(data));
        for (const std::uint32_t interval : {10u, 0u}) {
            const ComponentRun run = ComponentThroughput(data, interval);
            (interval == 10 ? interval10 : interval0).push_back(run.mbps);
            intact = intact && run.intact;
            chunks = run.chunks;
        }
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const auto best = [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); };
    const double bareMedian = median(bare);
    std::printf("  bare read() loop, 64 KiB reads     %7.1f (%.1f)\n", bareMedian, best(bare));
    for (const auto& [interval, figures] : {std::pair{10, &interval10}, std::pair{0, &interval0}})
        std::printf("  TComm -> OnReceiveData, interval %2d %7.1f (%.1f)  median %.0f %% of bare\n", interval,
                    median(*figures), best(*figures), 100.0 * median(*figures) / bareMedian);
    std::printf("  every run: %zu chunks of 1024 bytes, %s\n", chunks,
                intact ? "complete and in order" : "DATA LOST OR OUT OF ORDER");

    std::printf("Latency beyond the interval, last byte to event (ms)\n");
    for (const auto& [interval, size] : {std::pair{10u, std::size_t{64}}, std::pair{0u, std::size_t{1024}}}) {
        const Percentiles p = Latency(interval, size, 300);
        std::printf("  interval %2u, %4zu-byte bursts     p50 %.3f  p99 %.3f  max %.3f\n", interval, size,
                    p.p50, p.p99, p.max);
    }

    const Percentiles control = TimerOvershoot(10, 300);
    std::printf("  control: bare ppoll() 10 ms timer  p50 %.3f  p99 %.3f  max %.3f\n", control.p50,
                control.p99, control.max);

    if (testsupport::Ser2netServer::installed()) {
        std::printf("Network ports through ser2net on 127.0.0.1, interval 10, %zu MiB per run\n", mib);
        std::printf("Throughput (MB/s), %d interleaved rounds: median (best); latency beyond the interval, "
                    "64-byte bursts (ms)\n",
                    kRounds);
        // ser2net passes at most its buffer per read: its default of 64 bytes, and 4 KiB.
        const std::pair<Via, int> paths[] = {
            {Via::Pty, 0}, {Via::Tcp, 0}, {Via::Rfc2217, 0}, {Via::Tcp, 4096}, {Via::Rfc2217, 4096}};
        for (const auto& [via, buffer] : paths) {
            std::vector<double> figures;
            bool complete = true;
            for (int round = 0; round < kRounds; ++round) {
                const ComponentRun run = ComponentThroughput(data, 10, via, buffer);
                figures.push_back(run.mbps);
                complete = complete && run.intact;
            }
            const Percentiles p = Latency(10, 64, 300, via, buffer);
            const std::string label = std::string(ViaName(via)) + (via == Via::Pty ? ""
                                                                   : buffer > 0    ? ", 4 KiB buffers"
                                                                                   : ", 64 B buffers");
            std::printf("  %-38s %7.1f (%.1f) %s   p50 %.3f  p99 %.3f  max %.3f\n", label.c_str(),
                        median(figures), best(figures), complete ? "complete" : "DATA LOST OR OUT OF ORDER",
                        p.p50, p.p99, p.max);
        }
    } else {
        std::printf("Network ports: ser2net is not installed, no figures\n");
    }

    std::printf("CPU while open and quiet\n");
    // Process CPU time is sampled by the scheduler tick, so a longer span gives a steadier figure.
    std::printf("  %.4f %% of one core over 20 s\n", QuietCpuPercent(std::chrono::seconds(20)));
    return 0;
}
