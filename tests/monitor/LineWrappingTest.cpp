// How the monitor cuts an entry's text into screen lines.
#include "monitor/LineWrapping.h"
#include "monitor/MonitorEntries.h"
#include "tests/support/QtPrinters.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

using monitor::CharacterWidths;

// Each case is checked three ways: the lines WrapText yields, the count CountWrappedLines gives,
// and, for Latin-1 text, the same two through the QLatin1StringView overloads, so the UTF-16 and
// one-byte paths must agree offset for offset.
TEST(LineWrappingTest, WrapsAfterBlanksOrAnywhereAndKeepsLineFeeds) {
    const CharacterWidths widths{QFont()};
    // A width is the measured width of a sample plus 0.01, so the sample itself just fits despite
    // rounding; width(u"01 02 0") lets "01 02 0" fit but not "01 02 03", so the first line ends
    // after the blank that follows "02".
    const auto width = [&](const char16_t* text) { return widths.Width(QStringView(text)) + 0.01; };
    using Lines = QStringList;
    const struct {
        const char* name;
        QString text;
        qreal width;
        Lines lines;
    } cases[] = {
        {"after the last blank that fits",
         QStringLiteral("01 02 03 04"),
         width(u"01 02 0"),
         {"01 02 ", "03 04"}},
        {"a long word anywhere", QStringLiteral("00000000"), width(u"000"), {"000", "000", "00"}},
        {"blanks overhang", QStringLiteral("00   00"), width(u"00"), {"00   ", "00"}},
        {"line feeds end lines", QStringLiteral("a\n\nb\n"), 1000, {"a", "", "b", ""}},
        {"empty text is one line", QString(), 1000, {""}},
        {"one character when nothing fits", QStringLiteral("abc"), 0.5, {"a", "b", "c"}},
        {"a surrogate pair stays whole",
         QStringView(u"\U0001F600\U0001F600").toString(),
         0.5,
         {QStringView(u"\U0001F600").toString(), QStringView(u"\U0001F600").toString()}},
    };
    for (const auto& c : cases) {
        Lines lines;
        // A VisualLine is a start and a length in the text; slicing c.text with them shows the
        // characters on each screen line, and in the line feed case no slice holds the line feed
        // itself, so "a\n\nb\n" gives "a", "", "b" and a last empty line.
        for (const monitor::VisualLine& line : monitor::WrapText(c.text, c.width, widths))
            lines.append(c.text.mid(line.start, line.length));
        EXPECT_EQ(lines, c.lines) << c.name;
        EXPECT_EQ(monitor::CountWrappedLines(c.text, c.width, widths), c.lines.size()) << c.name;
        if (monitor::IsLatin1(c.text)) { // the one-byte form wraps the same way
            const QByteArray latin1 = c.text.toLatin1();
            // The VisualLine lists are compared whole, so both forms must give the same starts and
            // lengths, not just as many lines.
            EXPECT_EQ(monitor::WrapText(QLatin1StringView(latin1), c.width, widths),
                      monitor::WrapText(c.text, c.width, widths))
                << c.name;
            EXPECT_EQ(monitor::CountWrappedLines(QLatin1StringView(latin1), c.width, widths), c.lines.size())
                << c.name;
        }
    }
}

} // namespace
