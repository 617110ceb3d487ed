#pragma once
// The rule of the number fields that take digits only (the main window's period and frame
// interval, the command rows' periods, the data window's record count).
#include <QString>
#include <limits>

namespace core {

inline constexpr int kNoDigitLimit = std::numeric_limits<int>::max();

// What a digits-only field holding fieldLength characters takes of a typed or composed text:
// control characters (backspace, the clipboard shortcuts' characters) always; printable text
// only when every printable character is a digit 0 to 9 and the field holds fewer than limit
// characters.
bool digitFieldTakes(const QString& typed, qsizetype fieldLength, int limit = kNoDigitLimit);

} // namespace core
