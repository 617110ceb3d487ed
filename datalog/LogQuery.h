#pragma once
// The data management window's query: the time window's bounds, the record count and the
// statement built from them.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <optional>

namespace datalog {

inline constexpr int kMaxRecordCount = 65536;
// The columns of Products2 in table order.
inline const QStringList kLogColumns{QStringLiteral("SID"), QStringLiteral("SCMD"),
                                     QStringLiteral("SDateTime")};
inline const QString kDefaultRecordCountText = QStringLiteral("1000");

// A count the query accepts, or the message that refuses it.
struct RecordCountCheck {
    std::optional<int> count;
    QString message; // caption "输入错误" when count is empty
};

// A whole number from 0 to 65536 (digits only, blanks around it allowed); an empty field and
// anything else are refused with a message.
RecordCountCheck CheckRecordCount(const QString& text);

// Text standing for a number above 65536 becomes "65536"; everything else stays.
QString CappedRecordCountText(const QString& text);

// "yyyy-MM-dd HH:mm:ss": the form of the stamps' first nineteen characters.
QString FormatBound(const QDate& date, const QTime& time);

// select * from Products2 WHERE SDateTime between '<start>' AND '<end>' order by SID desc
// limit <count>. The bounds are formatted here, so they hold digits, hyphens, a blank and
// colons only; the count has been checked.
QString BuildSelectStatement(const QDate& startDate, const QTime& startTime, const QDate& endDate,
                             const QTime& endTime, int count);

// Deletes every record of Products2 on the named connection. Throws core::AppError.
void DeleteAllRecords(const QString& connectionName);

} // namespace datalog
