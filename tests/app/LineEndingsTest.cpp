// TXT line breaks as they go out ("换行符").
#include "app/LineEndings.h"

#include <gtest/gtest.h>

namespace app {
namespace {

// The table pins how ConvertLineBreaks counts breaks. CR LF is one break, while a lone CR, a lone
// LF and the pair LF CR count one break per character. So "\r\r\n" is a CR followed by a CR LF,
// which makes two breaks. Each break becomes the chosen ending, or vanishes with None. Text with
// no break, and an empty string, come back unchanged.
TEST(LineEndingsTest, EveryKindOfLineBreakBecomesTheChosenEnding) {
    const struct {
        const char* name;
        QString text;
        LineEnding ending;
        QString sent;
    } cases[] = {
        {"LF to CR LF", QStringLiteral("a\nb\n"), LineEnding::CrLf, QStringLiteral("a\r\nb\r\n")},
        {"LF stays", QStringLiteral("a\nb"), LineEnding::Lf, QStringLiteral("a\nb")},
        {"LF to CR", QStringLiteral("a\nb"), LineEnding::Cr, QStringLiteral("a\rb")},
        {"LF dropped", QStringLiteral("a\nb\n"), LineEnding::None, QStringLiteral("ab")},
        {"CR LF is one break", QStringLiteral("a\r\nb"), LineEnding::Lf, QStringLiteral("a\nb")},
        {"CR LF kept, not doubled", QStringLiteral("a\r\nb"), LineEnding::CrLf, QStringLiteral("a\r\nb")},
        {"a lone CR is a break", QStringLiteral("a\rb"), LineEnding::CrLf, QStringLiteral("a\r\nb")},
        {"LF CR is two breaks", QStringLiteral("a\n\rb"), LineEnding::Lf, QStringLiteral("a\n\nb")},
        {"CR CR LF is two breaks", QStringLiteral("\r\r\n"), LineEnding::Cr, QStringLiteral("\r\r")},
        {"blank lines kept", QStringLiteral("\n\n"), LineEnding::CrLf, QStringLiteral("\r\n\r\n")},
        {"no break", QStringLiteral("AT+GMR"), LineEnding::None, QStringLiteral("AT+GMR")},
        {"empty", QString(), LineEnding::CrLf, QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConvertLineBreaks(c.text, c.ending), c.sent) << c.name;
}

// LineEndingNames offers four choices, and indexes 1 and 3 map to Lf and None. Indexes past either
// end of that list, such as 4 or -1, fall back to CrLf rather than failing.
TEST(LineEndingsTest, IndexesOutsideTheListGiveCrLf) {
    EXPECT_EQ(LineEndingNames().size(), 4);
    EXPECT_EQ(LineEndingFromIndex(1), LineEnding::Lf);
    EXPECT_EQ(LineEndingFromIndex(3), LineEnding::None);
    EXPECT_EQ(LineEndingFromIndex(4), LineEnding::CrLf);
    EXPECT_EQ(LineEndingFromIndex(-1), LineEnding::CrLf);
}

} // namespace
} // namespace app
