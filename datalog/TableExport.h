#pragma once
// Saving the loaded records as a spreadsheet file: Excel 97-2003 (.xls), CSV (UTF-8 with a
// byte-order mark) or Excel 2007 (.xlsx). The file appears whole or not at all: it is written
// under a temporary name and renamed over the target only when complete.
#include "datalog/ExportTable.h"

#include <QString>
#include <QStringList>

class QAbstractItemModel;

namespace datalog {

enum class ExportFormat { Xls, Csv, Xlsx };

// The save dialog's filters, the .xls one first.
QStringList ExportFilters();
// The format a filter of ExportFilters() stands for; .xls for anything else.
ExportFormat FormatOfFilter(const QString& filter);
// ".xls", ".csv" or ".xlsx".
QString ExtensionOf(ExportFormat format);
// The name as chosen, with the format's extension appended unless it already ends in exactly
// that extension (case counts: "a.XLS" becomes "a.XLS.xls").
QString FinalExportFileName(const QString& chosen, ExportFormat format);

// The model's rows in its order under its column titles: the "SID" column as numbers (when
// they are), the rest as texts, NULL as an empty cell.
ExportTable TableFromModel(const QAbstractItemModel& model, const ExportProgress& progress = {});

// Writes the table; returns how many text cells were cut to a cell's 32 767 characters (CSV
// cuts nothing). Throws core::AppError naming the file when it cannot be saved; an existing
// file of that name then stays as it was. A folder or file without any write permission bit
// is refused for every user, root included.
int SaveTable(const ExportTable& table, const QString& path, ExportFormat format,
              const ExportProgress& progress = {});

} // namespace datalog
