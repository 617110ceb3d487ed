/*
 * Turns the period field's text into the period the automatic-send timer uses.
 */
#include "app/AutoSend.h"

#include "core/Conversions.h"
#include "crc/HexText.h"

#include <algorithm>

namespace app {

AutoSendPeriod PeriodForAutoSend(const QString& fieldText) {
    const QString trimmed = crc::TrimBlanks(fieldText);
    if (trimmed.isEmpty())
        return {kDefaultPeriodText, kDefaultPeriodText.toInt()};
    // The untrimmed text is kept for the field; "-5" gives period 0.
    return {fieldText, std::max(core::StrToInt(trimmed), 0)};
}

} // namespace app
