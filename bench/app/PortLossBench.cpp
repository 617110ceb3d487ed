// The main window losing its device and getting it back, on pseudo-terminals behind a link:
// the time from the device going (its master closed) to the caption "启 动", the CPU the
// process spends once the device is gone (with and without the reconnect watch, the port list
// following /sys/class/tty all along), and the time from the device coming back to the port
// being open again. The port component alone on a hung-up pseudo-terminal is measured too:
// its reader must end rather than spin.
// Usage: QT_QPA_PLATFORM=offscreen bench_port_loss [rounds (20)] [idle seconds (3)]
#include "app/Main.h"
#include "bench/app/ProcStat.h"
#include "comm/SerialComm.h"
#include "core/SettingsLocation.h"
#include "tests/support/PtyPair.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <vector>

namespace {

// Runs the event loop until `done` holds, looking every millisecond; the milliseconds it took.
double MsUntil(const std::function<bool()>& done, int timeoutMs = 10000) {
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (done() || clock.elapsed() > timeoutMs)
            loop.quit();
    });
    look.start(1);
    if (!done())
        loop.exec();
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

// The share of one core the whole process used while its event loop ran idle for `seconds`.
double IdleCpuPercent(int seconds) {
    const double before = bench::CpuSeconds(RUSAGE_SELF);
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    return 100.0 * (bench::CpuSeconds(RUSAGE_SELF) - before) /
           (static_cast<double>(clock.nsecsElapsed()) / 1e9);
}

void Summarise(const char* what, std::vector<double> values) {
    std::sort(values.begin(), values.end());
    std::printf("%-44s median %7.1f ms   max %7.1f ms   (%zu rounds)\n", what, values[values.size() / 2],
                values.back(), values.size());
}

class Bench {
public:
    Bench() {
        core::SetSettingsFilePath(m_dir.filePath("vorfi.dll"));
        app::MainWindowOptions options;
        options.logFileName = m_dir.filePath("vorsoc.dll");
        m_window = std::make_unique<app::TForm1>(options);
        m_button = m_window->findChild<QPushButton*>(QStringLiteral("BitBtn1"));
        m_window->findChild<QComboBox*>(QStringLiteral("CmbPortName"))->setEditText(link());
    }

    QString link() const { return m_dir.filePath("ttyLINK0"); }
    void pointAt(const testsupport::PtyPair& pty) {
        QFile::remove(link());
        QFile::link(pty.slavePath(), link());
    }
    void setReconnect(bool on) {
        m_window->findChild<QCheckBox*>(QStringLiteral("CheckBoxReconnect"))->setChecked(on);
    }
    bool start() {
        m_button->click();
        return m_window->Connected();
    }
    app::TForm1& window() { return *m_window; }
    bool captionStart() const { return m_button->text() == app::kStartCaption; }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<app::TForm1> m_window;
    QPushButton* m_button = nullptr;
};

void ComponentAlone(int idleSeconds) {
    testsupport::PtyPair pty;
    comm::TComm port;
    int hangups = 0;
    port.OnRequestHangup = [&](comm::TComm*) { ++hangups; };
    port.SetCommName(pty.slavePath());
    port.StartComm();
    pty.closeMaster();
    MsUntil([&] { return hangups > 0; });
    std::printf("component alone, hung up and left open:      CPU %.2f %% of a core over %d s (%d hang-up)\n",
                IdleCpuPercent(idleSeconds), idleSeconds, hangups);
    port.StopComm();
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 20;
    const int idleSeconds = argc > 2 ? std::atoi(argv[2]) : 3;

    ComponentAlone(idleSeconds);

    Bench bench;
    std::vector<double> toCaption;
    for (int round = 0; round < rounds; ++round) {
        testsupport::PtyPair pty;
        bench.pointAt(pty);
        if (!bench.start()) {
            std::printf("the port did not open\n");
            return 1;
        }
        pty.closeMaster();
        toCaption.push_back(MsUntil([&] { return bench.captionStart(); }));
    }
    Summarise("unplug to the caption \"启 动\":", toCaption);
    std::printf("after the loss, no reconnect:                 CPU %.2f %% of a core over %d s\n",
                IdleCpuPercent(idleSeconds), idleSeconds);

    bench.setReconnect(true);
    std::vector<double> toReopen;
    auto device = std::make_unique<testsupport::PtyPair>();
    bench.pointAt(*device);
    bench.start();
    for (int round = 0; round < rounds; ++round) {
        device->closeMaster();
        MsUntil([&] { return !bench.window().Connected(); });
        if (round == 0)
            std::printf("after the loss, watching for the device:      CPU %.2f %% of a core over %d s\n",
                        IdleCpuPercent(idleSeconds), idleSeconds);
        device = std::make_unique<testsupport::PtyPair>();
        bench.pointAt(*device);
        toReopen.push_back(MsUntil([&] { return bench.window().Connected(); }));
    }
    Summarise("device back to the port open again:", toReopen);
    return bench.window().Connected() ? 0 : 1;
}
