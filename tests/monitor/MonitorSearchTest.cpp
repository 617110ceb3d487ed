// Finding text in the monitor's entries, apart from any widget: what a HEX mode query stands for, the matches
// in one entry, and the matches across a ring that drops its oldest entries.
#include "monitor/MonitorSearch.h"
#include "monitor/HexDump.h"
#include "tests/support/QtPrinters.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

using monitor::CompactText;
using monitor::FindPattern;
using monitor::MonitorEntries;
using monitor::MonitorLimits;
using monitor::MonitorSearch;
using monitor::TextMatch;

// Bytes 0, 1, 2 up to size - 1; with 20 they are 00 to 13.
QByteArray Counting(int size) {
    QByteArray bytes;
    for (int n = 0; n < size; ++n)
        bytes.append(static_cast<char>(n));
    return bytes;
}

// A query is bytes only when every group separated by blanks or tabs has an even number of hex
// digits: "01 0203" is three bytes, while "1 3", "0A0", "0G", "0x0A", "RX:" and the empty query
// give no bytes and are searched as text.
TEST(MonitorSearchTest, AHexQueryIsWholeBytesWhateverTheSpacing) {
    const struct {
        const char* query;
        QByteArray bytes; // empty: found as text
    } cases[] = {
        {"0A0D", QByteArray::fromHex("0A0D")},
        {"0a 0d", QByteArray::fromHex("0A0D")},
        {" 0A \t 0D ", QByteArray::fromHex("0A0D")},
        {"01 0203", QByteArray::fromHex("010203")},
        {"0A0", {}},
        {"1 3", {}},
        {"0G", {}},
        {"RX:", {}},
        {"", {}},
        {"0x0A", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(monitor::HexBytesOfQuery(QString::fromUtf8(c.query)), c.bytes) << c.query;
}

TEST(MonitorSearchTest, MatchesInOneEntry) {
    // After "RX: " the bytes stand at 4, 7, 10, 13 and 16; a byte match runs from the first digit
    // of its first byte to the last digit of its last, blanks included, so "0103" gives {4, 5} and
    // "02  00 0a" gives {10, 8}, while the 00 in the stamp is never a byte.
    const QString hexEntry = QStringLiteral("RX: 01 03 02 00 0A   2021-03-02 00:30:05:123");
    // 0F at the end of the first row, 10 at the start of the second.
    const QString dumpEntry = "RX: 2021-03-02 00:30:05:123\n" + monitor::HexDumpRows(Counting(20));
    // The dump follows a stamp line; its second row holds bytes 10 to 13, and row2 is where that
    // row's offset begins; byte0E finds 0E in the first row, the only place "0E 0F " occurs.
    const qsizetype row2 = dumpEntry.indexOf(QStringLiteral("\n00000010")) + 1;
    const qsizetype byte0E = dumpEntry.indexOf(QStringLiteral("0E 0F "));
    // "x AB x" holds no byte AB, so a match could come only from the letters in the ASCII column.
    const QString asciiEntry = "RX: \n" + monitor::HexDumpRows(QByteArray("x AB x"));
    const struct {
        const char* name;
        QString entry;
        QString query;
        bool caseSensitive;
        bool hexMode;
        QList<std::pair<qsizetype, qsizetype>> matches; // start, length
    } cases[] = {
        {"any case", "RX: OK ok oK", "ok", false, false, {{4, 2}, {7, 2}, {10, 2}}},
        {"same case", "RX: OK ok oK", "ok", true, false, {{7, 2}}},
        {"no overlap", "aaaa", "aa", false, false, {{0, 2}, {2, 2}}},
        {"wide text",
         QStringLiteral("RX: 温度 温度"),
         QStringLiteral("温度"),
         false,
         false,
         {{4, 2}, {7, 2}}},
        {"latin-1 text, wide query", "RX: abc", QStringLiteral("温"), false, false, {}},
        {"latin-1 any case",
         QStringLiteral("RX: ÉTÉ été"),
         QStringLiteral("été"),
         false,
         false,
         {{4, 3}, {8, 3}}},
        {"latin-1 same case", QStringLiteral("RX: ÉTÉ été"), QStringLiteral("été"), true, false, {{8, 3}}},
        {"match at the very end", "RX: xyz", "YZ", false, false, {{5, 2}}},
        {"hex bytes", hexEntry, "0103", false, true, {{4, 5}}},
        {"hex bytes spaced", hexEntry, "02  00 0a", false, true, {{10, 8}}},
        {"no byte in the stamp", hexEntry, "00", false, true, {{13, 2}}},
        {"bytes in a row", hexEntry, "0302", false, true, {{7, 5}}},
        {"not in order", hexEntry, "0301", false, true, {}},
        {"not hex: as text", hexEntry, "RX: 0", false, true, {{0, 5}}},
        {"text mode: as text", hexEntry, "0103", false, false, {}},
        {"across dump rows",
         dumpEntry,
         "0E 0F 10",
         false,
         true,
         {{byte0E, row2 + monitor::DumpByteColumn(0) + 2 - byte0E}}},
        {"dump offsets are no bytes", dumpEntry, "10 11", false, true, {{row2 + 10, 5}}},
        {"ascii column holds no bytes", asciiEntry, "AB", false, true, {}},
    };
    // In "across dump rows" the match ends two digits after the first byte column of the second
    // row, so it spans 0F, the ASCII column and that row's offset; in "dump offsets" the "10"
    // inside "00000010" is passed over for the byte at row2 + 10, the first byte column as in the
    // dump rows.
    for (const auto& c : cases) {
        const FindPattern pattern(c.query, c.caseSensitive, c.hexMode);
        QList<TextMatch> expected;
        for (const auto& [start, length] : c.matches)
            expected.append({{7, start}, length});
        // MatchesIn puts every match in the entry number it is given, 7 here, and CountIn must
        // count the same matches.
        EXPECT_EQ(pattern.MatchesIn(CompactText::FromEntry(c.entry), 7), expected) << c.name;
        EXPECT_EQ(pattern.CountIn(CompactText::FromEntry(c.entry)), expected.size()) << c.name;
    }
}

// A ring of four entries that is trimmed after every append.
class MonitorSearchRingTest : public ::testing::Test {
protected:
    void Append(const QString& text) {
        m_entries.Append(CompactText::FromEntry(text), 0, 1);
        m_entries.DropOldest();
    }
    QString MatchedText(const std::optional<TextMatch>& match) const {
        // Shows the matched text so that failures read as text, or "(none)" when nothing was
        // found.
        return match ? m_entries.Text(match->start, match->End()) : QStringLiteral("(none)");
    }

    MonitorEntries m_entries{MonitorLimits{4, 1000}};
    MonitorSearch m_search;
};

TEST_F(MonitorSearchRingTest, NextAndPreviousGoRoundEveryEntryTheRingHolds) {
    for (const char* entry : {"a1 x", "none", "a2 a3", "a4"})
        Append(QString::fromLatin1(entry));
    // "A" in any case matches once in each of a1, a2, a3 and a4, and not in "none".
    m_search.SetPattern(FindPattern(QStringLiteral("A"), false, false), m_entries);
    ASSERT_EQ(m_search.MatchCount(), 4);

    QStringList forward;
    monitor::TextPosition at{0, 0};
    for (int n = 0; n < 5; ++n) {
        // Going forward, a match that starts exactly at the position counts, so the walk from {0,
        // 0} begins with a1; moving to the match's end steps past it, and the fifth step wraps to
        // a1, with ordinal 1 again.
        const auto match = m_search.Next(m_entries, at, true);
        ASSERT_TRUE(match);
        // One character more than the match takes in the digit after it, naming which "a" was
        // found.
        forward << MatchedText(TextMatch{match->start, match->length + 1}) +
                       QString::number(m_search.Ordinal(m_entries, *match));
        at = match->End();
    }
    EXPECT_EQ(forward, (QStringList{"a11", "a22", "a33", "a44", "a11"}));

    QStringList backward;
    at = {0, 0};
    for (int n = 0; n < 5; ++n) {
        // Going back from {0, 0} wraps to the last match; starting again from a match's start
        // gives the one before it.
        const auto match = m_search.Next(m_entries, at, false);
        ASSERT_TRUE(match);
        backward << MatchedText(TextMatch{match->start, match->length + 1});
        at = match->start;
    }
    EXPECT_EQ(backward, (QStringList{"a4", "a3", "a2", "a1", "a4"}));
}

TEST_F(MonitorSearchRingTest, CountsFollowEntriesAppendedDroppedAndCleared) {
    Append(QStringLiteral("0A"));
    Append(QStringLiteral("0A 0A"));
    // In hex mode "0a" is the byte 0A: one match in "0A" and two in "0A 0A".
    m_search.SetPattern(FindPattern(QStringLiteral("0a"), false, true), m_entries);
    EXPECT_EQ(m_search.MatchCount(), 3);

    for (const char* entry : {"0A", "x", "0A0A"}) // the ring keeps four: "0A" goes
        Append(QString::fromLatin1(entry));
    // Entry 0 is dropped and the count stays 3: two in "0A 0A", one in "0A", none in "x" or in the
    // unspaced "0A0A".
    m_search.Follow(m_entries);
    EXPECT_EQ(m_search.MatchCount(), 3);
    EXPECT_EQ(m_search.Ordinal(m_entries, *m_search.Next(m_entries, {0, 0}, true)), 1);
    EXPECT_EQ(MatchedText(m_search.Next(m_entries, {0, 0}, true)), "0A");
    // The first match is now in serial 1, the oldest kept, and its ordinal is 1.
    EXPECT_EQ(m_search.Next(m_entries, {0, 0}, true)->start.entry, 1);

    // More new entries than the ring holds, between two looks.
    for (int n = 0; n < 6; ++n)
        Append(QStringLiteral("0A"));
    // Six new one-byte entries leave four in the ring, all "0A", whatever Follow saw before.
    m_search.Follow(m_entries);
    EXPECT_EQ(m_search.MatchCount(), 4);

    m_entries.Clear();
    // After a clear nothing is found, and a later entry is counted from zero.
    m_search.Follow(m_entries);
    EXPECT_EQ(m_search.MatchCount(), 0);
    EXPECT_FALSE(m_search.Next(m_entries, {0, 0}, true));
    Append(QStringLiteral("0A"));
    m_search.Follow(m_entries);
    EXPECT_EQ(m_search.MatchCount(), 1);
}

} // namespace
