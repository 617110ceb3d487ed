/*
 * Tests the table export to .xls, .xlsx and .csv: each test writes a table with SaveTable, reads
 * it back through the Python reader and compares rows as JSON. ExpectedRowFor adjusts the expected
 * cells to what each format gives back. ExpectSheet checks one sheet's header followed by a run of
 * table rows. Further tests cover an empty table, over-long texts, the split at the .xls row
 * limit, a workbook large enough to chain allocation tables, file-name and filter handling, and
 * saves the file system refuses.
 */
#include "datalog/TableExport.h"

#include "datalog/BiffWorkbookWriter.h"

#include "core/Errors.h"
#include "tests/datalog/ExportReadBack.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using datalog::CellValue;
using datalog::ExportFormat;
using datalog::ExportTable;
using datalogtest::ExpectedRow;
using datalogtest::HeaderRow;
using datalogtest::ReadSheets;

// Column names used by every table here and by every expected header row.
const QStringList kHeader{QStringLiteral("SID"), QStringLiteral("SCMD"), QStringLiteral("SDateTime")};

// Picks one of six kinds of text by i % 6. For example, i = 7 falls in case 1 and gives "01 03 "
// repeated 7 % 60 + 1 = 8 times. Case 0 gives an empty string when i is a multiple of 40, starting
// with i = 0.
QString FrameText(int i) {
    switch (i % 6) {
    case 0:
        return QStringLiteral("接收数据").repeated(i % 40);
    case 1:
        return QStringLiteral("01 03 ").repeated(i % 60 + 1); // hexadecimal text keeps its trailing blank
    case 2:
        return QString();
    case 3:
        return QStringLiteral("text, with \"quotes\"\r\nand a line break ");
    case 4:
        return QStringLiteral("  blanks around  ");
    default:
        return QStringLiteral("Grüße 温度=%1").arg(i);
    }
}

// Newest first, as the grid holds them; texts of every kind, some repeated, with strings long
// enough to run the shared-string table over many continuation records.
ExportTable VariedTable(int rows) {
    ExportTable table{kHeader, {}};
    for (int i = 0; i < rows; ++i) {
        // Every seventh row, i = 0, 7, 14 and so on, gets an empty stamp. The minute is i % 60
        // padded to two digits, so i = 5 gives "2021-01-28 09:05:03:007".
        const QString stamp =
            i % 7 == 0 ? QString()
                       : QStringLiteral("2021-01-28 09:%1:03:007").arg(i % 60, 2, 10, QLatin1Char('0'));
        // SIDs run downward from rows to 1, matching the newest-first order.
        table.rows.push_back({double(rows - i), FrameText(i), stamp});
    }
    // A final row of 9001 characters with SID rows + 1. SaveTable is still expected to cut
    // nothing.
    table.rows.push_back({double(rows + 1), QStringLiteral("长").repeated(9000) + QStringLiteral("x"),
                          QStringLiteral("wide text")});
    return table;
}

struct FormatCase {
    ExportFormat format;
    QString kind;
};

// Each format paired with the kind string used for both the reader script and the file extension.
const FormatCase kFormats[] = {
    {ExportFormat::Xls, QStringLiteral("xls")},
    {ExportFormat::Xlsx, QStringLiteral("xlsx")},
    {ExportFormat::Csv, QStringLiteral("csv")},
};

// Compact JSON text of a row, so a failed assertion prints both rows readably.
std::string Json(const QJsonArray& row) {
    return QJsonDocument(row).toJson(QJsonDocument::Compact).toStdString();
}

// A CSV gives every cell back as text; an .xlsx file holds an empty text as an empty cell.
QJsonArray ExpectedRowFor(ExportFormat format, const std::vector<CellValue>& cells) {
    if (format == ExportFormat::Xlsx) {
        std::vector<CellValue> adjusted;
        for (const CellValue& cell : cells) {
            const auto* text = std::get_if<QString>(&cell);
            adjusted.push_back(text && text->isEmpty() ? CellValue{} : cell);
        }
        return ExpectedRow(adjusted);
    }
    // For .xls, every cell is expected back unchanged.
    if (format != ExportFormat::Csv)
        return ExpectedRow(cells);
    std::vector<CellValue> texts;
    for (const CellValue& cell : cells) {
        // CSV writes numbers as whole integers, so 12.0 is expected as "12". A null cell comes
        // back as empty text.
        if (const auto* number = std::get_if<double>(&cell))
            texts.emplace_back(QString::number(qint64(*number)));
        else if (std::holds_alternative<QString>(cell))
            texts.push_back(cell);
        else
            texts.emplace_back(QString());
    }
    return ExpectedRow(texts);
}

void ExpectSheet(const QJsonArray& rows, ExportFormat format, const ExportTable& table, size_t first,
                 size_t count) {
    // count data rows plus the header row. Rows beyond the checked run are not compared.
    ASSERT_EQ(rows.size(), qsizetype(count + 1));
    EXPECT_EQ(rows.at(0).toArray(), ExpectedRowFor(format, {kHeader[0], kHeader[1], kHeader[2]}));
    for (size_t r = 0; r < count; ++r)
        ASSERT_EQ(Json(rows.at(qsizetype(r + 1)).toArray()),
                  Json(ExpectedRowFor(format, table.rows[first + r])))
            << "row " << r + 1;
}

class TableExportTest : public ::testing::Test {
protected:
    QString PathOf(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

TEST_F(TableExportTest, EveryFormatReadsBackCellForCell) {
    // 1500 varied rows plus the long final row, 1501 in all.
    const ExportTable table = VariedTable(1500);
    for (const auto& [format, kind] : kFormats) {
        SCOPED_TRACE(kind.toStdString());
        const QString path = PathOf(QStringLiteral("all.") + kind);
        int ticks = 0;
        // SaveTable returns how many cells it cut, expected 0 here, and must call the progress
        // callback at least once.
        EXPECT_EQ(datalog::SaveTable(table, path, format, [&] { ++ticks; }), 0);
        EXPECT_GT(ticks, 0);
        const QJsonArray sheets = ReadSheets(kind, path);
        ASSERT_EQ(sheets.size(), 1);
        ExpectSheet(sheets.at(0).toObject().value(QStringLiteral("rows")).toArray(), format, table, 0,
                    table.rows.size());
    }
}

TEST_F(TableExportTest, EmptyResultGivesTheHeaderRowOnly) {
    const ExportTable table{kHeader, {}};
    for (const auto& [format, kind] : kFormats) {
        SCOPED_TRACE(kind.toStdString());
        const QString path = PathOf(QStringLiteral("empty.") + kind);
        datalog::SaveTable(table, path, format);
        const QJsonArray sheets = ReadSheets(kind, path);
        ASSERT_EQ(sheets.size(), 1);
        const QJsonArray rows = sheets.at(0).toObject().value(QStringLiteral("rows")).toArray();
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows.at(0).toArray(), ExpectedRowFor(format, {kHeader[0], kHeader[1], kHeader[2]}));
    }
}

TEST_F(TableExportTest, TextsLongerThanACellAreCutExceptInCsv) {
    // 12000 three-character groups plus one more character make 36001 characters, long enough that
    // both spreadsheet formats cut it.
    const QString longText = QStringLiteral("7E ").repeated(12000) + QStringLiteral("尾");
    const ExportTable table{kHeader,
                            {{1.0, longText, QStringLiteral("")}, {2.0, QStringLiteral("short"), longText}}};
    // The spreadsheet formats are expected to keep only the first kMaxCellCharacters characters.
    const QString cut = longText.left(datalog::BiffWorkbookWriter::kMaxCellCharacters);
    for (const auto& [format, kind] : kFormats) {
        SCOPED_TRACE(kind.toStdString());
        const QString path = PathOf(QStringLiteral("long.") + kind);
        const int cutCells = datalog::SaveTable(table, path, format);
        const QJsonArray rows =
            ReadSheets(kind, path).at(0).toObject().value(QStringLiteral("rows")).toArray();
        ASSERT_EQ(rows.size(), 3);
        const QString expected = format == ExportFormat::Csv ? longText : cut;
        // Both over-long cells, one under SCMD and one under SDateTime, are counted. CSV has no
        // cell limit and cuts none.
        EXPECT_EQ(cutCells, format == ExportFormat::Csv ? 0 : 2);
        EXPECT_EQ(rows.at(1).toArray().at(1).toObject().value(QStringLiteral("text")).toString(), expected);
        EXPECT_EQ(rows.at(2).toArray().at(2).toObject().value(QStringLiteral("text")).toString(), expected);
    }
}

TEST_F(TableExportTest, FullLoadContinuesOnASecondSheetWithTheHeaderAgain) {
    ExportTable table{kHeader, {}};
    // 65536 data rows plus the header exceed one .xls sheet's 65536 rows by one. The last data row
    // should therefore move to Sheet2 under a repeated header.
    for (int i = 0; i < 65536; ++i)
        table.rows.push_back(
            {double(65536 - i), QStringLiteral("01 %1 ").arg(i % 256, 2, 16, QLatin1Char('0')).toUpper(),
             QStringLiteral("2021-01-28 09:05:03:%1").arg(i % 1000, 3, 10, QLatin1Char('0'))});
    const QString path = PathOf(QStringLiteral("full.xls"));
    datalog::SaveTable(table, path, ExportFormat::Xls);
    const QJsonArray sheets = ReadSheets(QStringLiteral("xls"), path);
    ASSERT_EQ(sheets.size(), 2);
    EXPECT_EQ(sheets.at(0).toObject().value(QStringLiteral("name")).toString(), QStringLiteral("Sheet1"));
    EXPECT_EQ(sheets.at(1).toObject().value(QStringLiteral("name")).toString(), QStringLiteral("Sheet2"));
    // Sheet1 holds table rows 0 to 65534, and Sheet2 holds row 65535 alone.
    ExpectSheet(sheets.at(0).toObject().value(QStringLiteral("rows")).toArray(), ExportFormat::Xls, table, 0,
                65535);
    ExpectSheet(sheets.at(1).toObject().value(QStringLiteral("rows")).toArray(), ExportFormat::Xls, table,
                65535, 1);
}

TEST_F(TableExportTest, WorkbookBeyondSevenMegabytesChainsItsAllocationTables) {
    // More than 109 allocation sectors: their list continues outside the file header.
    ExportTable table{kHeader, {}};
    // Each cell repeats "i " 7500 times and then cuts to 30000 characters. For example, i = 5
    // gives 15000 characters, i = 10 gives 22500, and i ≥ 100 gives exactly 30000.
    for (int i = 0; i < 300; ++i)
        table.rows.push_back(
            {double(i), QStringLiteral("%1 ").arg(i).repeated(30000 / 4).left(30000), QStringLiteral("x")});
    const QString path = PathOf(QStringLiteral("large.xls"));
    datalog::SaveTable(table, path, ExportFormat::Xls);
    // Each 512-byte allocation sector lists 128 sectors, so 109 such sectors cover 109 × 128 × 512
    // = 7,143,424 bytes. A larger file needs the chained list.
    ASSERT_GT(QFileInfo(path).size(), 109 * 128 * 512);
    const QJsonArray sheets = ReadSheets(QStringLiteral("xls"), path);
    ASSERT_EQ(sheets.size(), 1);
    ExpectSheet(sheets.at(0).toObject().value(QStringLiteral("rows")).toArray(), ExportFormat::Xls, table, 0,
                table.rows.size());
}

TEST(ExportFileNameTest, FormatExtensionIsAppendedUnlessTheNameEndsInExactlyIt) {
    const struct {
        const char* chosen;
        ExportFormat format;
        const char* expected;
    } cases[] = {
        {"/d/report", ExportFormat::Xls, "/d/report.xls"},
        {"/d/report.xls", ExportFormat::Xls, "/d/report.xls"},
        {"/d/report.XLS", ExportFormat::Xls, "/d/report.XLS.xls"},
        {"/d/report.xlsx", ExportFormat::Xls, "/d/report.xlsx.xls"},
        {"/d/report.xls", ExportFormat::Xlsx, "/d/report.xls.xlsx"},
        {"/d/report.xlsx", ExportFormat::Xlsx, "/d/report.xlsx"},
        {"/d/数据", ExportFormat::Csv, "/d/数据.csv"},
        {"/d/a.csv", ExportFormat::Csv, "/d/a.csv"},
    };
    // A name is kept only when it ends in exactly the format's extension, case-sensitively.
    // ".XLS", or another format's extension, gets the extension appended.
    for (const auto& c : cases)
        EXPECT_EQ(datalog::FinalExportFileName(QString::fromUtf8(c.chosen), c.format),
                  QString::fromUtf8(c.expected))
            << c.chosen;
    // There are three filters: .xls first, then CSV, then .xlsx. Unknown filter text falls back to
    // Xls.
    const QStringList filters = datalog::ExportFilters();
    ASSERT_EQ(filters.size(), 3);
    EXPECT_EQ(filters.first(), QStringLiteral("Excel 工作表(*.xls)"));
    EXPECT_EQ(datalog::FormatOfFilter(filters.at(1)), ExportFormat::Csv);
    EXPECT_EQ(datalog::FormatOfFilter(filters.at(2)), ExportFormat::Xlsx);
    EXPECT_EQ(datalog::FormatOfFilter(QStringLiteral("anything")), ExportFormat::Xls);
}

TEST_F(TableExportTest, RefusedSaveNamesTheFileAndLeavesNothingBehind) {
    const ExportTable table = VariedTable(20);
    // A folder without write bits (refused for root too).
    const QString locked = PathOf(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkdir(locked));
    // Owner and others may read and enter the folder but not write to it.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    const QString inLocked = locked + QStringLiteral("/out.xls");
    try {
        datalog::SaveTable(table, inLocked, ExportFormat::Xls);
        ADD_FAILURE() << "saved into a folder without write bits";
    } catch (const core::AppError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("out.xls"))) << error.message().toStdString();
    }
    // No partial or temporary file may remain in the folder, hidden ones included.
    EXPECT_TRUE(QDir(locked).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden).isEmpty());

    // An existing file without write bits stays as it was.
    const QString readOnly = PathOf(QStringLiteral("kept.csv"));
    testsupport::WriteFileBytes(readOnly, "old");
    // With the file read-only, saving must throw and leave the three bytes "old" in place.
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadOther);
    EXPECT_THROW(datalog::SaveTable(table, readOnly, ExportFormat::Csv), core::AppError);
    EXPECT_EQ(testsupport::ReadFileBytes(readOnly), QByteArray("old"));

    // A writable existing file is replaced whole.
    const QString replaced = PathOf(QStringLiteral("replaced.xls"));
    testsupport::WriteFileBytes(replaced, "old");
    datalog::SaveTable(table, replaced, ExportFormat::Xls);
    // VariedTable(20) holds 20 rows plus its extra long row, which with the header makes 22.
    EXPECT_EQ(ReadSheets(QStringLiteral("xls"), replaced)
                  .at(0)
                  .toObject()
                  .value(QStringLiteral("rows"))
                  .toArray()
                  .size(),
              22);
    // Gives write permission back to the owner so the temporary folder can delete locked
    // afterwards.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace
