/*
 * Each ring fills its vector up to capacity, then overwrites the oldest slot and advances
 * m_oldest, so logical index 0 is always at m_oldest. Lookups by time binary-search that logical
 * order, and the store scans every curve for a window's value range.
 */
#include "plot/CurveStore.h"

#include <algorithm>

namespace plot {

void CurveRing::Append(QPointF point) {
    if (Size() < m_capacity) {
        m_points.push_back(point);
        return;
    }
    // With capacity 3 holding a, b, c: appending d overwrites slot 0, m_oldest becomes 1, and
    // At(0) is b.
    m_points[m_oldest] = point;
    m_oldest = (m_oldest + 1) % m_capacity;
}

void CurveRing::Clear() {
    m_points.clear();
    m_oldest = 0;
}

QPointF CurveRing::At(qsizetype index) const {
    return m_points[(m_oldest + index) % Size()];
}

qsizetype CurveRing::FirstAtOrAfter(double time) const {
    qsizetype low = 0;
    qsizetype high = Size();
    while (low < high) {
        const qsizetype middle = low + (high - low) / 2;
        if (At(middle).x() < time)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

CurveStore::CurveStore(qsizetype capacity) {
    m_curves.fill(CurveRing(capacity));
}

void CurveStore::ClearAll() {
    for (CurveRing& curve : m_curves)
        curve.Clear();
}

qsizetype CurveStore::PointCount() const {
    qsizetype count = 0;
    for (const CurveRing& curve : m_curves)
        count += curve.Size();
    return count;
}

std::optional<std::pair<double, double>> CurveStore::ValueRange(double from, double to) const {
    std::optional<std::pair<double, double>> range;
    for (const CurveRing& curve : m_curves) {
        curve.VisitFrom(curve.FirstAtOrAfter(from), [&](QPointF point) {
            // Points are in time order, so the first one past `to` ends this curve's scan.
            if (point.x() > to)
                return false;
            if (!range)
                range.emplace(point.y(), point.y());
            range->first = std::min(range->first, point.y());
            range->second = std::max(range->second, point.y());
            return true;
        });
    }
    return range;
}

} // namespace plot
