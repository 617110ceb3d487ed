// The generator's arithmetic: sample table, value digits, frame text, index stepping, preview.
#include "generators/WaveFrames.h"

#include <climits>
#include <gtest/gtest.h>
#include <vector>

namespace generators {
namespace {

// One row per angle: the integer sample and its digits at width 2, for sine and cosine at
// amplitude 100.
struct TableRow {
    int degrees;
    std::int64_t sine;
    const char* sineDigits;
    std::int64_t cosine;
    const char* cosineDigits;
};

// A = 100, W = 2: whole-number samples that come out a hair low are sent one lower.
const TableRow kValueTable[] = {
    {0, 100, "0064", 200, "00C8"},  {10, 117, "0075", 198, "00C6"}, {30, 150, "0096", 186, "00BA"},
    {90, 200, "00C8", 100, "0064"}, {120, 186, "00BA", 49, "0031"}, {180, 100, "0064", 0, "0000"},
    {210, 49, "0031", 13, "000D"},  {240, 13, "000D", 50, "0032"},  {270, 0, "0000", 99, "0063"},
    {330, 50, "0032", 186, "00BA"},
};

// FillSampleTable fills the table indexed by degree with doubles. SampleValue turns an entry into
// the integer sent, and RenderValueDigits writes it as hex digits.
TEST(WaveFrames, ValueTableForAmplitude100) {
    SampleTable sine{};
    SampleTable cosine{};
    FillSampleTable(sine, WaveKind::Sine, 100);
    FillSampleTable(cosine, WaveKind::Cosine, 100);
    for (const TableRow& row : kValueTable) {
        SCOPED_TRACE(row.degrees);
        const std::int64_t s = SampleValue(sine[static_cast<std::size_t>(row.degrees)]);
        const std::int64_t c = SampleValue(cosine[static_cast<std::size_t>(row.degrees)]);
        EXPECT_EQ(s, row.sine);
        EXPECT_EQ(c, row.cosine);
        EXPECT_EQ(RenderValueDigits(s, 2), QString::fromLatin1(row.sineDigits));
        EXPECT_EQ(RenderValueDigits(c, 2), QString::fromLatin1(row.cosineDigits));
    }
}

// At amplitude -100 the values run from -200 up to 0. The 1e-9 bound allows a rounding residue
// just above zero.
TEST(WaveFrames, NegativeAmplitudeRunsFromTwiceAmplitudeUpToZero) {
    SampleTable table{};
    FillSampleTable(table, WaveKind::Sine, -100);
    EXPECT_EQ(SampleValue(table[0]), -100);
    EXPECT_EQ(SampleValue(table[90]), -200);
    EXPECT_EQ(SampleValue(table[270]), 0);
    for (double sample : table) {
        EXPECT_LE(sample, 1e-9);
        EXPECT_GE(sample, -200.0);
    }
}

// Truncation goes toward zero, so negatives move up: -0.5 gives 0 and -199.7 gives -199, not -200.
TEST(WaveFrames, TruncatesTowardZero) {
    EXPECT_EQ(SampleValue(99.999999), 99);
    EXPECT_EQ(SampleValue(-0.5), 0);
    EXPECT_EQ(SampleValue(-199.7), -199);
}

// A width W pads to 2·W digits, but a value needing more keeps all of them. Negatives take 16
// digits and are padded further only when 2·W exceeds 16.
TEST(WaveFrames, ValueDigits) {
    struct Case {
        std::int64_t value;
        int width;
        const char* digits;
    };
    const Case cases[] = {
        {117, 2, "0075"},
        {200, 1, "C8"},
        {400, 1, "190"},    // needs more digits than the width gives
        {100, 3, "000064"}, // a typed width of 3
        {0x12345678, 4, "12345678"},
        {-100, 2, "FFFFFFFFFFFFFF9C"}, // 64-bit two's complement
        {-1, 1, "FFFFFFFFFFFFFFFF"},
        {-1, 10, "0000FFFFFFFFFFFFFFFF"}, // wider than 8 bytes: padded like any value
    };
    for (const Case& c : cases)
        EXPECT_EQ(RenderValueDigits(c.value, c.width), QString::fromLatin1(c.digits))
            << c.value << " W=" << c.width;
}

// The head, digits and tail are joined and re-paired as one run of hex digits into space-separated
// pairs. An invalid character in any part, including lower case or a tab, yields an empty frame.
TEST(WaveFrames, FrameIsCanonicalisedAsAWhole) {
    struct Case {
        const char* head;
        const char* digits;
        const char* tail;
        const char* frame;
    };
    const Case cases[] = {
        {"5A A5", "0075", "55 AA", "5A A5 00 75 55 AA"},
        {"5A A5", "190", "55 AA", "5A 0A 51 90 55 AA"},        // odd digit count shifts the pairing
        {"  5A A5 ", "0064", " 55 AA  ", "5A A5 00 64 55 AA"}, // blanks around head and tail
        {"", "C8", "", "C8"},
        {"5a a5", "0064", "55 AA", ""}, // lower case: not valid
        {"5A A5", "0064", "55\tAA", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildFrame(QString::fromLatin1(c.head), QString::fromLatin1(c.digits),
                             QString::fromLatin1(c.tail)),
                  QString::fromLatin1(c.frame))
            << c.head << "|" << c.digits << "|" << c.tail;
}

// Starts at 0 and applies NextSendIndex count-1 times, so element i is the index after i steps.
std::vector<int> IndexSequence(int step, int count) {
    std::vector<int> sequence{0};
    for (int i = 1; i < count; ++i)
        sequence.push_back(NextSendIndex(sequence.back(), step));
    return sequence;
}

// An index that would pass 359 restarts at 0 without carrying the remainder: steps 100 go 300 then
// 0, and 1000 stays at 0. Negative steps wrap from the top instead, so -10 and -370 both lead from
// 0 to 350.
TEST(WaveFrames, IndexStepping) {
    EXPECT_EQ(IndexSequence(0, 4), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(IndexSequence(360, 4), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(IndexSequence(1000, 3), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(IndexSequence(100, 6), (std::vector<int>{0, 100, 200, 300, 0, 100})); // restarts, no carry
    EXPECT_EQ(IndexSequence(-10, 4), (std::vector<int>{0, 350, 340, 330}));
    EXPECT_EQ(IndexSequence(-370, 3), (std::vector<int>{0, 350, 340}));

    const std::vector<int> seven = IndexSequence(7, 53);
    for (int i = 0; i <= 51; ++i)
        EXPECT_EQ(seven[static_cast<std::size_t>(i)], 7 * i);
    EXPECT_EQ(seven.back(), 0); // after 357

    // The extreme steps must not overflow: INT_MAX from 359 restarts at 0, and INT_MIN only has to
    // land within 0 to 359.
    EXPECT_EQ(NextSendIndex(359, INT_MAX), 0);
    const int fromMin = NextSendIndex(0, INT_MIN);
    EXPECT_GE(fromMin, 0);
    EXPECT_LE(fromMin, 359);
}

// The checked pixels trace a curve at x = 20 + degrees and y = 120 + 120·value on a 400×240 image.
// The sine of 30° lands at (50, 180), and its 270° at (290, 0).
TEST(WaveFrames, PreviewDrawing) {
    const QRgb white = qRgb(255, 255, 255);
    const QRgb blue = qRgb(0, 0, 255);
    const QRgb red = qRgb(255, 0, 0);
    const QImage sine = DrawPreview(WaveKind::Sine, QSize(400, 240));
    EXPECT_EQ(sine.pixel(0, 120), blue); // middle line
    EXPECT_EQ(sine.pixel(399, 120), blue);
    EXPECT_EQ(sine.pixel(20, 1), blue); // vertical line
    EXPECT_EQ(sine.pixel(20, 239), blue);
    EXPECT_EQ(sine.pixel(20, 120), red); // the period starts at the vertical line
    EXPECT_EQ(sine.pixel(290, 0), red);  // 270 degrees: -1, drawn at the top
    EXPECT_EQ(sine.pixel(50, 180), red); // 30 degrees: 120 + 60, below the middle
    EXPECT_EQ(sine.pixel(50, 60), white);

    const QImage cosine = DrawPreview(WaveKind::Cosine, QSize(400, 240));
    EXPECT_EQ(cosine.pixel(200, 0), red);   // 180 degrees
    EXPECT_EQ(cosine.pixel(110, 120), red); // 90 degrees
    // Red pixels over the whole cosine image are counted to bound the curve's point count.
    int redPixels = 0;
    for (int x = 0; x < 400; ++x)
        for (int y = 0; y < 240; ++y)
            redPixels += cosine.pixel(x, y) == red;
    EXPECT_GT(redPixels, 380); // one per degree, minus those landing at y = 240
    EXPECT_LE(redPixels, 400);
}

} // namespace
} // namespace generators
