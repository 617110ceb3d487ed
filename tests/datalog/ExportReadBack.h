#pragma once
// Reads an exported file back with Debian's python3 (xlrd, openpyxl, csv).
#include "datalog/ExportTable.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace datalogtest {

// "xls", "xlsx" or "csv". Fails the current test when the reader fails or warns.
QJsonArray ReadSheets(const QString& kind, const QString& path);

// What a reader gives back for a cell: a number, {"text": ...} or null.
QJsonValue Expected(const datalog::CellValue& cell);
QJsonArray ExpectedRow(const std::vector<datalog::CellValue>& cells);
QJsonArray HeaderRow();

} // namespace datalogtest
