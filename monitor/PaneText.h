#pragma once
// What the pane's drawing, selection and input share: the margin, the row arithmetic and the
// text as it is shown. Internal to the pane's files.
#include "monitor/LineWrapping.h"

#include <QColor>
#include <QString>
#include <QStringView>
#include <algorithm>

namespace monitor::pane {

inline constexpr int kMargin = 4; // between the frame and the text
inline const QColor kMatchColour(255, 255, 0);

inline qint64 FloorDiv(qint64 value, qint64 divisor) {
    return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

// Control characters are shown as spaces (a font has no picture for most of them).
inline QString ShownText(QStringView text) {
    QString shown = text.toString();
    if (std::any_of(text.begin(), text.end(), [](QChar c) { return IsControlCharacter(c.unicode()); }))
        for (QChar& c : shown)
            if (IsControlCharacter(c.unicode()))
                c = QLatin1Char(' ');
    return shown;
}

} // namespace monitor::pane
