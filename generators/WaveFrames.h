#pragma once
// The arithmetic of the wave generators: the sample table, the value digits of a frame, the
// frame text and the stepping of the send index. Kept apart from the window so tests can
// check each step on its own.
//
// The angle and the samples are computed in long double, which on x86-64 Linux is the 80-bit
// x87 extended type. That precision is part of the result: a sample that lands a hair below
// a whole number is sent one lower, and the frames must match those of the Windows program.
#include <QImage>
#include <QSize>
#include <QString>
#include <array>
#include <cstdint>

namespace generators {

enum class WaveKind { Sine, Cosine };

inline constexpr int kTableSize = 360; // one entry per degree
using SampleTable = std::array<double, kTableSize>;

// i / 360 * 2 * pi, left to right in extended precision, then rounded to a double.
double SampleAngle(int degrees);
// sin or cos of the angle in extended precision.
long double WaveFunction(WaveKind kind, double angle);
// Entry i = wave(angle of i degrees) * A + A, in extended precision, rounded to a double.
void FillSampleTable(SampleTable& table, WaveKind kind, int amplitude);

// The sample truncated toward zero.
std::int64_t SampleValue(double sample);
// Upper-case hexadecimal with at least 2 * widthBytes digits (more when the value needs them);
// a negative value as the 16 digits of its 64-bit two's complement.
QString RenderValueDigits(std::int64_t value, int widthBytes);
// Widths the window accepts: whole bytes, bounded so a frame stays a sensible size.
inline constexpr int kMinWidthBytes = 1;
inline constexpr int kMaxWidthBytes = 1024;

// Head, value digits and tail joined as they stand and canonicalised as one hexadecimal
// text. Empty when the joined text is not valid hexadecimal command text.
QString BuildFrame(const QString& head, const QString& valueDigits, const QString& tail);

// The index after a frame: current + step, restarting at 0 past 359; a negative step wraps
// around below 0, so the index always stays within the table.
int NextSendIndex(int current, int step);

// One period of the wave drawn on a white image of the given size: a blue middle line, a blue
// vertical line at x = 20 and one red point per degree starting at that line.
QImage DrawPreview(WaveKind kind, QSize size);

} // namespace generators
