/*
 * Test helpers that run an external Python reader script on an exported file and build the JSON a
 * test expects back from it, so exported cells can be compared as JSON values.
 */
#include "tests/datalog/ExportReadBack.h"

#include <QJsonDocument>
#include <QProcess>
#include <gtest/gtest.h>

namespace datalogtest {

// The script path comes from SERIALTERM_SOURCE_DIR. If the reader takes longer than 180 s or exits
// nonzero, the current test fails and an empty array is returned.
QJsonArray ReadSheets(const QString& kind, const QString& path) {
    QProcess python;
    const QString script =
        qEnvironmentVariable("SERIALTERM_SOURCE_DIR") + QStringLiteral("/tests/datalog/read_sheets.py");
    python.start(QStringLiteral("/usr/bin/python3"), {script, kind, path});
    if (!python.waitForFinished(180000) || python.exitCode() != 0) {
        ADD_FAILURE() << "reader failed on " << path.toStdString() << ": "
                      << python.readAllStandardError().toStdString();
        return {};
    }
    const QJsonObject result = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    // Any non-empty warnings text fails the check, but the sheets are still returned and compared.
    EXPECT_EQ(result.value(QStringLiteral("warnings")).toString(), QString()) << path.toStdString();
    return result.value(QStringLiteral("sheets")).toArray();
}

// Text is wrapped in an object so it never equals a number. Every other alternative maps to null.
QJsonValue Expected(const datalog::CellValue& cell) {
    if (const auto* text = std::get_if<QString>(&cell))
        return QJsonObject{{QStringLiteral("text"), *text}};
    if (const auto* number = std::get_if<double>(&cell))
        return *number;
    return QJsonValue::Null;
}

QJsonArray ExpectedRow(const std::vector<datalog::CellValue>& cells) {
    QJsonArray row;
    for (const auto& cell : cells)
        row.append(Expected(cell));
    return row;
}

QJsonArray HeaderRow() {
    return ExpectedRow({QStringLiteral("SID"), QStringLiteral("SCMD"), QStringLiteral("SDateTime")});
}

} // namespace datalogtest
