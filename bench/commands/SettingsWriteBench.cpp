// What closing the command window costs: its 83 keys written into a settings file that also
// holds the main window's section, one rewrite per key (as they were written before) and in
// one rewrite, then the window's own close answered Yes. Each rewrite reaches the disk, so
// run it on the disk the program lives on: the default folder is a temporary one inside the
// current directory.
// Usage: QT_QPA_PLATFORM=offscreen bench_settings_write [rounds (20)] [folder (.)]
#include "commands/CmdtTable.h"
#include "commands/CommandWindow.h"
#include "core/ProfileStore.h"
#include "core/SettingsKeys.h"
#include "core/SettingsLocation.h"
#include "tests/support/IdleMainWindow.h"
#include "ui/MessageSeam.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// Each row's command holds n + round as two lower-case hexadecimal digits, so row 5 in round 1
// gives "01 03 00 06 00 01 停止", and consecutive rounds store different commands; periods run from
// 100 up, and odd and even rows alternate between the two variants.
commands::CmdtTable SampleTable(int round) {
    commands::CmdtTable table;
    for (int n = 0; n < commands::kRowCount; ++n) {
        table.rows[n].command =
            QStringLiteral("01 03 00 %1 00 01 停止").arg(n + round, 2, 16, QLatin1Char('0'));
        table.rows[n].period = QString::number(100 + n);
        table.rows[n].variant = n % 2 ? QStringLiteral("CRC16定义") : QStringLiteral("CRC-16 (Modbus)");
    }
    return table;
}

// The keys and values StoreCmdtTable writes, in its order.
std::vector<std::pair<QString, QString>> StoredKeys(const commands::CmdtTable& table,
                                                    const QString& scratch) {
    // Removing the scratch file first means the store below holds only what this StoreCmdtTable
    // call writes.
    QFile::remove(scratch);
    core::ProfileStore collect(scratch);
    commands::StoreCmdtTable(collect, table);
    std::vector<std::pair<QString, QString>> stored;
    // Reading back in CmdtKeysInWriteOrder gives the key-by-key loop the same order StoreCmdtTable
    // uses; a key it did not write comes back as the empty default.
    for (const QString& key : commands::CmdtKeysInWriteOrder())
        stored.emplace_back(key, collect.ReadString(core::kCmdtSection, key, {}));
    return stored;
}

// Keeps one elapsed time per round, in milliseconds; print sorts them and takes the element at
// size / 2 as the median, so with 20 rounds that is the 11th smallest, and at least one sample is
// needed.
struct Figures {
    std::vector<double> ms;
    void add(const QElapsedTimer& timer) { ms.push_back(timer.nsecsElapsed() / 1e6); }
    void print(const char* what) {
        std::sort(ms.begin(), ms.end());
        std::printf("%-34s median %8.2f ms   min %8.2f   max %8.2f   (%zu rounds)\n", what, ms[ms.size() / 2],
                    ms.front(), ms.back(), ms.size());
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // A non-numeric or zero count becomes 1 round, so every Figures gets at least one sample.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    // QTemporaryDir fills in the XXXXXX and removes the folder when main returns.
    QTemporaryDir dir(QString::fromLocal8Bit(argc > 2 ? argv[2] : ".") +
                      QStringLiteral("/bench-settings-XXXXXX"));
    if (!dir.isValid()) {
        std::fprintf(stderr, "cannot make a folder there\n");
        return 1;
    }
    const QString path = dir.filePath(core::kSettingsFileName);
    core::ProfileStore store(path);
    // The main window's keys go in as one committed batch, so the file holds that section beside
    // the command table for every rewrite below.
    core::ProfileBatch main(store);
    for (const char* key : {"ADAAREFTDPNAG", "ADABREFTDFSAG", "ADAAREFPPFSAG", "ADAARBZTDFSAG",
                            "ADAARSBTDFSAG", "ADAAREFTDFSAG", "ADAAREFRDFSAG", "ADAACCFDDFSAG",
                            "ADAAREFDDFSAG", "ADABREFDDFSAG", "ADACREFDDFSAG"})
        main.WriteString(core::kSettingSection, QLatin1String(key), QStringLiteral("1"));
    main.Commit();
    // Seeding the table before the loop lets the first timed read find a stored command in row 0.
    commands::StoreCmdtTable(store, SampleTable(0));

    Figures keyByKey;
    Figures oneRewrite;
    Figures windowClose;
    Figures tableRead;
    QElapsedTimer timer;
    for (int round = 1; round <= rounds; ++round) {
        timer.start();
        // An empty first command means the table did not load, and the run stops with status 1.
        if (commands::LoadCmdtTable(store).rows[0].command.isEmpty())
            return 1;
        tableRead.add(timer);

        // The values are collected before the timer starts, so only the per-key writes are timed.
        const auto stored = StoredKeys(SampleTable(round), path + QStringLiteral(".scratch"));
        timer.start();
        for (const auto& [key, value] : stored)
            store.WriteString(core::kCmdtSection, key, value);
        keyByKey.add(timer);

        timer.start();
        // round + 1 makes the single rewrite store values that differ from those just written key
        // by key.
        commands::StoreCmdtTable(store, SampleTable(round + 1));
        oneRewrite.add(timer);
    }

    // The window is pointed at the bench file, and every message is answered Yes, so each close
    // goes through its store without waiting on a dialog.
    core::SetSettingsFilePath(path);
    ui::SetMessageHandler([](const ui::MessageRequest&) { return ui::MessageAnswer::Yes; });
    testsupport::IdleMainWindow mainWindow;
    commands::TForm9 window(mainWindow);
    for (int round = 1; round <= rounds; ++round) {
        window.ApplyTable(SampleTable(round));
        window.show();
        timer.start();
        window.close();
        windowClose.add(timer);
    }
    // The handler is reset once the timed closes are done.
    ui::SetMessageHandler({});
    // The file must then hold exactly the table the window shows, or the figures are not printed.
    if (commands::LoadCmdtTable(store) != window.CurrentTable()) {
        std::fprintf(stderr, "the close did not store the table\n");
        return 1;
    }
    std::printf("settings file %s, %lld bytes\n", qPrintable(path),
                static_cast<long long>(QFileInfo(path).size()));
    keyByKey.print("83 keys, one rewrite each");
    oneRewrite.print("83 keys, one rewrite");
    windowClose.print("command window close (Yes)");
    tableRead.print("83 keys read, one read each");
    return 0;
}
