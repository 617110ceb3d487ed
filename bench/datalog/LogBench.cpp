// Inserts frames one statement each, as the receive path does, and prints the rate.
// Usage: bench_datalog [frames]
#include "datalog/LogDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const int frames = argc > 1 ? std::atoi(argv[1]) : 100000;
    QTemporaryDir dir;
    datalog::LogDatabase log;
    log.Open(dir.filePath(datalog::kLogFileName));

    const QString frame = QStringLiteral("01 03 02 00 2A 39 9B ");
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < frames; ++i)
        log.LogFrame(frame, QStringLiteral("2021-01-28 09:05:%1:%2")
                                .arg(i / 1000 % 60, 2, 10, QLatin1Char('0'))
                                .arg(i % 1000, 3, 10, QLatin1Char('0')));
    const double seconds = timer.nsecsElapsed() / 1e9;
    std::printf("%d inserts in %.3f s: %.0f inserts/s\n", frames, seconds, frames / seconds);
    return 0;
}
