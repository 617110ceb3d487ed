/*
 * Checks and caps the record count the user types, formats the time bounds and builds the select
 * statement the data management window runs, and deletes every log record on a named connection.
 * Checking and capping share the same digits-only test and ceiling, so a text capped to "65536"
 * passes the check afterwards.
 */
#include "datalog/LogQuery.h"

#include "core/Errors.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace datalog {

namespace {

bool IsAllDigits(const QString& text) {
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// Digits-only text above the ceiling, however long.
bool ExceedsCeiling(const QString& digits) {
    QString significant = digits;
    // Leading zeros are stripped so that "0000070000" counts as five significant digits and is
    // compared by value; one zero is kept, so "000" becomes "0".
    while (significant.size() > 1 && significant.front() == QLatin1Char('0'))
        significant.remove(0, 1);
    // More than five significant digits is over the ceiling without any conversion, which keeps
    // toInt away from long input: "1234567890123" exceeds at once, while "65537" converts and
    // exceeds 65536.
    return significant.size() > 5 || significant.toInt() > kMaxRecordCount;
}

} // namespace

RecordCountCheck CheckRecordCount(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {std::nullopt,
                QCoreApplication::translate("datalog::LogQuery", "请输入要载入的最新记录数（0 到 65536）！")};
    if (!IsAllDigits(trimmed) || ExceedsCeiling(trimmed))
        return {std::nullopt, QCoreApplication::translate(
                                  "datalog::LogQuery", "最新记录数“%1”无效：请输入 0 到 65536 之间的整数！")
                                  .arg(text.left(40))};
    return {trimmed.toInt(), QString()};
}

QString CappedRecordCountText(const QString& text) {
    if (IsAllDigits(text) && ExceedsCeiling(text))
        return QString::number(kMaxRecordCount);
    return text;
}

QString FormatBound(const QDate& date, const QTime& time) {
    return date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') +
           time.toString(QStringLiteral("HH:mm:ss"));
}

QString BuildSelectStatement(const QDate& startDate, const QTime& startTime, const QDate& endDate,
                             const QTime& endTime, int count) {
    return QStringLiteral(
               "select * from Products2 WHERE SDateTime between '%1' AND '%2' order by SID desc limit %3")
        .arg(FormatBound(startDate, startTime), FormatBound(endDate, endTime), QString::number(count));
}

void DeleteAllRecords(const QString& connectionName) {
    QSqlQuery query(QSqlDatabase::database(connectionName, false));
    if (!query.exec(QStringLiteral("DELETE FROM Products2")))
        throw core::AppError(QCoreApplication::translate("datalog::LogQuery", "清空数据失败：%1")
                                 .arg(query.lastError().text().trimmed()));
}

} // namespace datalog
