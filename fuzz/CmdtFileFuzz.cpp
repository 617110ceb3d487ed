// The command-set reader on arbitrary files, through the file store: reading never fails, and
// a table imported, changed and exported imports back exactly.
#include "commands/CmdtTable.h"
#include "core/ProfileStore.h"
#include "fuzz/FuzzText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

QString CommandSetPath() {
    // In memory where there is a memory file system: every write reaches the "disk".
    static const QTemporaryDir dir(QDir("/dev/shm").exists()
                                       ? QStringLiteral("/dev/shm/cmdt-fuzz-XXXXXX")
                                       : QDir::tempPath() + QStringLiteral("/cmdt-fuzz-XXXXXX"));
    return dir.filePath(QStringLiteral("fuzz.cmdt"));
}

void WriteFile(const QString& path, QByteArrayView bytes) {
    QFile file(path);
    fuzzing::Check(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "the input file can be written",
                   path);
    file.write(bytes.data(), bytes.size());
}

// Names the first field where the two tables differ, for the report of a broken invariant.
QString FirstDifference(const commands::CmdtTable& read, const commands::CmdtTable& expected) {
    const auto show = [](const char* field, int row, const QString& got, const QString& wanted) {
        return QStringLiteral("%1 of row %2: read [%3] (%4), expected [%5] (%6)")
            .arg(QLatin1String(field))
            .arg(row + 1)
            .arg(got, QString::fromLatin1(got.toUtf8().toHex(' ')), wanted,
                 QString::fromLatin1(wanted.toUtf8().toHex(' ')));
    };
    for (int i = 0; i < commands::kRowCount; ++i) {
        const commands::CmdtRow& a = read.rows[i];
        const commands::CmdtRow& b = expected.rows[i];
        if (a.command != b.command)
            return show("command", i, a.command, b.command);
        if (a.period != b.period)
            return show("period", i, a.period, b.period);
        if (a.variant != b.variant)
            return show("variant", i, a.variant, b.variant);
        if (a.autoSend != b.autoSend || a.cycle != b.cycle)
            return show("flags", i, QString::number(a.autoSend * 2 + a.cycle),
                        QString::number(b.autoSend * 2 + b.cycle));
    }
    if (read.bottomVariant != expected.bottomVariant)
        return show("bottom variant", -1, read.bottomVariant, expected.bottomVariant);
    return QStringLiteral("the window-wide flags");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzzing::Input input = fuzzing::SplitInput(data, size);
    const int row = static_cast<int>(input.choice % commands::kRowCount);
    // The value's first half is a command, its second half a variant name; a pair stays whole.
    qsizetype half = input.value.size() / 2;
    if (half > 0 && input.value[half].isLowSurrogate())
        ++half;
    const QString command = input.value.left(half);
    const QString variant = input.value.mid(half);
    const QString path = CommandSetPath();
    WriteFile(path, input.file);

    // Every row but the changed one as imported: the whole table goes back as it was read.
    core::ProfileStore store(path);
    commands::CmdtTable table = commands::LoadCmdtTable(store);
    table.rows[row].command = command;
    table.rows[row].variant = variant;
    table.bottomVariant = variant;
    commands::StoreCmdtTable(store, table);
    // A value holds no line break: a lone CR read inside one goes back as a blank.
    for (commands::CmdtRow& r : table.rows) {
        r.command = fuzzing::AsReadBack(r.command);
        r.period = fuzzing::AsReadBack(r.period);
        r.variant = fuzzing::AsReadBack(r.variant);
    }
    table.bottomVariant = fuzzing::AsReadBack(table.bottomVariant);
    const commands::CmdtTable imported = commands::LoadCmdtTable(store);
    if (imported != table)
        fuzzing::Fail("an exported table imports back exactly", FirstDifference(imported, table));
    return 0;
}
