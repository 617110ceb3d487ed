#pragma once
// The live plot's picture, drawn with QPainter from a CurveStore: curves against time, round
// marks on both axes, and a legend of the curves that have points with their newest values.
#include "plot/CurveStore.h"

#include <QColor>
#include <QWidget>

namespace plot {

struct PlotView {
    double timeSpan = 10; // seconds shown, ending at the canvas's time
    bool autoScale = true;
    double yMin = 0; // used when not scaling automatically and yMin < yMax
    double yMax = 100;
};

class PlotCanvas final : public QWidget {
    Q_OBJECT
public:
    explicit PlotCanvas(const CurveStore& store, QWidget* parent = nullptr);

    void SetView(const PlotView& view);
    // The time (seconds) at the right edge; the window moves it on while not paused.
    void SetNow(double seconds) { m_now = seconds; }
    double Now() const { return m_now; }
    void SetPausedMark(bool paused) { m_paused = paused; }

    // The times (seconds) at the left and right edges: the span ending now, or the first span
    // while the points do not fill it yet.
    std::pair<double, double> TimeRange() const;
    // The value range shown: the fixed one, or the points' range in the time shown with a
    // margin (0 to 1 without points).
    std::pair<double, double> ValueRange() const;

    static QColor CurveColour(int curve);
    static QString CurveName(int curve); // "曲线1" ...

    QSize sizeHint() const override { return {640, 360}; }
    QSize minimumSizeHint() const override { return {240, 160}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void DrawCurve(class QPainter& painter, const QRectF& area, int curve,
                   std::pair<double, double> range) const;
    void DrawLegend(class QPainter& painter, const QRectF& area) const;

    const CurveStore& m_store;
    PlotView m_view;
    double m_now = 0;
    bool m_paused = false;
};

} // namespace plot
