/*
 * Picks the smallest step of 1, 2, 5 or 10 times a power of ten that is at least the rough step,
 * lists its multiples in the range, and gives labels as many decimals as the step needs.
 */
#include "plot/AxisTicks.h"

#include <algorithm>
#include <cmath>

namespace plot {

AxisTicks RoundTicks(double low, double high, int maxCount) {
    AxisTicks ticks;
    if (!(high > low) || maxCount < 1)
        return ticks;
    const double rough = (high - low) / maxCount;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    // For 0 to 7 with 5 marks: rough 1.4, power 1, step 2, ticks 0, 2, 4, 6.
    for (double factor : {1.0, 2.0, 5.0, 10.0}) {
        ticks.step = factor * power;
        if (ticks.step >= rough)
            break;
    }
    // Multiples of the step, each computed on its own so that no sum drifts.
    for (double k = std::ceil(low / ticks.step); k * ticks.step <= high + ticks.step * 1e-9; ++k)
        ticks.values.push_back(k == 0 ? 0.0 : k * ticks.step); // no "-0"
    return ticks;
}

QString TickText(double value, double step) {
    // Step 0.5 gives 1 decimal; step 500 is clamped to 0.
    const int decimals = std::clamp(static_cast<int>(-std::floor(std::log10(step) + 1e-9)), 0, 9);
    return QString::number(value, 'f', decimals);
}

} // namespace plot
