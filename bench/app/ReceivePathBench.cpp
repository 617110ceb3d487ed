// The main window's receive path under a flood and at a paced 1 MB/s: throughput with nothing
// lost, event-loop stalls, resident memory, CPU time per MB.
// Usage: QT_QPA_PLATFORM=offscreen bench_receive_path [flood MB (100)] [paced seconds (10)] [flood|paced]
// [paced rounds (3)]
//        (STALL_DETAIL=1 names every event that took the event loop over 20 ms; PAINT_DETAIL=1 names every
//        widget painted during the paced runs, with the area; WITHOUT_LOG=1 puts a file that is no
//        database in the log's place, so the program runs without its log: the log's share is the
//        difference; NUMBERS=1 fills the frames with numbers separated by commas, so that a plot has
//        eight curves to draw and a hundred more fields per frame to pass over; PLOT=1 opens the
//        live plot window beside the main window, fed by its receive path)
//        QT_QPA_PLATFORM=offscreen [PANE_BATCH=n (400)] [PANE_DETAIL=1] bench_receive_path 0 0 pane
//        (the monitor pane alone: CPU per batch of n HEX entries every batch interval)
//        bench_receive_path --xvfb [the same arguments]
//        (on the xcb platform: starts Xvfb with a 1920x1080 screen, shows the window as large as
//        the screen, and reports the X server's CPU apart from the program's)
#include "app/Controls.h"
#include "app/Main.h"
#include "bench/app/ProcStat.h"
#include "bench/app/XvfbServer.h"
#include "comm/SerialComm.h"
#include "core/SettingsLocation.h"
#include "plot/PlotWindow.h"
#include "tests/support/PtyPair.h"
#include "tests/support/TestFiles.h"
#include "ui/MessageSeam.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QPaintEvent>
#include <QScreen>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using bench::CpuSeconds;
using bench::ResidentKiB;
using bench::ThreadCpuSeconds;
using bench::ThreadCpuSecondsById;
using bench::ThreadName;
using Clock = std::chrono::steady_clock;

// Times the calling thread went to sleep (each one a wake-up later), or the whole process's.
long Sleeps(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return usage.ru_nvcsw;
}

// Printable bytes without line feeds, the same pattern for every run; with NUMBERS set, numbers
// with commas between them.
QByteArray Block(int size) {
    if (std::getenv("NUMBERS")) {
        QByteArray numbers;
        for (int i = 0; numbers.size() < size; ++i)
            numbers += QByteArray::number((i * 37) % 2001 / 10.0 - 100) + ", ";
        return numbers.left(size);
    }
    QByteArray block(size, '\0');
    for (int i = 0; i < size; ++i)
        block[i] = static_cast<char>(' ' + (i * 7) % 95);
    return block;
}

// How long the event loop takes to deliver an event posted every 10 ms from another thread:
// what a click or a repaint waits for while the receive path works.
class LatencyProbe : public QObject {
public:
    void start() {
        m_latenciesMs.clear();
        m_running = true;
        m_thread = std::thread([this] {
            while (m_running) {
                QCoreApplication::postEvent(this, new ProbeEvent(Clock::now()));
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
    }
    void stop() {
        m_running = false;
        m_thread.join();
        QCoreApplication::sendPostedEvents(this);
    }
    double percentile(double p) const {
        if (m_latenciesMs.empty())
            return 0;
        std::vector<double> sorted = m_latenciesMs;
        std::sort(sorted.begin(), sorted.end());
        return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(p * sorted.size()))];
    }

protected:
    bool event(QEvent* event) override {
        if (event->type() != ProbeEvent::kType)
            return QObject::event(event);
        const auto posted = static_cast<ProbeEvent*>(event)->posted;
        m_latenciesMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - posted).count());
        return true;
    }

private:
    struct ProbeEvent : QEvent {
        static constexpr QEvent::Type kType = static_cast<QEvent::Type>(QEvent::User + 17);
        explicit ProbeEvent(Clock::time_point at) : QEvent(kType), posted(at) {}
        Clock::time_point posted;
    };
    std::atomic<bool> m_running{false};
    std::thread m_thread;
    std::vector<double> m_latenciesMs;
};

// Times every event the loop delivers at the top level: the longest of them is the longest
// time the loop could not react to anything else.
class TimingApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        if (m_paintDetail && m_splitting && event->type() == QEvent::Paint)
            PrintPaint(receiver, static_cast<QPaintEvent*>(event)->rect());
        if (m_splitting && event->type() == QEvent::Paint && IsMonitorViewport(receiver))
            return TimedMonitorPaint(receiver, event);
        if (m_depth++ > 0 || !(m_recording || m_splitting)) {
            const bool result = QApplication::notify(receiver, event);
            --m_depth;
            return result;
        }
        const auto before = Clock::now();
        const double cpuBefore = m_splitting ? ThreadCpuSeconds() : 0;
        // Taken before delivery: the event, and even its receiver, may be gone after it.
        const int type = event->type();
        const char* receiverClass = m_detail ? receiver->metaObject()->className() : nullptr;
        const bool result = QApplication::notify(receiver, event);
        if (m_splitting)
            m_eventCpu.add(type, ThreadCpuSeconds() - cpuBefore);
        if (m_recording) {
            m_durationsMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - before).count());
            if (m_detail && m_durationsMs.back() > 20)
                std::fprintf(stderr, "stall %.1f ms: event %d to a %s\n", m_durationsMs.back(), type,
                             receiverClass);
        }
        --m_depth;
        return result;
    }

    // The thread's CPU time inside the events the loop delivers, by kind (each event with all
    // it does, nested events included).
    struct EventCpu {
        double updates = 0; // widgets painted and the window put on the screen
        long updateCount = 0;
        double monitorLines = 0; // of which the monitor pane's paintEvent: its lines drawn
        double others = 0;       // timers and the port's wake-ups among them

        void add(int type, double seconds) {
            if (type == QEvent::UpdateRequest || type == QEvent::UpdateLater || type == QEvent::Paint ||
                type == QEvent::Expose) {
                updates += seconds;
                ++updateCount;
            } else {
                others += seconds;
            }
        }
        double total() const { return updates + others; }
    };
    void split(bool on) {
        if (on)
            m_eventCpu = {};
        m_splitting = on;
    }
    const EventCpu& eventCpu() const { return m_eventCpu; }
    void record(bool on) {
        if (on)
            m_durationsMs.clear();
        m_recording = on;
    }
    double longest(double p) const {
        if (m_durationsMs.empty())
            return 0;
        std::vector<double> sorted = m_durationsMs;
        std::sort(sorted.begin(), sorted.end());
        return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(p * sorted.size()))];
    }

private:
    int m_depth = 0;
    bool m_recording = false;
    bool m_splitting = false;
    EventCpu m_eventCpu;
    const bool m_detail = std::getenv("STALL_DETAIL") != nullptr;      // names every event over 20 ms
    const bool m_paintDetail = std::getenv("PAINT_DETAIL") != nullptr; // every widget painted while paced

    static bool IsMonitorViewport(QObject* receiver) {
        const auto* pane = qobject_cast<monitor::MonitorPane*>(receiver->parent());
        return pane != nullptr && receiver == pane->viewport();
    }
    bool TimedMonitorPaint(QObject* receiver, QEvent* event) {
        ++m_depth;
        const double before = ThreadCpuSeconds();
        const bool result = QApplication::notify(receiver, event);
        m_eventCpu.monitorLines += ThreadCpuSeconds() - before;
        --m_depth;
        return result;
    }

    static void PrintPaint(QObject* widget, QRect area) {
        std::fprintf(stderr, "paint %s %s in %s: %dx%d at %d,%d\n", widget->metaObject()->className(),
                     qPrintable(widget->objectName()),
                     widget->parent() ? widget->parent()->metaObject()->className() : "", area.width(),
                     area.height(), area.x(), area.y());
    }
    std::vector<double> m_durationsMs;
};

TimingApplication* g_application = nullptr;
bench::XvfbServer* g_xvfb = nullptr; // set on the xcb platform under the benchmark's own Xvfb

// On a real platform a window is painted only once the server has shown it.
void WaitUntilExposed(QWidget& window) {
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (!(window.windowHandle() && window.windowHandle()->isExposed()) && Clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!window.windowHandle()->isExposed())
        qFatal("the window was not shown on the screen");
}

struct Session {
    QTemporaryDir dir;
    testsupport::PtyPair pty;
    std::unique_ptr<app::TForm1> window;
    std::unique_ptr<plot::PlotWindow> plot; // with PLOT set
    std::atomic<qint64> received{0};
    double handlerSeconds = 0;    // inside the window's receive handler (framing, entry, log)
    double handlerCpuSeconds = 0; // the same, CPU time

    explicit Session(bool hexMode) {
        QDir::setCurrent(dir.path());
        core::SetSettingsFilePath(dir.filePath(QStringLiteral("vorfi.dll")));
        if (std::getenv("WITHOUT_LOG"))
            testsupport::WriteFileBytes(dir.filePath(QStringLiteral("vorsoc.dll")), "no database");
        app::MainWindowOptions options;
        options.sysfsRoot = dir.filePath(QStringLiteral("sysfs"));
        options.logFileName = dir.filePath(QStringLiteral("vorsoc.dll"));
        window = std::make_unique<app::TForm1>(options);
        window->findChild<app::RadioGroup*>(QStringLiteral("RadioGroup2"))->SetItemIndex(hexMode ? 1 : 0);
        window->findChild<app::RadioGroup*>(QStringLiteral("RadioGroup3"))->SetItemIndex(1);
        window->findChild<QComboBox*>(QStringLiteral("CmbPortName"))->setEditText(pty.slavePath());
        if (g_xvfb != nullptr) // as large as the screen, as a maximised window is
            window->setGeometry(window->screen()->availableGeometry());
        else
            window->resize(1280, 800);
        window->show();
        WaitUntilExposed(*window);
        if (std::getenv("PLOT"))
            OpenPlot();
        window->BitBtn1Click();
        if (!window->Connected())
            qFatal("the port did not open");
        // Count bytes on their way into the window's handler.
        auto handler = window->Comm1().OnReceiveData;
        window->Comm1().OnReceiveData = [this, handler](comm::TComm* sender, const char* data,
                                                        std::uint16_t length) {
            received += length;
            const auto before = Clock::now();
            const double cpuBefore = ThreadCpuSeconds();
            handler(sender, data, length);
            handlerCpuSeconds += ThreadCpuSeconds() - cpuBefore;
            handlerSeconds += std::chrono::duration<double>(Clock::now() - before).count();
        };
    }

    void OpenPlot() {
        plot = std::make_unique<plot::PlotWindow>();
        plot->resize(900, 560);
        plot->show();
        WaitUntilExposed(*plot);
        window->SetReceivedFrameListener(
            [target = plot.get()](const QString& frame, bool hexMode) { target->AddFrame(frame, hexMode); });
    }

    // What the plot took, for the report line.
    std::string plotted() const {
        if (!plot)
            return "";
        return "; the plot drew " + std::to_string(plot->Store().PointCount()) + " points";
    }

    // Runs the event loop until the bytes arrived; returns the moment the last one did.
    Clock::time_point waitFor(qint64 bytes) {
        QEventLoop loop;
        Clock::time_point arrived;
        QTimer check;
        QObject::connect(&check, &QTimer::timeout, &loop, [&] {
            if (received >= bytes)
                loop.quit();
        });
        auto handler = window->Comm1().OnReceiveData;
        window->Comm1().OnReceiveData = [&, handler](comm::TComm* sender, const char* data,
                                                     std::uint16_t length) {
            handler(sender, data, length);
            if (received >= bytes)
                arrived = Clock::now();
        };
        check.start(100); // the harness's own wake-ups count in the CPU figures: few of them
        loop.exec();
        window->Comm1().OnReceiveData = handler;
        return arrived;
    }

    // Frames in the log and the characters they hold.
    std::pair<qint64, qint64> logged() {
        QSqlQuery query(QSqlDatabase::database(window->LogConnectionName()));
        query.exec(QStringLiteral("SELECT count(*), total(length(SCMD)) FROM Products2"));
        query.next();
        return {query.value(0).toLongLong(), static_cast<qint64>(query.value(1).toDouble())};
    }

    ~Session() {
        window->SetReceivedFrameListener({});
        plot.reset();
        window->BitBtn1Click();
        window.reset();
        QDir::setCurrent(QDir::tempPath());
    }
};

void Flood(bool hexMode, qint64 totalBytes) {
    Session session(hexMode);
    const QByteArray block = Block(64 * 1024);
    LatencyProbe stalls;
    const double cpuBefore = CpuSeconds(RUSAGE_SELF);
    const double uiCpuBefore = CpuSeconds(RUSAGE_THREAD);
    const auto started = Clock::now();
    stalls.start();
    g_application->record(true);
    Clock::time_point deviceDone;
    std::thread device([&] {
        for (qint64 sent = 0; sent < totalBytes; sent += block.size())
            session.pty.deviceWrite(
                block.left(static_cast<int>(std::min<qint64>(block.size(), totalBytes - sent))));
        deviceDone = Clock::now();
    });
    const auto arrived = session.waitFor(totalBytes);
    const double seconds = std::chrono::duration<double>(arrived - started).count();
    g_application->record(false);
    stalls.stop();
    device.join();
    const double writeSeconds = std::chrono::duration<double>(deviceDone - started).count();
    const double cpu = CpuSeconds(RUSAGE_SELF) - cpuBefore;
    const double uiCpu = CpuSeconds(RUSAGE_THREAD) - uiCpuBefore;
    session.window->Monitor().FlushPending();
    const auto [rows, characters] = session.logged();
    const qint64 expectedCharacters = hexMode ? 3 * totalBytes : totalBytes;
    std::printf("%s flood: device wrote for %.2f s; ", hexMode ? "HEX" : "TXT", writeSeconds);
    std::printf(
        "%s flood: %.1f MB in %.2f s = %.1f MB/s, %.0f frames/s; frames counted %lld, logged %lld, "
        "characters logged %lld of %lld (%s); posted-event latency p99 %.1f ms, max %.1f ms; single "
        "event dispatch p99 %.2f ms, max %.1f ms; CPU %.3f s/MB (user-interface thread %.3f, its "
        "receive handler %.3f); RSS %.0f MB%s\n",
        hexMode ? "HEX" : "TXT", totalBytes / 1e6, seconds, totalBytes / 1e6 / seconds,
        session.window->RXCounter() / seconds, static_cast<long long>(session.window->RXCounter()),
        static_cast<long long>(rows), static_cast<long long>(characters),
        static_cast<long long>(expectedCharacters),
        characters == expectedCharacters && rows == session.window->RXCounter() ? "nothing lost" : "LOSS",
        stalls.percentile(0.99), stalls.percentile(1.0), g_application->longest(0.99),
        g_application->longest(1.0), cpu / (totalBytes / 1e6), uiCpu / (totalBytes / 1e6),
        session.handlerSeconds / (totalBytes / 1e6), ResidentKiB() / 1024.0, session.plotted().c_str());
}

struct PacedFigures {
    double cpuPerMB = 0;     // the process, the device thread excluded
    double uiCpuPerMB = 0;   // the user-interface thread
    double handlerPerMB = 0; // wall time inside the window's receive handler
};

// Where the CPU time of a run goes: the user-interface thread by the events it delivers, the
// other threads of the process, and the X server (a process of its own).
class CpuSplit {
public:
    CpuSplit() : m_threadsBefore(ThreadCpuSecondsById()), m_xvfbBefore(g_xvfb ? g_xvfb->cpuSeconds() : 0) {
        g_application->split(true);
    }

    void Print(double megabytes, const Session& session, int deviceThread, double seconds) {
        g_application->split(false);
        const TimingApplication::EventCpu& events = g_application->eventCpu();
        double ui = 0;
        double xcbQueue = 0;
        double others = 0;
        for (const auto& [tid, after] : ThreadCpuSecondsById()) {
            const auto before = m_threadsBefore.find(tid);
            const double used = after - (before == m_threadsBefore.end() ? 0 : before->second);
            if (tid == getpid())
                ui = used;
            else if (ThreadName(tid) == "QXcbEventQueue")
                xcbQueue += used;
            else if (tid != deviceThread)
                others += used;
        }
        const auto perMB = [megabytes](double value) { return value / megabytes; };
        // The handler runs inside the port's timer and wake-up events: it is taken out of them.
        const double handlerCpu = session.handlerCpuSeconds;
        std::printf(
            "  split, CPU s per MB: user-interface thread %.3f = receive handler %.3f + painting and "
            "putting on the screen %.3f (%.0f times a second; the monitor's lines drawn %.3f of it) + other "
            "events (timers, wake-ups) %.3f + "
            "the event loop between events %.3f; other threads (the port's reader and writer) %.3f",
            perMB(ui), perMB(handlerCpu), perMB(events.updates), events.updateCount / seconds,
            perMB(events.monitorLines), perMB(std::max(0.0, events.others - handlerCpu)),
            perMB(std::max(0.0, ui - events.total())), perMB(others));
        if (g_xvfb)
            std::printf("; xcb event thread %.3f; the X server (another process) %.3f", perMB(xcbQueue),
                        perMB(g_xvfb->cpuSeconds() - m_xvfbBefore));
        std::printf("\n");
    }

private:
    std::map<int, double> m_threadsBefore;
    double m_xvfbBefore;
};

PacedFigures Paced(bool hexMode, int seconds) {
    Session session(hexMode);
    const QByteArray block = Block(1024);
    const qint64 totalBytes = qint64(seconds) * 1000 * block.size();
    std::atomic<double> deviceCpu{0};
    std::atomic<int> deviceThread{0};
    CpuSplit split;
    const double cpuBefore = CpuSeconds(RUSAGE_SELF);
    const double uiCpuBefore = CpuSeconds(RUSAGE_THREAD);
    const long uiSleepsBefore = Sleeps(RUSAGE_THREAD);
    std::thread device([&] {
        deviceThread = static_cast<int>(gettid());
        auto next = Clock::now();
        for (int i = 0; i < seconds * 1000; ++i) {
            next += std::chrono::milliseconds(1);
            std::this_thread::sleep_until(next);
            session.pty.deviceWrite(block);
        }
        deviceCpu = CpuSeconds(RUSAGE_THREAD);
    });
    session.waitFor(totalBytes);
    const long uiSleeps = Sleeps(RUSAGE_THREAD) - uiSleepsBefore;
    device.join();
    const double megabytes = totalBytes / 1e6;
    const PacedFigures figures{(CpuSeconds(RUSAGE_SELF) - cpuBefore - deviceCpu) / megabytes,
                               (CpuSeconds(RUSAGE_THREAD) - uiCpuBefore) / megabytes,
                               session.handlerSeconds / megabytes};
    session.window->Monitor().FlushPending();
    const auto [rows, characters] = session.logged();
    const qint64 expectedCharacters = hexMode ? 3 * totalBytes : totalBytes;
    std::printf(
        "%s paced 1 KiB/ms for %d s: %.3f CPU s per MB (device thread excluded; user-interface thread "
        "%.3f, its receive handler %.3f; the user-interface thread woken %.0f times a second), %lld frames "
        "counted, %lld logged (%s), RSS %.0f MB%s\n",
        hexMode ? "HEX" : "TXT", seconds, figures.cpuPerMB, figures.uiCpuPerMB, figures.handlerPerMB,
        static_cast<double>(uiSleeps) / seconds, static_cast<long long>(session.window->RXCounter()),
        static_cast<long long>(rows),
        std::getenv("WITHOUT_LOG")                                                ? "without the log"
        : characters == expectedCharacters && rows == session.window->RXCounter() ? "nothing lost"
                                                                                  : "LOSS",
        ResidentKiB() / 1024.0, session.plotted().c_str());
    split.Print(megabytes, session, deviceThread, seconds);
    return figures;
}

// The machine's speed wanders (a virtual machine's more than most), so the paced runs take
// turns, HEX and TXT, and the median of each counts.
void PacedRounds(int seconds, int rounds) {
    std::vector<double> hex;
    std::vector<double> txt;
    for (int round = 0; round < rounds; ++round) {
        hex.push_back(Paced(true, seconds).cpuPerMB);
        txt.push_back(Paced(false, seconds).cpuPerMB);
    }
    std::sort(hex.begin(), hex.end());
    std::sort(txt.begin(), txt.end());
    std::printf(
        "paced 1 KiB/ms, median of %d rounds: HEX %.3f, TXT %.3f CPU s per MB (range %.3f-%.3f, %.3f-%.3f)\n",
        rounds, hex[hex.size() / 2], txt[txt.size() / 2], hex.front(), hex.back(), txt.front(), txt.back());
}

// The monitor pane alone: batches of HEX entries every batch interval, as a flood brings them;
// the user-interface thread's CPU time per batch, appending and painting together.
void PaneBatches() {
    monitor::MonitorPane pane;
    pane.resize(1200, 600);
    pane.show();
    const QString entry = QStringLiteral("RX: ") + QString(3072, QLatin1Char('A')) +
                          QStringLiteral("  2021-03-02 00:30:05:123");
    std::vector<double> batchMs;
    const int batchSize = std::getenv("PANE_BATCH") ? std::atoi(std::getenv("PANE_BATCH")) : 400;
    for (int batch = 0; batch < 100; ++batch) {
        const double before = ThreadCpuSeconds();
        for (int i = 0; i < batchSize; ++i)
            pane.AppendEntry(entry, monitor::kRxEntryColour);
        pane.FlushPending();
        const double flushed = ThreadCpuSeconds();
        QEventLoop interval; // layout, paint and any repaint that waits for its time
        QTimer::singleShot(monitor::MonitorPane::kBatchIntervalMs, &interval, &QEventLoop::quit);
        interval.exec();
        batchMs.push_back((ThreadCpuSeconds() - before) * 1000);
        if (std::getenv("PANE_DETAIL"))
            std::printf("batch %d: append %.2f ms, events %.2f ms CPU, entries %lld\n", batch,
                        (flushed - before) * 1000, batchMs.back() - (flushed - before) * 1000,
                        static_cast<long long>(pane.EntryCount()));
    }
    std::sort(batchMs.begin(), batchMs.end());
    std::printf("pane: batches of %d HEX entries every %d ms: CPU per batch median %.2f ms, p99 %.2f ms, max "
                "%.2f ms; "
                "%lld entries kept; RSS %.0f MB\n",
                batchSize, monitor::MonitorPane::kBatchIntervalMs, batchMs[batchMs.size() / 2],
                batchMs[batchMs.size() * 99 / 100], batchMs.back(), static_cast<long long>(pane.EntryCount()),
                ResidentKiB() / 1024.0);
}

} // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    // The X server outlives the application, which closes its connection first.
    const std::unique_ptr<bench::XvfbServer> xvfb = bench::StartXvfbIfAsked(argc, argv);
    g_xvfb = xvfb.get();
    TimingApplication application(argc, argv);
    g_application = &application;
    ui::SetMessageHandler([](const ui::MessageRequest& request) {
        std::fprintf(stderr, "message: %s\n", qPrintable(request.text));
        return ui::MessageAnswer::Ok;
    });
    const qint64 floodBytes = (argc > 1 ? std::atoll(argv[1]) : 100) * 1000 * 1000;
    const int pacedSeconds = argc > 2 ? std::atoi(argv[2]) : 10;
    const std::string only = argc > 3 ? argv[3] : "";
    const int pacedRounds = argc > 4 ? std::max(1, std::atoi(argv[4])) : 3;
    if (only.empty() || only == "flood") {
        Flood(true, floodBytes);
        Flood(false, floodBytes);
    }
    if (only == "pane")
        PaneBatches();
    if (only.empty() || only == "paced")
        PacedRounds(pacedSeconds, pacedRounds);
    return 0;
}
