#include "app/AutoSend.h"

#include "core/Conversions.h"
#include "crc/HexText.h"

#include <algorithm>

namespace app {

AutoSendPeriod PeriodForAutoSend(const QString& fieldText) {
    const QString trimmed = crc::TrimBlanks(fieldText);
    if (trimmed.isEmpty())
        return {kDefaultPeriodText, kDefaultPeriodText.toInt()};
    return {fieldText, std::max(core::StrToInt(trimmed), 0)};
}

bool KeyPassesFilter(const QString& fieldText, QChar typed, int limit) {
    if (typed == QLatin1Char('\b'))
        return true;
    if (fieldText.size() >= limit)
        return false;
    return typed >= QLatin1Char('0') && typed <= QLatin1Char('9');
}

} // namespace app
