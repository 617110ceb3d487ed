/*
 * Paints the live plot over a time window that ends at m_now or at timeSpan, whichever is later.
 * The value range is either the view's fixed limits or the window's data with padding. paintEvent
 * sizes the left margin from the value labels, then draws grid lines, labels, the clipped curves,
 * the frame, a legend of newest values and a paused mark. SetView only stores the view and
 * schedules a repaint.
 */
#include "plot/PlotCanvas.h"

#include "plot/AxisTicks.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

namespace plot {
namespace {

constexpr int kMarginTop = 10;
constexpr int kMarginRight = 14;
constexpr int kLabelGap = 6;
// Roughly one mark is drawn per this many pixels; a 400-pixel-high plot asks for 10 value marks.
constexpr int kPixelsPerTimeMark = 90;
constexpr int kPixelsPerValueMark = 40;

double MapX(double time, double from, double span, const QRectF& area) {
    return area.left() + (time - from) / span * area.width();
}

// Screen y grows downward, so range.first maps to the bottom edge and range.second to the top.
double MapY(double value, std::pair<double, double> range, const QRectF& area) {
    return area.bottom() - (value - range.first) / (range.second - range.first) * area.height();
}

} // namespace

PlotCanvas::PlotCanvas(const CurveStore& store, QWidget* parent) : QWidget(parent), m_store(store) {
    // paintEvent fills the whole widget first, so Qt need not clear the background.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void PlotCanvas::SetView(const PlotView& view) {
    m_view = view;
    update();
}

QColor PlotCanvas::CurveColour(int curve) {
    static const QColor colours[kMaxCurves] = {QColor(0x1f, 0x77, 0xb4), QColor(0xd6, 0x27, 0x28),
                                               QColor(0x2c, 0xa0, 0x2c), QColor(0xff, 0x7f, 0x0e),
                                               QColor(0x94, 0x67, 0xbd), QColor(0x8c, 0x56, 0x4b),
                                               QColor(0xe3, 0x77, 0xc2), QColor(0x17, 0xbe, 0xcf)};
    return colours[curve];
}

QString PlotCanvas::CurveName(int curve) {
    return QCoreApplication::translate("plot::PlotCanvas", "曲线%1").arg(curve + 1);
}

std::pair<double, double> PlotCanvas::TimeRange() const {
    // With timeSpan 10, at m_now 3 the window is 0 to 10, and at m_now 25 it is 15 to 25, so early
    // points grow from the left.
    const double to = std::max(m_now, m_view.timeSpan);
    return {to - m_view.timeSpan, to};
}

std::pair<double, double> PlotCanvas::ValueRange() const {
    // Fixed limits apply only with auto scale off and yMin below yMax; otherwise the range follows
    // the window's data.
    if (!m_view.autoScale && m_view.yMin < m_view.yMax)
        return {m_view.yMin, m_view.yMax};
    const auto [from, to] = TimeRange();
    const auto found = m_store.ValueRange(from, to);
    if (!found)
        return {0, 1};
    auto [low, high] = *found;
    // The padding is 5% of the spread. A flat curve gets 10% of its size, at least 1: all values
    // 50 give 45 to 55, and all 0 give -1 to 1.
    const double margin = high > low ? (high - low) * 0.05 : std::max(std::abs(high) * 0.1, 1.0);
    return {low - margin, high + margin};
}

void PlotCanvas::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const QFontMetrics metrics = painter.fontMetrics();
    const std::pair<double, double> range = ValueRange();
    const auto [from, to] = TimeRange();

    // The value marks decide the left margin: the widest of their texts.
    const int plotHeight = std::max(1, height() - kMarginTop - metrics.height() - 2 * kLabelGap);
    const AxisTicks valueTicks =
        RoundTicks(range.first, range.second, std::max(2, plotHeight / kPixelsPerValueMark));
    int labelWidth = 0;
    for (double value : valueTicks.values)
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(TickText(value, valueTicks.step)));
    // The area starts after the widest label and a gap on each side of it.
    const QRectF area(labelWidth + 2 * kLabelGap, kMarginTop,
                      std::max(1, width() - labelWidth - 2 * kLabelGap - kMarginRight), plotHeight);

    painter.setPen(QColor(0xe0, 0xe0, 0xe0));
    for (double value : valueTicks.values) {
        const double y = MapY(value, range, area);
        painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    }
    const AxisTicks timeTicks =
        RoundTicks(from, to, std::max(2, static_cast<int>(area.width()) / kPixelsPerTimeMark));
    for (double time : timeTicks.values) {
        const double x = MapX(time, from, m_view.timeSpan, area);
        painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    }

    painter.setPen(Qt::black);
    for (double value : valueTicks.values) {
        // Each label box ends a gap before the area and is centred on its grid line.
        const QRectF label(0, MapY(value, range, area) - metrics.height() / 2.0, labelWidth + kLabelGap,
                           metrics.height());
        painter.drawText(label, Qt::AlignRight | Qt::AlignVCenter, TickText(value, valueTicks.step));
    }
    for (double time : timeTicks.values) {
        const QString text = TickText(time, timeTicks.step) + QStringLiteral(" s");
        const double x = MapX(time, from, m_view.timeSpan, area);
        painter.drawText(
            QPointF(x - metrics.horizontalAdvance(text) / 2.0, area.bottom() + kLabelGap + metrics.ascent()),
            text);
    }

    // Curves are clipped because each starts one point before the window and data can exceed a
    // fixed range; restore lifts the clip for the frame and legend.
    painter.save();
    painter.setClipRect(area);
    for (int curve = 0; curve < kMaxCurves; ++curve)
        DrawCurve(painter, area, curve, range);
    painter.restore();

    painter.setPen(Qt::gray);
    painter.drawRect(area);
    DrawLegend(painter, area);
    // The paused mark goes in the area's top-right corner, a gap in from each edge.
    if (m_paused) {
        const QString mark = QCoreApplication::translate("plot::PlotCanvas", "已暂停");
        painter.setPen(Qt::darkRed);
        painter.drawText(QPointF(area.right() - metrics.horizontalAdvance(mark) - kLabelGap,
                                 area.top() + kLabelGap + metrics.ascent()),
                         mark);
    }
}

// Points closer together than a pixel column are drawn as that column's first, lowest, highest
// and last value, so a second of 1 000 points costs no more than the columns it covers. Lines
// are one pixel wide; smoothed only while there are fewer points than columns (smoothing a
// dense curve costs several times as much and shows nothing more).
void PlotCanvas::DrawCurve(QPainter& painter, const QRectF& area, int curve,
                           std::pair<double, double> range) const {
    const CurveRing& points = m_store.Curve(curve);
    const auto [from, to] = TimeRange();
    qsizetype first = points.FirstAtOrAfter(from);
    if (first > 0)
        --first; // the line comes in from the left edge
    QPolygonF line;
    int column = 0;
    // open means a column has been started but not yet added to the line.
    bool open = false;
    qsizetype count = 0;
    double entry = 0, low = 0, high = 0, exit = 0;
    const auto closeColumn = [&] {
        if (open)
            line << QPointF(column, entry) << QPointF(column, low) << QPointF(column, high)
                 << QPointF(column, exit);
    };
    points.VisitFrom(first, [&](QPointF point) {
        // Points are in time order, so the first one past the window ends the visit.
        if (point.x() > to)
            return false;
        ++count;
        const int x = static_cast<int>(std::lround(MapX(point.x(), from, m_view.timeSpan, area)));
        const double y = MapY(point.y(), range, area);
        // A point in the current rounded column only widens that column; low and high are screen
        // y, so low is the top. Values drawn at y 5, 2, 8, 6 in column 40 give (40,5), (40,2),
        // (40,8), (40,6).
        if (open && x == column) {
            low = std::min(low, y);
            high = std::max(high, y);
            exit = y;
            return true;
        }
        closeColumn();
        column = x;
        entry = low = high = exit = y;
        open = true;
        return true;
    });
    closeColumn();
    if (line.isEmpty())
        return;
    painter.setRenderHint(QPainter::Antialiasing, count < area.width());
    painter.setPen(QPen(CurveColour(curve), 0)); // cosmetic: one pixel at any scale
    // A lone point, or several points in one column at one y, gives a zero-size box.
    if (line.boundingRect().size() == QSizeF(0, 0))
        painter.drawEllipse(line.first(), 2, 2); // a line of no length would not show
    else
        painter.drawPolyline(line);
}

// Lists each curve that has points, with its newest value At(Size() - 1), in a translucent box at
// the area's top-left; empty curves are left out.
void PlotCanvas::DrawLegend(QPainter& painter, const QRectF& area) const {
    QStringList texts;
    QList<int> curves;
    for (int curve = 0; curve < kMaxCurves; ++curve) {
        const CurveRing& points = m_store.Curve(curve);
        if (points.Size() == 0)
            continue;
        curves << curve;
        texts << QStringLiteral("%1: %2")
                     .arg(CurveName(curve))
                     .arg(points.At(points.Size() - 1).y(), 0, 'g', 8);
    }
    if (curves.isEmpty())
        return;
    const QFontMetrics metrics = painter.fontMetrics();
    constexpr int kSwatch = 14;
    int textWidth = 0;
    for (const QString& text : texts)
        textWidth = std::max(textWidth, metrics.horizontalAdvance(text));
    // The width holds the swatch, the longest text and three gaps; the height holds one line per
    // curve and a gap.
    const QRectF box(area.left() + kLabelGap, area.top() + kLabelGap, kSwatch + textWidth + 3 * kLabelGap,
                     curves.size() * metrics.height() + kLabelGap);
    painter.setPen(Qt::lightGray);
    painter.setBrush(QColor(255, 255, 255, 220));
    painter.drawRect(box);
    for (qsizetype i = 0; i < curves.size(); ++i) {
        // Rows start half a gap below the box top; the swatch sits at the middle of its row and
        // the text on its baseline.
        const double y = box.top() + kLabelGap / 2.0 + i * metrics.height();
        painter.setPen(QPen(CurveColour(curves[i]), 3));
        painter.drawLine(QPointF(box.left() + kLabelGap, y + metrics.height() / 2.0),
                         QPointF(box.left() + kLabelGap + kSwatch, y + metrics.height() / 2.0));
        painter.setPen(Qt::black);
        painter.drawText(QPointF(box.left() + 2 * kLabelGap + kSwatch, y + metrics.ascent()), texts[i]);
    }
}

} // namespace plot
