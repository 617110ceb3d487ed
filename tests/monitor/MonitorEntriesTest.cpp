// The monitor's entries apart from any widget: compact text, the bounded ring, serials and
// line numbers.
#include "monitor/MonitorEntries.h"
#include "tests/support/QtPrinters.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

using monitor::CompactText;
using monitor::MonitorEntries;
using monitor::MonitorLimits;

// FromEntry turns each CR LF, lone CR, U+2028 and U+2029 into one line feed, in Latin-1 and wide
// text alike; in "CR CR LF" the first CR stands alone and the CR LF after it is one more break.
TEST(MonitorEntriesTest, LineBreaksBecomeLineFeedsInLatin1AndWideText) {
    const struct {
        const char* name;
        QString entry;
        QString kept;
    } cases[] = {
        {"none", QStringLiteral("RX: 01 02  "), QStringLiteral("RX: 01 02  ")},
        {"CR LF is one break", QStringLiteral("a\r\nb"), QStringLiteral("a\nb")},
        {"lone CR", QStringLiteral("a\rb\r"), QStringLiteral("a\nb\n")},
        {"CR CR LF", QStringLiteral("a\r\r\nb"), QStringLiteral("a\n\nb")},
        {"wide text", QStringLiteral("中\r\n文\r"), QStringLiteral("中\n文\n")},
        {"separators", QStringView(u"a\u2028b\u2029c\r\n").toString(), QStringLiteral("a\nb\nc\n")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CompactText::FromEntry(c.entry).ToString(), c.kept) << c.name;
}

TEST(MonitorEntriesTest, OneCharacterAboveLatin1AnywhereMakesTextWide) {
    // Characters are looked at four at a time, then one by one: the wide one in either part.
    const QString latin1 = QStringLiteral("RX: 0A") + QChar(0xFF) + QStringLiteral("  ");
    // With nine characters, the wide one lands in each of the two groups of four (0 to 7) and in
    // the one left over for the one-by-one pass (8).
    ASSERT_EQ(latin1.size(), 9);
    EXPECT_TRUE(monitor::IsLatin1(latin1));
    EXPECT_TRUE(monitor::IsLatin1(QString()));
    // 0x100 is the first code unit above Latin-1 and 0xD83D a lone high surrogate; either one
    // makes the text wide, and ToString must give the text back unchanged.
    for (const char16_t wide : {char16_t(0x100), char16_t(0x4E2D), char16_t(0xFF00), char16_t(0xD83D)})
        for (qsizetype at = 0; at < latin1.size(); ++at) {
            QString text = latin1;
            text[at] = QChar(wide);
            EXPECT_FALSE(monitor::IsLatin1(text)) << int(wide) << " at " << at;
            EXPECT_EQ(CompactText::FromEntry(text).ToString(), text) << int(wide) << " at " << at;
        }
}

TEST(MonitorEntriesTest, EntriesKeepSerialsAndLineNumbersWhenOldOnesAreDropped) {
    // Bounded to three entries and 1000 characters; entry n is appended with n + 1 lines, and only
    // the single DropOldest after all five appends trims the ring.
    MonitorEntries entries(MonitorLimits{3, 1000});
    for (int n = 0; n < 5; ++n) // entry n takes n + 1 lines
        entries.Append(CompactText::FromEntry(QStringLiteral("e%1").arg(n)), 0, n + 1);
    entries.DropOldest();
    EXPECT_EQ(entries.Count(), 3);
    // Serials are never renumbered: e0 and e1 were 0 and 1, so the oldest kept is 2; line numbers
    // are absolute too, while TotalLines counts only kept lines, 3 + 4 + 5.
    EXPECT_EQ(entries.FirstSerial(), 2);
    EXPECT_EQ(entries.FirstLine(), 3); // e0 and e1 took lines 0 to 2
    EXPECT_EQ(entries.TotalLines(), 3 + 4 + 5);
    // Eight is the length of AllText, "e2\ne3\ne4".
    EXPECT_EQ(entries.Characters(), 8);
    const std::pair<qint64, qint64> lineToSerial[] = {{0, 2}, {3, 2},  {5, 2}, {6, 3},
                                                      {9, 3}, {10, 4}, {14, 4}};
    for (const auto& [line, serial] : lineToSerial)
        EXPECT_EQ(entries.SerialOfLine(line), serial) << line;
    EXPECT_EQ(entries.Text({0, 1}, {3, 1}), QStringLiteral("e2\ne")); // a dropped start: from the first
    // Positions are {serial, offset} with the end exclusive: {3, 1} starts after the "e" of e3,
    // and offset 9 lies past e4's two characters, so the text runs to its end.
    EXPECT_EQ(entries.Text({3, 1}, {4, 9}), QStringLiteral("3\ne4"));
    EXPECT_EQ(entries.AllText(), QStringLiteral("e2\ne3\ne4"));
    EXPECT_EQ(entries.DroppedSinceClear(), 2);
    entries.Clear();
    // Clearing lets serials go on from 5 but restarts the dropped count.
    EXPECT_EQ(entries.FirstSerial(), 5);
    EXPECT_EQ(entries.AllText(), QString());
    EXPECT_EQ(entries.DroppedSinceClear(), 0);
    for (int n = 0; n < 4; ++n)
        entries.Append(CompactText::FromEntry(QStringLiteral("f%1").arg(n)), 0, 1);
    entries.DropOldest();
    EXPECT_EQ(entries.DroppedSinceClear(), 1); // counted from the clear
    EXPECT_EQ(monitor::DroppedEntriesNotice(1), QStringLiteral("（已省略较早的 1 条记录）"));
}

// Whatever the bounds, even both 0, DropOldest keeps the last entry appended, whole: its serial
// equals the number appended before it, all its characters are counted even past the character
// bound ("中文字符" is four against a bound of three), and it keeps its one line.
TEST(MonitorEntriesTest, TheNewestEntryStaysWhateverTheBounds) {
    const QString longEntry = QStringLiteral("RX: ") + QString(40, QLatin1Char('A'));
    const struct {
        const char* name;
        MonitorLimits limits;
        QStringList appended;
    } cases[] = {
        {"longer than the character bound", {10, 8}, {QStringLiteral("a"), longEntry}},
        {"alone and too long", {10, 8}, {longEntry}},
        {"wide and too long", {10, 3}, {QStringLiteral("b"), QStringLiteral("中文字符")}},
        {"an entry bound of 0", {0, 1000}, {QStringLiteral("a"), QStringLiteral("b")}},
        {"both bounds 0", {0, 0}, {QStringLiteral("a"), QStringLiteral("b")}},
    };
    for (const auto& c : cases) {
        MonitorEntries entries(c.limits);
        for (const QString& text : c.appended)
            entries.Append(CompactText::FromEntry(text), 0, 1);
        entries.DropOldest();
        EXPECT_EQ(entries.AllText(), c.appended.last()) << c.name;
        EXPECT_EQ(entries.FirstSerial(), c.appended.size() - 1) << c.name;
        EXPECT_EQ(entries.Characters(), c.appended.last().size()) << c.name;
        EXPECT_EQ(entries.TotalLines(), 1) << c.name;
    }
}

} // namespace
