/*
 * Free functions with no shared state turn angles into samples, samples into hex digits and
 * frames, step the send index and paint the preview image.
 */
#include "generators/WaveFrames.h"

#include "crc/HexText.h"

#include <QColor>
#include <cmath>
#include <numbers>

namespace generators {
namespace {

constexpr long double kPi = std::numbers::pi_v<long double>;
constexpr int kAxisX = 20; // where the preview's period starts

} // namespace

double SampleAngle(int degrees) {
    // The order is divide, double, then multiply by pi: 90 gives 0.25, then 0.5, then pi / 2.
    const long double angle = static_cast<long double>(degrees) / 360.0L * 2.0L * kPi;
    return static_cast<double>(angle);
}

long double WaveFunction(WaveKind kind, double angle) {
    const long double theta = angle;
    return kind == WaveKind::Sine ? std::sin(theta) : std::cos(theta);
}

void FillSampleTable(SampleTable& table, WaveKind kind, int amplitude) {
    const long double a = amplitude;
    // Adding A shifts the wave to run from 0 to 2A: with A = 100 a sine gives 200 at entry 90 and
    // 0 at entry 270.
    for (int i = 0; i < kTableSize; ++i)
        table[static_cast<std::size_t>(i)] = static_cast<double>(WaveFunction(kind, SampleAngle(i)) * a + a);
}

std::int64_t SampleValue(double sample) {
    // Samples lie within +-2^33 (A is a 32-bit integer), far inside the 64-bit range.
    return static_cast<std::int64_t>(std::trunc(sample));
}

QString RenderValueDigits(std::int64_t value, int widthBytes) {
    const QString digits = QString::number(static_cast<std::uint64_t>(value), 16).toUpper();
    // Value 500 (hex 1F4) at width 2 gives "01F4"; hex 12345 at width 1 stays "12345", never cut.
    return widthBytes > 0 ? digits.rightJustified(2 * widthBytes, u'0') : digits;
}

QString BuildFrame(const QString& head, const QString& valueDigits, const QString& tail) {
    QString frame = head + valueDigits + tail;
    return crc::NormalizeHexStr(frame) ? frame : QString();
}

int NextSendIndex(int current, int step) {
    const std::int64_t next = static_cast<std::int64_t>(current) + step;
    // Past the end it restarts rather than wraps: 355 + 10 = 365 gives 0, not 5.
    if (next > kTableSize - 1)
        return 0;
    if (next < 0)
        return static_cast<int>((next % kTableSize + kTableSize) % kTableSize);
    return static_cast<int>(next);
}

QImage DrawPreview(WaveKind kind, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    const int width = size.width();
    const int height = size.height();
    const QRgb blue = qRgb(0, 0, 255);
    const QRgb red = qRgb(255, 0, 0);
    // Lines drawn the way a pen moves from start to end: the end point itself stays blank.
    for (int x = 0; x < width; ++x)
        if (image.valid(x, height / 2))
            image.setPixel(x, height / 2, blue);
    for (int y = height; y > 0; --y)
        if (image.valid(kAxisX, y))
            image.setPixel(kAxisX, y, blue);
    const long double half = static_cast<long double>(height) / 2.0L;
    // x runs 0..400 whatever the width; points left of the axis use negative degrees, and points
    // off the image, such as row 240 when f = 1 on a 240-high image, are skipped by valid().
    for (int x = 0; x <= 400; ++x) {
        const long double f = WaveFunction(kind, SampleAngle(x - kAxisX));
        const long double y = half + half * f;
        const int row = static_cast<int>(std::trunc(y));
        if (image.valid(x, row))
            image.setPixel(x, row, red);
    }
    return image;
}

} // namespace generators
