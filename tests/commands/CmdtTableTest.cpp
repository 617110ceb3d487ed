// The "Cmdt" section as a value: defaults, the flag rule, the write order, files of the
// Windows program.
#include "commands/CmdtTable.h"
#include "core/ProfileStore.h"
#include "tests/support/TestFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using commands::CmdtTable;
using commands::LoadCmdtTable;

TEST(CmdtTable, MissingFileGivesTheDefaults) {
    QTemporaryDir dir;
    // Loading from a file that does not exist gives the default table and no error.
    const CmdtTable table = LoadCmdtTable(core::ProfileStore(dir.filePath(QStringLiteral("none.cmdt"))));
    EXPECT_EQ(table, CmdtTable{});
    // The defaults are spelled out here as well, so a change to CmdtTable{} itself also fails the
    // test.
    for (const auto& row : table.rows) {
        EXPECT_EQ(row.command, QString());
        EXPECT_EQ(row.period, QStringLiteral("100"));
        EXPECT_FALSE(row.autoSend);
        EXPECT_FALSE(row.cycle);
        EXPECT_EQ(row.variant, QStringLiteral("CRC-16 (Modbus)"));
    }
    EXPECT_FALSE(table.allRowsAutoSend);
    EXPECT_TRUE(table.hexMode);
    EXPECT_EQ(table.bottomVariant, QStringLiteral("CRC-16 (Modbus)"));
}

// Flags are read as whole numbers, in hexadecimal when prefixed with 0x or 0X. Any value other
// than zero is on, negatives included. Text that is not a number falls back to the field's
// default.
TEST(CmdtTable, FlagsAreWholeNumbersOtherThanZeroAndFallBackOtherwise) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("flags.cmdt"));
    testsupport::WriteFileBytes(path, "[Cmdt]\r\n"
                                      "ADASDHFER17=0x1\r\n"  // row 1 auto-send: hexadecimal 1
                                      "ADASDHFER18=2\r\n"    // row 2 auto-send
                                      "ADASDHFER19=abc\r\n"  // row 3 auto-send: default (off)
                                      "ADASDHFER1=0X10\r\n"  // row 1 cycle
                                      "ADASDHFER2=0\r\n"     // row 2 cycle
                                      "ADASDFEER2=abc\r\n"   // mode: default (HEX)
                                      "ADASDHFER33=-1\r\n"); // all rows
    const CmdtTable table = LoadCmdtTable(core::ProfileStore(path));
    EXPECT_TRUE(table.rows[0].autoSend);
    EXPECT_TRUE(table.rows[1].autoSend);
    EXPECT_FALSE(table.rows[2].autoSend);
    EXPECT_TRUE(table.rows[0].cycle);
    EXPECT_FALSE(table.rows[1].cycle);
    EXPECT_TRUE(table.hexMode);
    EXPECT_TRUE(table.allRowsAutoSend);

    // An explicit 0 for the mode key gives text mode, which shows that "abc" above fell back to
    // the default rather than counting as on.
    testsupport::WriteFileBytes(path, "[Cmdt]\r\nADASDFEER2=0\r\n");
    EXPECT_FALSE(LoadCmdtTable(core::ProfileStore(path)).hexMode);
}

TEST(CmdtTable, NewFileHoldsTheSectionInWriteOrderWithFlagsAsOneAndZero) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("new.cmdt"));
    CmdtTable table;
    table.rows[0].command = QStringLiteral("01 02");
    table.rows[15].autoSend = true;
    core::ProfileStore store(path);
    commands::StoreCmdtTable(store, table);

    // Lines are split on '\n' only, so each keeps its trailing '\r'; the contains checks below
    // include it.
    const QList<QByteArray> lines = testsupport::ReadFileBytes(path).trimmed().split('\n');
    // One section header plus 83 keys: 32 + 33 + 1 + 17.
    ASSERT_EQ(lines.size(), 84);
    EXPECT_EQ(lines.first().trimmed(), "[Cmdt]");
    QStringList keys;
    for (qsizetype i = 1; i < lines.size(); ++i)
        keys.append(QString::fromLatin1(lines[i].left(lines[i].indexOf('='))));
    const QStringList expectedKeys = [] {
        QStringList expected;
        const auto add = [&expected](const char* stem, int first, int last) {
            for (int n = first; n <= last; ++n)
                expected.append(QString::fromLatin1(stem) + QString::number(n));
        };
        // Keys 1–16 hold the row commands and 17–32 the periods; the all-rows test below writes
        // periods under 17–32.
        add("ADASDAFER", 1, 32);
        // Keys 1–16 hold the cycle flags, 17–32 the auto-send flags, and 33 the all-rows flag.
        add("ADASDHFER", 1, 33);
        add("ADASDFEER", 2, 2);
        // Keys 1–16 hold the row variants and key 17 the bottom variant.
        add("ADASDFFER", 1, 17);
        return expected;
    }();
    EXPECT_EQ(keys, expectedKeys);
    EXPECT_EQ(keys.first(), QStringLiteral("ADASDAFER1"));
    EXPECT_EQ(keys.last(), QStringLiteral("ADASDFFER17"));
    // Row 16's auto-send flag is key 16 + 16 = 32, written as 1; row 15's is key 31, written as 0.
    EXPECT_TRUE(lines.contains("ADASDHFER32=1\r"));
    EXPECT_TRUE(lines.contains("ADASDHFER31=0\r"));
    // The default hex mode is written as 1.
    EXPECT_TRUE(lines.contains("ADASDFEER2=1\r"));
    EXPECT_EQ(LoadCmdtTable(core::ProfileStore(path)), table);
}

// An exported table imports back exactly, Chinese commands and variant names included, also
// those whose GBK bytes are valid UTF-8 and once came back garbled.
TEST(CmdtTable, ExportedTableImportsBackExactly) {
    const QString texts[] = {QStringLiteral("停止"),     QStringLiteral("状态"),   QStringLiteral("写"),
                             QStringLiteral("水"),       QStringLiteral("时"),     QStringLiteral("帧"),
                             QStringLiteral("查询温度"), QStringLiteral("唷班啊"), QStringLiteral("€ 5")};
    CmdtTable table;
    for (int i = 0; i < commands::kRowCount; ++i) {
        // The index makes every row's command distinct, so a row swapped with another would not
        // compare equal.
        table.rows[i].command = texts[i % std::size(texts)] + QString::number(i);
        // Odd rows share one variant name and even rows use the Chinese texts, so both kinds are
        // round-tripped.
        table.rows[i].variant = i % 2 ? QStringLiteral("CRC16定义") : texts[(i + 3) % std::size(texts)];
    }
    table.rows[2].period = QStringLiteral("500");
    table.rows[2].autoSend = true;
    table.hexMode = false;
    table.bottomVariant = QStringLiteral("CRC-CCITT定义");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("export.cmdt"));
    core::ProfileStore store(path);
    commands::StoreCmdtTable(store, table);
    EXPECT_EQ(LoadCmdtTable(core::ProfileStore(path)), table);

    // The emoji has no GBK form, so the whole file is written as UTF-8 and must still load back
    // equal.
    table.rows[0].command = QStringLiteral("停止 \U0001F6D1"); // no GBK form: the file turns UTF-8
    commands::StoreCmdtTable(store, table);
    // A UTF-8 file starts with a byte-order mark before the section header.
    EXPECT_TRUE(testsupport::ReadFileBytes(path).startsWith("\xEF\xBB\xBF[Cmdt]\r\n"));
    EXPECT_EQ(LoadCmdtTable(core::ProfileStore(path)), table);
}

TEST(CmdtTable, WindowsCommandSetReads) {
    // The fixture is a command set saved by the Windows program in GBK. Rows are indexed from 0,
    // so rows[3] is row 4.
    const CmdtTable table =
        LoadCmdtTable(core::ProfileStore(testsupport::FixturePath(QStringLiteral("windows-gbk.cmdt"))));
    EXPECT_EQ(table.rows[3].command, QStringLiteral("查询温度"));
    EXPECT_EQ(table.rows[0].variant, QStringLiteral("CRC16定义"));
    EXPECT_EQ(table.rows[1].variant, QStringLiteral("CRC-CCITT定义"));
    EXPECT_EQ(table.rows[5].variant, QStringLiteral("CRC-CCITT (Kermit)"));
    EXPECT_EQ(table.rows[2].period, QStringLiteral("500"));
    EXPECT_TRUE(table.rows[2].autoSend);
    EXPECT_FALSE(table.hexMode);
}

TEST(CmdtTable, WritingKeepsTheFilesOtherSections) {
    QTemporaryDir dir;
    // This file name is also used as the settings file, which holds other sections besides "Cmdt".
    const QString path = dir.filePath(QStringLiteral("vorfi.dll"));
    testsupport::WriteFileBytes(path, "[Setting]\r\nADAAREFTDPNAG=COM3\r\n[Cmdt]\r\nADASDAFER1=old\r\n");
    CmdtTable table;
    table.rows[0].command = QStringLiteral("new");
    core::ProfileStore store(path);
    commands::StoreCmdtTable(store, table);
    // Storing the table rewrote only its own section, so the other section's key survives.
    EXPECT_EQ(store.ReadString(QStringLiteral("Setting"), QStringLiteral("ADAAREFTDPNAG"), {}),
              QStringLiteral("COM3"));
    // The old ADASDAFER1 value is replaced, not kept beside the new one.
    EXPECT_EQ(LoadCmdtTable(store), table);
}

} // namespace
