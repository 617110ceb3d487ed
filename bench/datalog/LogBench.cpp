// The log under load: frames inserted one statement each, as the receive path does; then a
// full load of 65 536 records exported in each format, as the data management window does.
// Usage: bench_datalog [frames]
#include "datalog/LogDatabase.h"
#include "datalog/LogQuery.h"
#include "datalog/TableExport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// nsecsElapsed is in nanoseconds, so dividing by 1e9 gives seconds.
double Seconds(const QElapsedTimer& timer) {
    return timer.nsecsElapsed() / 1e9;
}

// Stamps come from i: minutes i / 60000 % 60, seconds i / 1000 % 60, milliseconds i % 1000; i =
// 61234 gives "09:01:01:234", and past 3 600 000 frames the stamps repeat.
void BenchInserts(datalog::LogDatabase& log, int frames) {
    const QString frame = QStringLiteral("01 03 02 00 2A 39 9B ");
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < frames; ++i)
        log.LogFrame(frame, QStringLiteral("2021-01-28 09:%1:%2:%3")
                                .arg(i / 60000 % 60, 2, 10, QLatin1Char('0'))
                                .arg(i / 1000 % 60, 2, 10, QLatin1Char('0'))
                                .arg(i % 1000, 3, 10, QLatin1Char('0')));
    std::printf("insert: %d frames in %.3f s: %.0f inserts/s\n", frames, Seconds(timer),
                frames / Seconds(timer));
}

void BenchExports(const datalog::LogDatabase& log, const QTemporaryDir& dir) {
    QElapsedTimer timer;
    timer.start();
    QSqlQueryModel model;
    QSqlQuery query(QSqlDatabase::database(log.ConnectionName()));
    // The range runs from 1899-12-30 to 9999-01-01 so any stamp falls inside, and the count is
    // capped at kMaxRecordCount.
    query.exec(datalog::BuildSelectStatement(QDate(1899, 12, 30), QTime(0, 0), QDate(9999, 1, 1), QTime(0, 0),
                                             datalog::kMaxRecordCount));
    // QSqlQueryModel fetches rows in batches, so the loop fetches until none remain and the load
    // time covers every record.
    model.setQuery(std::move(query));
    while (model.canFetchMore())
        model.fetchMore();
    std::printf("load: %d records in %.3f s\n", model.rowCount(), Seconds(timer));

    timer.restart();
    // One snapshot is reused for all three formats, so each export time covers only the writing.
    const datalog::ExportTable table = datalog::TableFromModel(model);
    std::printf("snapshot of the grid: %.3f s\n", Seconds(timer));
    const struct {
        datalog::ExportFormat format;
        const char* name;
    } formats[] = {{datalog::ExportFormat::Xls, "xls"},
                   {datalog::ExportFormat::Csv, "csv"},
                   {datalog::ExportFormat::Xlsx, "xlsx"}};
    for (const auto& f : formats) {
        int ticks = 0;
        timer.restart();
        // Each file goes into the temporary folder; the callback counts how often SaveTable
        // reports progress.
        datalog::SaveTable(table, dir.filePath(QStringLiteral("bench.") + QLatin1String(f.name)), f.format,
                           [&] { ++ticks; });
        std::printf("export %s: %.3f s, progress called %d times\n", f.name, Seconds(timer), ticks);
    }
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // A non-numeric count becomes 0 frames, since atoi returns 0.
    const int frames = argc > 1 ? std::atoi(argv[1]) : 100000;
    QTemporaryDir dir;
    datalog::LogDatabase log;
    log.Open(dir.filePath(datalog::kLogFileName));
    BenchInserts(log, frames);
    BenchExports(log, dir);
    return 0;
}
