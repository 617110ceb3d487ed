/*
 * Turns a model's rows into an ExportTable and writes that table as CSV, .xlsx or .xls through a
 * single QSaveFile. SaveTable checks the write bits, opens the save file and lets WriteFormat pick
 * a writer. It commits only after that writer returns; an AppError from any writer cancels the
 * save file and is rethrown with the path in its message. Formats() is the one list that ties
 * save-dialog filters to formats and extensions. The .xlsx writer and BiffWorkbookWriter return
 * how many text cells were cut to fit a cell, and the writers shown here report progress through
 * Tick.
 */
#include "datalog/TableExport.h"

#include "core/Errors.h"
#include "core/TranslatedText.h"
#include "core/WriteBits.h"
#include "datalog/BiffWorkbookWriter.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <cmath>
#include <memory>
#include <xlsxwriter.h>

namespace datalog {

namespace {

struct FormatInfo {
    ExportFormat format;
    core::TranslatedText filter;
    QString extension;
};

// A function-local static, built once on first call. Its order is the order of ExportFilters(),
// with .xls first, and the lookups below stop at the first match.
const std::vector<FormatInfo>& Formats() {
    static const std::vector<FormatInfo> formats{
        {ExportFormat::Xls,
         {"datalog::TableExport", QT_TRANSLATE_NOOP("datalog::TableExport", "Excel 工作表(*.xls)")},
         QStringLiteral(".xls")},
        {ExportFormat::Csv,
         {"datalog::TableExport", QT_TRANSLATE_NOOP("datalog::TableExport", "CSV 文件(*.csv)")},
         QStringLiteral(".csv")},
        {ExportFormat::Xlsx,
         {"datalog::TableExport", QT_TRANSLATE_NOOP("datalog::TableExport", "Excel 工作簿(*.xlsx)")},
         QStringLiteral(".xlsx")},
    };
    return formats;
}

constexpr int kMaxCellCharacters = BiffWorkbookWriter::kMaxCellCharacters;
// Rows between progress calls: Tick fires on rows 0, 1024, 2048 and so on.
constexpr qsizetype kProgressInterval = 1024;

QString DisplayPath(const QString& path) {
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

// The message names the file by its absolute path with native separators, followed by the reason.
core::AppError SaveFailure(const QString& path, const QString& reason) {
    return core::AppError(QCoreApplication::translate("datalog::TableExport", "无法保存文件“%1”：%2")
                              .arg(DisplayPath(path), reason));
}

// Write bits are honoured even where the file system would let root through.
void RequireWriteBits(const QString& path) {
    // Each blocked case throws before QSaveFile is opened, so a refused path gets no temporary
    // file.
    switch (core::writeBlockAt(path)) {
    case core::WriteBlock::None:
        return;
    case core::WriteBlock::MissingFolder:
        throw SaveFailure(path, QCoreApplication::translate("datalog::TableExport", "文件夹不存在。"));
    case core::WriteBlock::ReadOnlyFolder:
        throw SaveFailure(path, QCoreApplication::translate("datalog::TableExport", "文件夹不可写。"));
    case core::WriteBlock::NotAFile:
    case core::WriteBlock::ReadOnlyFile:
        throw SaveFailure(path,
                          QCoreApplication::translate("datalog::TableExport", "文件只读或不是普通文件。"));
    }
}

// An empty callback is skipped. Otherwise it runs whenever the counter is a multiple of
// kProgressInterval, including 0.
void Tick(const ExportProgress& progress, qsizetype counter) {
    if (progress && counter % kProgressInterval == 0)
        progress();
}

QString NumberText(double value) {
    // Whole finite numbers below 1e15 in magnitude print as integers, e.g. 42.0 gives "42".
    // Everything else gets 17 significant digits: 0.1 gives "0.10000000000000001" and 1e20 gives
    // "1e+20".
    if (std::isfinite(value) && std::trunc(value) == value && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', 17);
}

// A text cut to what a spreadsheet cell holds, counted in cut.
QString CellText(const QString& text, int& cut) {
    if (text.size() <= kMaxCellCharacters)
        return text;
    ++cut;
    qsizetype length = kMaxCellCharacters;
    // Keeps a surrogate pair whole. A 40 000-unit text is cut to 32 767 units, or to 32 766 when
    // the unit at index 32 766 is a high surrogate.
    if (text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length);
}

QString CsvField(const QString& text) {
    // A field is quoted when it holds a comma, a quote or a line break, or when it starts or ends
    // with whitespace. An empty text stays unquoted.
    const bool quote = text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) ||
                       text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')) ||
                       (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()));
    if (!quote)
        return text;
    QString quoted = text;
    // Inner quotes are doubled, so a"b becomes "a""b".
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString CsvLine(const std::vector<CellValue>& cells) {
    QStringList fields;
    // A cell holding neither a text nor a number becomes an empty field. Each line ends in CRLF.
    for (const CellValue& cell : cells) {
        if (const auto* text = std::get_if<QString>(&cell))
            fields << CsvField(*text);
        else if (const auto* number = std::get_if<double>(&cell))
            fields << NumberText(*number);
        else
            fields << QString();
    }
    return fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

void Put(QSaveFile& file, const QByteArray& bytes) {
    // A short write becomes an AppError, which SaveTable catches in order to cancel the save file.
    if (file.write(bytes) != bytes.size())
        throw core::AppError(file.errorString());
}

void WriteCsv(QSaveFile& file, const ExportTable& table, const ExportProgress& progress) {
    // The UTF-8 byte-order mark comes first. The column titles follow as text cells, quoted by the
    // same rules as data.
    QByteArray chunk("\xEF\xBB\xBF");
    std::vector<CellValue> header(table.header.cbegin(), table.header.cend());
    chunk += CsvLine(header).toUtf8();
    for (qsizetype r = 0; r < qsizetype(table.rows.size()); ++r) {
        chunk += CsvLine(table.rows[r]).toUtf8();
        // Output is buffered and handed to the file whenever it passes 64 KiB. The final Put
        // writes the remainder, which may be empty.
        if (chunk.size() > (1 << 16)) {
            Put(file, chunk);
            chunk.clear();
        }
        Tick(progress, r);
    }
    Put(file, chunk);
}

// libxlsxwriter writes to a named file: it goes to a scratch folder first and is copied into
// the save file, so a failure never leaves a partial target behind.
struct WorkbookCloser {
    // Runs only while the unique_ptr still owns the workbook, which happens when a step throws
    // before the explicit close.
    void operator()(lxw_workbook* workbook) const { workbook_close(workbook); }
};

void Check(lxw_error error) {
    if (error != LXW_NO_ERROR)
        throw core::AppError(QString::fromUtf8(lxw_strerror(error)));
}

int WriteXlsxFile(const QString& scratchPath, const QString& scratchFolder, const ExportTable& table,
                  const ExportProgress& progress) {
    // options.tmpdir points into this array. The array is declared before the workbook, so it
    // outlives it.
    QByteArray folder = QFile::encodeName(scratchFolder);
    lxw_workbook_options options{};
    // In this mode libxlsxwriter needs rows written in ascending order, which the header-then-rows
    // loop keeps.
    options.constant_memory = LXW_TRUE; // rows go to disk as they are written
    options.tmpdir = folder.data();
    std::unique_ptr<lxw_workbook, WorkbookCloser> workbook(
        workbook_new_opt(QFile::encodeName(scratchPath).constData(), &options));
    if (!workbook)
        throw core::AppError(QCoreApplication::translate("datalog::TableExport", "无法创建工作簿。"));
    lxw_worksheet* sheet = workbook_add_worksheet(workbook.get(), nullptr);
    if (!sheet)
        throw core::AppError(QCoreApplication::translate("datalog::TableExport", "无法创建工作表。"));
    int cut = 0;
    // Writes one row from left to right. Empty cells are skipped and stay blank, and each text is
    // cut through CellText, which adds to cut.
    const auto writeRow = [&](lxw_row_t row, const std::vector<CellValue>& cells) {
        for (lxw_col_t c = 0; c < cells.size(); ++c) {
            if (const auto* text = std::get_if<QString>(&cells[c]))
                Check(worksheet_write_string(sheet, row, c, CellText(*text, cut).toUtf8().constData(),
                                             nullptr));
            else if (const auto* number = std::get_if<double>(&cells[c]))
                Check(worksheet_write_number(sheet, row, c, *number, nullptr));
        }
    };
    // The header takes sheet row 0, so table row r lands at sheet row r + 1.
    writeRow(0, std::vector<CellValue>(table.header.cbegin(), table.header.cend()));
    for (qsizetype r = 0; r < qsizetype(table.rows.size()); ++r) {
        writeRow(lxw_row_t(r + 1), table.rows[r]);
        Tick(progress, r);
    }
    // Ownership is released first so the closer cannot close the workbook a second time. The close
    // is what writes the file, and its error is checked here.
    const lxw_error closed = workbook_close(workbook.release());
    Check(closed);
    return cut;
}

int WriteXlsx(QSaveFile& file, const ExportTable& table, const ExportProgress& progress) {
    // The header plus every row must fit within LXW_ROW_MAX. This is checked before any scratch
    // file exists.
    if (qsizetype(table.rows.size()) + 1 > LXW_ROW_MAX)
        throw core::AppError(QCoreApplication::translate("datalog::TableExport", "记录数超出工作表的行数。"));
    // The scratch folder and its contents are removed when this function returns or throws.
    QTemporaryDir scratch;
    if (!scratch.isValid())
        throw core::AppError(scratch.errorString());
    const QString scratchPath = scratch.filePath(QStringLiteral("export.xlsx"));
    const int cut = WriteXlsxFile(scratchPath, scratch.path(), table, progress);
    QFile written(scratchPath);
    if (!written.open(QIODevice::ReadOnly))
        throw core::AppError(written.errorString());
    // Copies in 1 MiB pieces. An empty read before the end is treated as a read error.
    while (!written.atEnd()) {
        const QByteArray chunk = written.read(1 << 20);
        if (chunk.isEmpty())
            throw core::AppError(written.errorString());
        Put(file, chunk);
    }
    return cut;
}

int WriteFormat(QSaveFile& file, const ExportTable& table, ExportFormat format,
                const ExportProgress& progress) {
    // CSV never cuts cells, so it returns 0. Xls leaves the switch and goes to BiffWorkbookWriter,
    // whose CutCells() count is returned.
    switch (format) {
    case ExportFormat::Csv:
        WriteCsv(file, table, progress);
        return 0;
    case ExportFormat::Xlsx:
        return WriteXlsx(file, table, progress);
    case ExportFormat::Xls:
        break;
    }
    BiffWorkbookWriter writer(table, progress);
    writer.Write(file);
    return writer.CutCells();
}

} // namespace

ExportTable TableFromModel(const QAbstractItemModel& model, const ExportProgress& progress) {
    ExportTable table;
    const int columns = model.columnCount();
    for (int c = 0; c < columns; ++c)
        table.header << model.headerData(c, Qt::Horizontal).toString();
    // Only a column titled exactly "SID" is tried as numbers. When there is none, indexOf gives -1
    // and no column matches.
    const int numberColumn = int(table.header.indexOf(QStringLiteral("SID")));
    const int rows = model.rowCount();
    table.rows.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        std::vector<CellValue> cells;
        cells.reserve(columns);
        for (int c = 0; c < columns; ++c) {
            const QVariant value = model.data(model.index(r, c));
            bool isNumber = false;
            // In that column, a value that converts becomes a number, e.g. "12" gives 12.0, while
            // "n/a" stays text. NULL becomes an empty cell in every column.
            const double number = c == numberColumn ? value.toDouble(&isNumber) : 0.0;
            if (value.isNull())
                cells.emplace_back();
            else if (isNumber)
                cells.emplace_back(number);
            else
                cells.emplace_back(value.toString());
        }
        table.rows.push_back(std::move(cells));
        Tick(progress, r);
    }
    return table;
}

QStringList ExportFilters() {
    QStringList filters;
    for (const FormatInfo& info : Formats())
        filters << info.filter;
    return filters;
}

ExportFormat FormatOfFilter(const QString& filter) {
    for (const FormatInfo& info : Formats())
        if (info.filter == filter)
            return info.format;
    // An unmatched filter falls back to .xls, the first format.
    return ExportFormat::Xls;
}

QString ExtensionOf(ExportFormat format) {
    for (const FormatInfo& info : Formats())
        if (info.format == format)
            return info.extension;
    return QStringLiteral(".xls");
}

QString FinalExportFileName(const QString& chosen, ExportFormat format) {
    const QString extension = ExtensionOf(format);
    // For example, "report.csv" saved as Xlsx becomes "report.csv.xlsx".
    return chosen.endsWith(extension, Qt::CaseSensitive) ? chosen : chosen + extension;
}

int SaveTable(const ExportTable& table, const QString& path, ExportFormat format,
              const ExportProgress& progress) {
    // Checked before QSaveFile opens, so a refused path never gets a temporary file.
    RequireWriteBits(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw SaveFailure(path, file.errorString());
    int cut = 0;
    try {
        cut = WriteFormat(file, table, format, progress);
    } catch (const core::AppError& error) {
        // Discards the uncommitted temporary file, so an existing target keeps its contents. The
        // writer's message is then wrapped with the path.
        file.cancelWriting();
        throw SaveFailure(path, error.message());
    }
    // commit puts the finished file in place of the target. A failure here is also reported with
    // the path.
    if (!file.commit())
        throw SaveFailure(path, file.errorString());
    return cut;
}

} // namespace datalog
