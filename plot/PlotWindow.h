#pragma once
// "数据曲线": the numbers of received frames drawn against time as they arrive. In TXT mode
// each column of a frame is a curve; in HEX mode each curve reads a field at a byte offset.
// Pause, automatic or fixed value range, the time shown, a legend, and the picture exported
// as PNG.
//
// The receive path hands every frame to AddFrame on the user-interface thread. AddFrame only
// reads the numbers into the store; the picture follows on a timer, a few times a second, so
// a flood of frames costs one parse each and no painting of its own.
#include "plot/CurveStore.h"
#include "plot/PlotCanvas.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTimer;

namespace plot {

class HexFieldEditor;

inline constexpr int kLongestTimeSpanSeconds = 100; // what the store holds at 1 000 points a second

class PlotWindow final : public QWidget {
    Q_OBJECT
public:
    // Seconds on a monotonic clock; tests give their own.
    using Clock = std::function<double()>;
    static constexpr int kRefreshIntervalMs = 100;

    explicit PlotWindow(Clock clock = {}, QWidget* parent = nullptr);

    // One received frame as the monitor shows it (HEX frames as their hexadecimal text). Taken
    // only while the window is shown.
    void AddFrame(const QString& frameText, bool hexMode);

    // What the timer does: new points into the picture, unless paused.
    void Refresh();
    void SetPaused(bool paused);
    bool Paused() const { return m_paused; }
    void ClearPlot();
    // Asks for a file through the PNG seam and saves what the picture shows.
    void ExportPng();

    const CurveStore& Store() const { return m_store; }
    const PlotCanvas& Canvas() const { return *m_canvas; }
    HexFieldEditor& HexFields() { return *m_hexFields; }
    QString StatusText() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* BuildViewRow();
    void ApplyView();
    void AddTextFrame(const QString& frameText, double time);
    void AddHexFrame(const QString& frameText, double time);
    double Elapsed();

    Clock m_clock;
    CurveStore m_store;
    std::optional<double> m_origin; // the clock's time of the first point since the last clear
    bool m_paused = false;
    bool m_changed = false; // points arrived since the last refresh
    qint64 m_frames = 0;
    qint64 m_framesWithoutNumbers = 0;
    qint64 m_malformedFields = 0;
    qint64 m_extraFields = 0;
    bool m_centred = false;

    PlotCanvas* m_canvas = nullptr;
    HexFieldEditor* m_hexFields = nullptr;
    QPushButton* m_pause = nullptr;
    QCheckBox* m_autoScale = nullptr;
    QDoubleSpinBox* m_yMin = nullptr;
    QDoubleSpinBox* m_yMax = nullptr;
    QSpinBox* m_timeSpan = nullptr;
    QLabel* m_status = nullptr;
    QTimer* m_refresh = nullptr;
};

} // namespace plot
