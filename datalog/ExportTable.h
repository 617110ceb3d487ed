#pragma once
// What an export writes: a header row of column names and the loaded records, one row each.
#include <QString>
#include <QStringList>
#include <functional>
#include <variant>
#include <vector>

namespace datalog {

// An empty cell, a number, or a text.
using CellValue = std::variant<std::monostate, double, QString>;

struct ExportTable {
    QStringList header;
    std::vector<std::vector<CellValue>> rows;
};

// Called now and then during a long export, so the caller can keep its windows painted.
using ExportProgress = std::function<void()>;

} // namespace datalog
