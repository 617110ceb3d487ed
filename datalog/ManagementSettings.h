#pragma once
// The data management window's five keys in section "Setting" of the settings file: the
// record count and the start and end of the query's time window (names in core/SettingsKeys.h).
#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

namespace core {
class ProfileStore;
}

namespace datalog {

// 30 December 1899, the date of the value 0 that the Windows program stores for "none".
inline const QDate kZeroDate{1899, 12, 30};

struct QueryRange {
    QString countText;
    QDate startDate;
    QTime startTime;
    QDate endDate;
    QTime endTime;
};

// Dates are written "yyyy/M/d" and times "H:mm:ss" ("2021/3/2", "8:05:09"): the short date
// and long time of the Chinese Windows whose program shares the file, so that it reads them.
// Reading also takes "yyyy-MM-dd" and "HH:mm:ss", written by earlier versions, and the
// locale's short and long formats; anything else is no value.
QString FormatStoredDate(const QDate& date);
QString FormatStoredTime(const QTime& time);
std::optional<QDate> ParseStoredDate(const QString& text);
std::optional<QTime> ParseStoredTime(const QString& text);

// The five keys in their order; missing or unreadable values give "1000", 1899-12-30 and
// 00:00:00. The caller replaces the end by the current moment.
QueryRange ReadQueryRange(const core::ProfileStore& store);
// The five keys in their order, in one rewrite of the file; throws core::AppError "Unable to
// write to <path>".
void WriteQueryRange(core::ProfileStore& store, const QueryRange& range);

} // namespace datalog
