// The plot's point store and its axis marks.
#include "plot/CurveStore.h"
#include "plot/AxisTicks.h"

#include "tests/support/QtPrinters.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Walks indexes 0 to Size()-1 and keeps each point's time. The first test shows that this order
// runs from the oldest point still held to the newest.
std::vector<double> Times(const plot::CurveRing& ring) {
    std::vector<double> times;
    for (qsizetype i = 0; i < ring.Size(); ++i)
        times.push_back(ring.At(i).x());
    return times;
}

// The ring holds three points and gets times 1 to 5, with values 10 times the time. Times 1 and 2
// are overwritten, which leaves 3, 4 and 5 in order, so At(2) is (5, 50).
TEST(PlotCurveStore, ARingKeepsTheNewestPointsInOrderAndFindsTimesAcrossItsWrap) {
    plot::CurveRing ring(3);
    for (int t = 1; t <= 5; ++t)
        ring.Append({double(t), 10.0 * t});
    EXPECT_EQ(Times(ring), (std::vector<double>{3, 4, 5}));
    EXPECT_EQ(ring.At(2).y(), 50);
    const struct {
        double time;
        qsizetype index;
    } finds[] = {{0, 0}, {3, 0}, {3.5, 1}, {5, 2}, {5.1, 3}};
    for (const auto& find : finds)
        EXPECT_EQ(ring.FirstAtOrAfter(find.time), find.index) << find.time;
    // VisitFrom calls the callback from index first onward and stops once the callback returns
    // false. Here the callback returns false after stopAfter times are gathered, so 9 reads to the
    // ring's end.
    const auto visited = [&](qsizetype first, std::size_t stopAfter) {
        std::vector<double> times;
        ring.VisitFrom(first, [&](QPointF point) {
            times.push_back(point.x());
            return times.size() < stopAfter;
        });
        return times;
    };
    EXPECT_EQ(visited(0, 9), (std::vector<double>{3, 4, 5}));
    EXPECT_EQ(visited(1, 9), (std::vector<double>{4, 5}));
    EXPECT_EQ(visited(2, 9), (std::vector<double>{5}));
    // Starting at Size() visits nothing.
    EXPECT_EQ(visited(3, 9), (std::vector<double>{}));
    EXPECT_EQ(visited(0, 2), (std::vector<double>{3, 4})) << "stops when told";
    // Once cleared, an empty ring answers 0 for any time, and new points start a fresh sequence.
    ring.Clear();
    EXPECT_EQ(ring.Size(), 0);
    EXPECT_EQ(ring.FirstAtOrAfter(1), 0);
    ring.Append({7, 1});
    EXPECT_EQ(Times(ring), (std::vector<double>{7}));
}

// Append takes a curve, a time and a value. ValueRange gives the lowest and highest value over all
// curves among points whose time lies within both bounds inclusive, or nullopt when there are
// none.
TEST(PlotCurveStore, TheValueRangeCoversEveryCurveWithinTheTimeOnly) {
    plot::CurveStore store(10);
    EXPECT_EQ(store.ValueRange(0, 100), std::nullopt);
    store.Append(0, 1, 5);
    store.Append(0, 2, -3);
    store.Append(3, 2.5, 40);
    store.Append(3, 9, 1000); // later than the range below
    EXPECT_EQ(store.ValueRange(0, 5), (std::optional<std::pair<double, double>>{{-3, 40}}));
    EXPECT_EQ(store.ValueRange(2.5, 2.5), (std::optional<std::pair<double, double>>{{40, 40}}));
    // Only times 1, 2, 2.5 and 9 exist, so nothing lies in 3 to 8.
    EXPECT_EQ(store.ValueRange(3, 8), std::nullopt);
    EXPECT_EQ(store.PointCount(), 4);
    // Only curve 3's points go, so curve 0's 5 and -3 remain as the range.
    store.Clear(3);
    EXPECT_EQ(store.ValueRange(0, 100), (std::optional<std::pair<double, double>>{{-3, 5}}));
}

// Each case lists the expected marks and their texts. TickText's decimals follow the step: step
// 0.5 prints one decimal, so zero is "0.0", while step 2 prints none.
TEST(PlotAxisTicks, RoundStepsWithinTheRangeAndTheirTexts) {
    const struct {
        const char* name;
        double low, high;
        int maxCount;
        std::vector<double> values;
        QStringList texts;
    } cases[] = {
        {"steps of two", 0, 10, 5, {0, 2, 4, 6, 8, 10}, {"0", "2", "4", "6", "8", "10"}},
        {"halves across zero", -1, 1, 4, {-1, -0.5, 0, 0.5, 1}, {"-1.0", "-0.5", "0.0", "0.5", "1.0"}},
        {"tenths not starting on a mark", 0.05, 0.35, 3, {0.1, 0.2, 0.3}, {"0.1", "0.2", "0.3"}},
        {"large values", 990, 2600, 4, {1000, 1500, 2000, 2500}, {"1000", "1500", "2000", "2500"}},
        {"time axis of ten seconds", 2.5, 12.5, 9, {4, 6, 8, 10, 12}, {"4", "6", "8", "10", "12"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const plot::AxisTicks ticks = plot::RoundTicks(c.low, c.high, c.maxCount);
        // ASSERT_EQ ends the test on a size mismatch, before the loop below indexes past the
        // shorter list.
        ASSERT_EQ(ticks.values.size(), c.values.size());
        QStringList texts;
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            // A tolerance, because marks such as 0.3 built from steps of 0.1 need not equal the
            // literal exactly.
            EXPECT_NEAR(ticks.values[i], c.values[i], 1e-12);
            texts << plot::TickText(ticks.values[i], ticks.step);
        }
        EXPECT_EQ(texts, c.texts);
    }
    // A range whose low equals its high gives no marks.
    EXPECT_TRUE(plot::RoundTicks(1, 1, 5).values.empty()) << "no range";
}

} // namespace
