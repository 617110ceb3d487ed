// A monitor pane at its bounds (100 000 entries, 16 Mi characters): how long the event loop is
// held by a search as the find bar runs it (count every match, find the first, mark the screen),
// by next and previous, and by following a batch of new entries; and by resuming a view paused
// while a pane's worth of entries queued.
// Usage: QT_QPA_PLATFORM=offscreen bench_monitor [rounds (5)]
#include "monitor/FindBar.h"
#include "monitor/MonitorPane.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace {

// A received HEX frame of 50 bytes as the pane shows it, with its stamp.
QString HexEntry(QRandomGenerator& random) {
    QByteArray bytes(50, 0);
    for (char& byte : bytes)
        byte = static_cast<char>(random.bounded(256));
    return QStringLiteral("RX: ") + QString::fromLatin1(bytes.toHex(' ').toUpper()) +
           QStringLiteral("   2021-03-02 00:30:05:123");
}

double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The median and the longest of a few runs, in milliseconds of the clock and of the thread's CPU
// (the machine may be shared: the CPU time is the steadier figure).
void Report(const char* what, int rounds, const std::function<void()>& run) {
    std::vector<double> times;
    std::vector<double> cpu;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        const double cpuBefore = ThreadCpuMs();
        timer.start();
        run();
        QCoreApplication::processEvents(); // the repaint of the marks
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        cpu.push_back(ThreadCpuMs() - cpuBefore);
    }
    std::sort(times.begin(), times.end());
    std::sort(cpu.begin(), cpu.end());
    std::printf("%-52s median %7.1f ms (CPU %7.1f)   longest %7.1f ms (CPU %7.1f)\n", what,
                times[times.size() / 2], cpu[cpu.size() / 2], times.back(), cpu.back());
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* pane = new monitor::MonitorPane(&window);
    bool hexMode = false;
    auto* bar = new monitor::FindBar(
        *pane, [&] { return hexMode; }, &window);
    layout->addWidget(bar);
    layout->addWidget(pane);
    window.resize(1280, 600);
    window.show();

    QRandomGenerator random(16);
    for (int n = 0; n < 100000; ++n)
        pane->AppendEntry(HexEntry(random), monitor::kRxEntryColour);
    pane->FlushPending();
    QCoreApplication::processEvents();
    std::printf("pane: %lld entries, %lld characters\n", static_cast<long long>(pane->EntryCount()),
                static_cast<long long>(pane->Entries().Characters()));

    auto* field = bar->findChild<QLineEdit*>(QStringLiteral("FindText"));
    auto* matchCase = bar->findChild<QCheckBox*>(QStringLiteral("FindCase"));
    bar->Open();
    const auto search = [&](const QString& text, bool hex, bool caseSensitive) {
        hexMode = hex;
        matchCase->blockSignals(true);
        matchCase->setChecked(caseSensitive);
        matchCase->blockSignals(false);
        field->setText(text);
        return [bar] { bar->Search(); };
    };
    Report("text \"0A 0D\", any case (found often)", rounds, search(QStringLiteral("0A 0D"), false, false));
    Report("text \"0A 0D\", same case", rounds, search(QStringLiteral("0A 0D"), false, true));
    Report("text \"2021-03-02\", any case (in every entry)", rounds,
           search(QStringLiteral("2021-03-02"), false, false));
    Report("text \"not there\", any case", rounds, search(QStringLiteral("not there"), false, false));
    Report("HEX bytes \"0a0d\"", rounds, search(QStringLiteral("0a0d"), true, false));
    Report("HEX bytes \"DE AD\" (rare)", rounds, search(QStringLiteral("DE AD"), true, false));
    std::printf("  (\"DE AD\": %lld matches)\n", static_cast<long long>(bar->MatchCount()));
    Report("next match of \"DE AD\"", rounds, [bar] { bar->FindNext(); });
    Report("previous match of \"DE AD\"", rounds, [bar] { bar->FindPrevious(); });
    Report("a batch of 400 new entries, HEX bytes followed", rounds, [&] {
        for (int n = 0; n < 400; ++n)
            pane->AppendEntry(HexEntry(random), monitor::kRxEntryColour);
        pane->FlushPending();
    });
    bar->Close();
    Report("resuming after 100 000 entries queued while paused", rounds, [&] {
        pane->SetPaused(true);
        for (int n = 0; n < 100000; ++n)
            pane->AppendEntry(HexEntry(random), monitor::kRxEntryColour);
        const double cpuBefore = ThreadCpuMs();
        pane->SetPaused(false);
        QCoreApplication::processEvents();
        std::printf("  the resume alone: CPU %.1f ms\n", ThreadCpuMs() - cpuBefore);
    });
    return 0;
}
