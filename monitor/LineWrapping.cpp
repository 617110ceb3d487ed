/*
 * Measures text in whole 1/64-pixel units and cuts it into screen lines in one greedy pass.
 * CharacterWidths keeps a 256-entry table for Latin-1 and caches other code points on first use.
 * Wrap sums those advances and reports each line through a callback: WrapText collects the lines,
 * and CountWrappedLines only counts them over the same walk. A Latin-1 view never leaves the
 * table.
 */
#include "monitor/LineWrapping.h"

#include <QString>

#include <cmath>

namespace monitor {
namespace {

// Rounds once per character, so a run's width is an exact integer sum; 7.3 px becomes
// qRound(467.2) = 467 units.
qint32 ToUnits(qreal pixels) {
    return qRound(pixels * CharacterWidths::kUnitsPerPixel);
}

// Greedy wrapping (see WrapText); addLine(start, length) for each line in order.
template <typename View, typename Emit>
void Wrap(View text, qreal width, const CharacterWidths& widths, Emit&& addLine) {
    // Floor keeps the allowed units within the pixel width. At 50 px the limit is 3200, so five
    // 640-unit characters fit exactly, since only x + advance > limit breaks.
    const qint64 limit = static_cast<qint64>(std::floor(width * CharacterWidths::kUnitsPerPixel));
    const qsizetype size = text.size();
    qsizetype lineStart = 0;
    qsizetype breakAt = -1; // just after the line's last blank
    qint64 x = 0;
    qint64 xAtBreak = 0;
    for (qsizetype i = 0; i < size;) {
        const char16_t code = text[i].unicode();
        if (code == u'\n') {
            addLine(lineStart, i - lineStart);
            lineStart = ++i;
            breakAt = -1;
            x = 0;
            continue;
        }
        qsizetype units = 1;
        const qint32 advance = widths.Advance(text, i, &units);
        // Blanks are added before any width test, so they never force a break and may run past the
        // limit; the next line starts after them.
        if (IsBlank(code)) {
            x += advance;
            i += units;
            breakAt = i;
            xAtBreak = x;
            continue;
        }
        // i > lineStart keeps at least one character on every line. Trace "abc defg" at 3200 units
        // with 640 a character: at e, x is 3200, so "abc " is emitted, x drops to 640 for d, and e
        // is tried again.
        if (x + advance > limit && i > lineStart) {
            if (breakAt > lineStart) {
                addLine(lineStart, breakAt - lineStart);
                lineStart = breakAt;
                x -= xAtBreak;
                breakAt = -1;
                continue; // the same character again: the word may not fit a line either
            }
            addLine(lineStart, i - lineStart);
            lineStart = i;
            x = 0;
        }
        x += advance;
        i += units;
    }
    // Always emitted, so empty text gives one empty line and a trailing line feed gives an empty
    // last line.
    addLine(lineStart, size - lineStart);
}

template <typename View> QList<VisualLine> WrapView(View text, qreal width, const CharacterWidths& widths) {
    QList<VisualLine> lines;
    Wrap(text, width, widths, [&](qsizetype start, qsizetype length) { lines.append({start, length}); });
    return lines;
}

template <typename View> qsizetype CountView(View text, qreal width, const CharacterWidths& widths) {
    qsizetype count = 0;
    Wrap(text, width, widths, [&](qsizetype, qsizetype) { ++count; });
    return count;
}

} // namespace

// ---- Character widths ---------------------------------------------------------------------

CharacterWidths::CharacterWidths(const QFont& font) : m_metrics(font) {
    const qint32 space = ToUnits(m_metrics.horizontalAdvance(QLatin1Char(' ')));
    for (char16_t code = 0; code < m_latin1.size(); ++code)
        m_latin1[code] = IsControlCharacter(code) ? space : ToUnits(m_metrics.horizontalAdvance(QChar(code)));
}

// Advance has already set *units to 1. A surrogate pair is cached under its full code point and a
// lone surrogate under its own value; the cache is mutable, so const calls fill it.
qint32 CharacterWidths::OtherAdvance(QStringView text, qsizetype at, qsizetype* units) const {
    char32_t code = text[at].unicode();
    if (text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate()) {
        code = QChar::surrogateToUcs4(text[at], text[at + 1]);
        *units = 2;
    }
    const auto known = m_others.constFind(code);
    if (known != m_others.constEnd())
        return *known;
    const qint32 advance = ToUnits(m_metrics.horizontalAdvance(text.mid(at, *units).toString()));
    m_others.insert(code, advance);
    return advance;
}

// Sums units first and divides once: three 640-unit characters give 1920 / 64 = 30.0 px.
qreal CharacterWidths::Width(QStringView text) const {
    qint64 sum = 0;
    qsizetype units = 1;
    for (qsizetype i = 0; i < text.size(); i += units)
        sum += Advance(text, i, &units);
    return static_cast<qreal>(sum) / kUnitsPerPixel;
}

// ---- Wrapping -----------------------------------------------------------------------------

QList<VisualLine> WrapText(QStringView text, qreal width, const CharacterWidths& widths) {
    return WrapView(text, width, widths);
}

QList<VisualLine> WrapText(QLatin1StringView text, qreal width, const CharacterWidths& widths) {
    return WrapView(text, width, widths);
}

qsizetype CountWrappedLines(QStringView text, qreal width, const CharacterWidths& widths) {
    return CountView(text, width, widths);
}

qsizetype CountWrappedLines(QLatin1StringView text, qreal width, const CharacterWidths& widths) {
    return CountView(text, width, widths);
}

} // namespace monitor
