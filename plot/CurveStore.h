#pragma once
// The live plot's points: per curve, the newest points in arrival order (time in seconds,
// value), at most a fixed number each; the oldest go first. Plain data, no widgets.
#include "plot/PlotValues.h"

#include <QPointF>
#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace plot {

// 1 000 points a second for 100 seconds.
inline constexpr qsizetype kCurveCapacity = 100'000;

class CurveRing {
public:
    explicit CurveRing(qsizetype capacity = kCurveCapacity) : m_capacity(capacity) {}

    void Append(QPointF point);
    void Clear();
    qsizetype Size() const { return static_cast<qsizetype>(m_points.size()); }
    // Oldest first.
    QPointF At(qsizetype index) const;
    // The index of the first point at or after the time (Size() when there is none); points are
    // appended in time order.
    qsizetype FirstAtOrAfter(double time) const;
    // Calls visit(point) from the index on, oldest first, while it returns true; without the
    // index arithmetic of At for every point (a repaint passes over up to the whole ring).
    template <typename Visit> void VisitFrom(qsizetype first, Visit visit) const;

private:
    qsizetype m_capacity;
    std::vector<QPointF> m_points; // grows to the capacity, then wraps at m_oldest
    qsizetype m_oldest = 0;
};

template <typename Visit> void CurveRing::VisitFrom(qsizetype first, Visit visit) const {
    const qsizetype size = Size();
    for (qsizetype index = first; index < size;) {
        const qsizetype at = (m_oldest + index) % size;
        const qsizetype run = std::min(size - index, size - at); // up to the end of the vector
        for (const QPointF* point = m_points.data() + at; point != m_points.data() + at + run; ++point)
            if (!visit(*point))
                return;
        index += run;
    }
}

class CurveStore {
public:
    explicit CurveStore(qsizetype capacity = kCurveCapacity);

    void Append(int curve, double time, double value) { m_curves[curve].Append({time, value}); }
    void Clear(int curve) { m_curves[curve].Clear(); }
    void ClearAll();
    const CurveRing& Curve(int curve) const { return m_curves[curve]; }
    qsizetype PointCount() const;

    // The lowest and highest value of the points from `from` to `to` (seconds), over all curves;
    // nothing when there is no point in that time.
    std::optional<std::pair<double, double>> ValueRange(double from, double to) const;

private:
    std::array<CurveRing, kMaxCurves> m_curves;
};

} // namespace plot
