#pragma once
// Where an axis carries its marks: round steps (1, 2 or 5 times a power of ten).
#include <QString>
#include <vector>

namespace plot {

struct AxisTicks {
    std::vector<double> values; // within [low, high], ascending
    double step = 0;
};

// At most about maxCount marks between low and high (low < high).
AxisTicks RoundTicks(double low, double high, int maxCount);

// A mark's text with as many decimals as the step needs ("0.25", "1500", "-2").
QString TickText(double value, double step);

} // namespace plot
