/*
 * Control characters are skipped, any printable non-digit rejects the text, and digits pass only
 * while the field is below the limit.
 */
#include "core/DigitField.h"

namespace core {

bool digitFieldTakes(const QString& typed, qsizetype fieldLength, int limit) {
    bool printable = false;
    for (const QChar c : typed) {
        if (!c.isPrint())
            continue;
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        printable = true;
    }
    return !printable || fieldLength < limit;
}

} // namespace core
