#pragma once
// How the monitor pane cuts an entry's text into screen lines: character widths in one font,
// added up as whole numbers, and greedy wrapping after blanks.
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QLatin1StringView>
#include <QList>
#include <QStringView>
#include <array>

namespace monitor {

// Control characters are shown as spaces (a font has no picture for most of them).
inline bool IsControlCharacter(char16_t code) {
    return code < 0x20 || (code >= 0x7f && code < 0xa0);
}

// Where a line may break, and where a word ends.
inline bool IsBlank(char16_t code) {
    return code == u' ' || code == u'\t' || code == 0x3000;
}

// Advance widths of characters in one font, remembered, in 1/64 of a pixel: whole numbers that
// add up quickly and without rounding. Control characters measure as a space.
class CharacterWidths {
public:
    static constexpr int kUnitsPerPixel = 64;

    explicit CharacterWidths(const QFont& font);
    // The advance of the character at text[at]; *units is 2 for a surrogate pair, else 1.
    qint32 Advance(QStringView text, qsizetype at, qsizetype* units) const {
        const char16_t code = text[at].unicode();
        *units = 1;
        return code < m_latin1.size() ? m_latin1[code] : OtherAdvance(text, at, units);
    }
    qint32 Advance(QLatin1StringView text, qsizetype at, qsizetype* units) const {
        *units = 1;
        return m_latin1[static_cast<uchar>(text[at].toLatin1())];
    }
    qreal Width(QStringView text) const; // of a whole run, in pixels

private:
    qint32 OtherAdvance(QStringView text, qsizetype at, qsizetype* units) const;

    QFontMetricsF m_metrics;
    std::array<qint32, 256> m_latin1{};
    mutable QHash<char32_t, qint32> m_others;
};

// One line on screen: where it starts in its entry's text and how many characters it shows
// (a line feed that ends it is not among them).
struct VisualLine {
    qsizetype start = 0;
    qsizetype length = 0;
    bool operator==(const VisualLine&) const = default;
};

// The lines an entry takes at a given width: a line feed ends a line; a line that would grow
// wider breaks after its last blank, or before the character that does not fit when it has
// none (every line keeps at least one character). Blanks at the end of a line may overhang.
QList<VisualLine> WrapText(QStringView text, qreal width, const CharacterWidths& widths);
QList<VisualLine> WrapText(QLatin1StringView text, qreal width, const CharacterWidths& widths);
qsizetype CountWrappedLines(QStringView text, qreal width, const CharacterWidths& widths);
qsizetype CountWrappedLines(QLatin1StringView text, qreal width, const CharacterWidths& widths);

} // namespace monitor
