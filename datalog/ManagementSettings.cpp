/*
 * Converts the data management window's query range to and from the settings file. Writing uses
 * one fixed date form and one fixed time form, while reading tries a list of forms in turn and
 * takes the first that gives a valid value. Missing or unreadable keys fall back to defaults.
 * WriteQueryRange gathers all five keys in one ProfileBatch and commits them together.
 */
#include "datalog/ManagementSettings.h"

#include "core/ProfileStore.h"
#include "core/SettingsKeys.h"
#include "datalog/LogQuery.h"

#include <QLocale>
#include <QStringList>

namespace datalog {

namespace {

const QString kDateFormat = QStringLiteral("yyyy/M/d");
const QString kTimeFormat = QStringLiteral("H:mm:ss");

QStringList DateFormats() {
    // The locale's forms come after the fixed ones, so a text that fits both a fixed form and a
    // locale form is read by the fixed form.
    const QLocale locale;
    return {kDateFormat, QStringLiteral("yyyy-MM-dd"), locale.dateFormat(QLocale::ShortFormat),
            locale.dateFormat(QLocale::LongFormat)};
}

QStringList TimeFormats() {
    const QLocale locale;
    return {kTimeFormat, QStringLiteral("HH:mm:ss"), locale.timeFormat(QLocale::LongFormat),
            locale.timeFormat(QLocale::ShortFormat)};
}

} // namespace

QString FormatStoredDate(const QDate& date) {
    return date.toString(kDateFormat);
}

QString FormatStoredTime(const QTime& time) {
    return time.toString(kTimeFormat);
}

std::optional<QDate> ParseStoredDate(const QString& text) {
    // Surrounding blanks are trimmed before parsing, so " 2021/3/2 " still reads as 2 March 2021.
    const QString trimmed = text.trimmed();
    for (const QString& format : DateFormats()) {
        const QDate date = QDate::fromString(trimmed, format);
        if (date.isValid())
            return date;
    }
    return std::nullopt;
}

std::optional<QTime> ParseStoredTime(const QString& text) {
    const QString trimmed = text.trimmed();
    for (const QString& format : TimeFormats()) {
        const QTime time = QTime::fromString(trimmed, format);
        if (time.isValid())
            return time;
    }
    return std::nullopt;
}

QueryRange ReadQueryRange(const core::ProfileStore& store) {
    QueryRange range;
    range.countText = store.ReadString(core::kSettingSection, core::kRecordCountKey, QString());
    // A blank stored count, including a key that is missing and read back as empty, is replaced by
    // the default "1000".
    if (range.countText.trimmed().isEmpty())
        range.countText = kDefaultRecordCountText;
    const auto date = [&](const QString& key) {
        // Each key is read and parsed on its own; an unreadable date becomes kZeroDate and an
        // unreadable time becomes midnight, so one bad key does not spoil the others.
        return ParseStoredDate(store.ReadString(core::kSettingSection, key, QString())).value_or(kZeroDate);
    };
    const auto time = [&](const QString& key) {
        return ParseStoredTime(store.ReadString(core::kSettingSection, key, QString())).value_or(QTime(0, 0));
    };
    range.startDate = date(core::kStartDateKey);
    range.startTime = time(core::kStartTimeKey);
    range.endDate = date(core::kEndDateKey);
    range.endTime = time(core::kEndTimeKey);
    return range;
}

void WriteQueryRange(core::ProfileStore& store, const QueryRange& range) {
    core::ProfileBatch(store)
        .WriteString(core::kSettingSection, core::kRecordCountKey, range.countText)
        .WriteString(core::kSettingSection, core::kStartDateKey, FormatStoredDate(range.startDate))
        .WriteString(core::kSettingSection, core::kStartTimeKey, FormatStoredTime(range.startTime))
        .WriteString(core::kSettingSection, core::kEndDateKey, FormatStoredDate(range.endDate))
        .WriteString(core::kSettingSection, core::kEndTimeKey, FormatStoredTime(range.endTime))
        .Commit();
}

} // namespace datalog
