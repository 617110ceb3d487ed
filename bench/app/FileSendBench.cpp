// "发送文件…" on a large file: the main window sends it through the port component to the
// device end of a pseudo-terminal, read as fast as it comes on a thread of its own. Printed:
// the time until the device has every byte and the rate; the longest the event loop was held
// up while sending (a 5 ms timer's worst lateness) and how often it was late by more than
// 50 ms; the GUI thread's CPU; and the process's peak memory against its size before the send
// (the file is read in pieces, never whole). The bytes received are compared with the file.
// Usage: QT_QPA_PLATFORM=offscreen bench_file_send [megabytes (100)]
#include "app/FileSendDialog.h"
#include "app/Main.h"
#include "app/SendFileChooser.h"
#include "bench/app/ProcStat.h"
#include "core/SettingsLocation.h"
#include "tests/support/PtyPair.h"
#include "ui/MessageSeam.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <poll.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace {

// A file of pseudo-random bytes, written in pieces; its SHA-256.
QByteArray WriteTestFile(const QString& path, qint64 size) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        std::exit(2);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray piece(1 << 20, Qt::Uninitialized);
    std::uint64_t state = 0x9E3779B97F4A7C15ULL;
    for (qint64 left = size; left > 0;) {
        for (char& byte : piece) {
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            byte = static_cast<char>(state >> 56);
        }
        const qint64 n = std::min<qint64>(left, piece.size());
        file.write(piece.constData(), n);
        hash.addData(QByteArrayView(piece.constData(), n));
        left -= n;
    }
    return hash.result();
}

// Reads the device end until stopped, hashing what arrives.
class DeviceDrain {
public:
    explicit DeviceDrain(int fd) : m_fd(fd), m_thread([this] { run(); }) {}
    ~DeviceDrain() { finish(); }
    void finish() {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    qint64 received() const { return m_received.load(); }
    QByteArray hash() { return m_hash.result(); } // once finished

private:
    void run() {
        std::vector<char> buffer(1 << 16);
        while (!m_stop) {
            pollfd pfd{m_fd, POLLIN, 0};
            if (::poll(&pfd, 1, 20) <= 0)
                continue;
            const ssize_t n = ::read(m_fd, buffer.data(), buffer.size());
            if (n > 0) {
                m_hash.addData(QByteArrayView(buffer.data(), n));
                m_received += n;
            }
        }
    }
    int m_fd;
    std::atomic<bool> m_stop{false};
    std::atomic<qint64> m_received{0};
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
    std::thread m_thread;
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const qint64 megabytes = argc > 1 ? std::atoll(argv[1]) : 100;
    const qint64 size = megabytes * 1024 * 1024;
    ui::SetMessageHandler([](const ui::MessageRequest& request) {
        std::fprintf(stderr, "message: %s\n", request.text.toUtf8().constData());
        return ui::MessageAnswer::Ok;
    });
    QTemporaryDir dir;
    core::SetSettingsFilePath(dir.filePath(QStringLiteral("vorfi.dll")));
    const QString path = dir.filePath(QStringLiteral("large.bin"));
    const QByteArray fileHash = WriteTestFile(path, size);
    app::SetSendFileChooserForTesting([&path](QWidget*, const QString&) { return path; });

    testsupport::PtyPair pty;
    app::MainWindowOptions options;
    options.logFileName = dir.filePath(QStringLiteral("vorsoc.dll"));
    app::TForm1 window(options);
    window.show();
    window.findChild<QComboBox*>(QStringLiteral("CmbPortName"))->setEditText(pty.slavePath());
    window.findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
    if (!window.Connected()) {
        std::fprintf(stderr, "the port did not open\n");
        return 1;
    }
    DeviceDrain device(pty.masterFd());

    // The event loop's lateness: a 5 ms timer that should fire every 5 ms.
    QElapsedTimer clock;
    qint64 lastTick = 0;
    qint64 worstLateNs = 0;
    int lateOver50ms = 0;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        const qint64 late = now - lastTick - 5'000'000;
        worstLateNs = std::max(worstLateNs, late);
        lateOver50ms += late > 50'000'000 ? 1 : 0;
        lastTick = now;
    });

    const long rssBefore = bench::ResidentKiB();
    const double cpuBefore = bench::ThreadCpuSeconds();
    clock.start();
    probe.start(5);
    window.findChild<QAction*>(QStringLiteral("NSendFile"))->trigger();
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        if ((device.received() >= size && window.FileSendWindow() == nullptr) || clock.elapsed() > 600'000)
            loop.quit();
    });
    look.start(10);
    loop.exec();
    const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    const double cpu = bench::ThreadCpuSeconds() - cpuBefore;
    probe.stop();
    QEventLoop settle;
    QTimer::singleShot(100, &settle, &QEventLoop::quit);
    settle.exec();

    device.finish();
    const bool complete = device.received() == size;
    std::printf("file send, %lld MiB over a pseudo-terminal\n", static_cast<long long>(megabytes));
    std::printf("  time until the device had every byte   %8.2f s  (%.1f MiB/s)\n", seconds,
                static_cast<double>(megabytes) / seconds);
    std::printf("  longest event-loop delay while sending %8.1f ms  (%d delays over 50 ms)\n",
                static_cast<double>(worstLateNs) / 1e6, lateOver50ms);
    std::printf("  GUI thread CPU                         %8.2f s\n", cpu);
    std::printf("  memory: before %ld MiB, peak %ld MiB\n", rssBefore / 1024,
                bench::PeakResidentKiB() / 1024);
    std::printf("  bytes received %lld of %lld, %s\n", static_cast<long long>(device.received()),
                static_cast<long long>(size),
                complete && device.hash() == fileHash ? "identical to the file" : "DIFFERENT from the file");
    window.findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
    return complete ? 0 : 1;
}
