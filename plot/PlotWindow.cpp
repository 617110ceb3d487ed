/*
 * Builds the plot window and carries received frames into the curve store. AddFrame stamps each
 * frame with Elapsed, parses it as text columns or hex fields, appends the points and only sets
 * m_changed. A repeating timer runs only while the window is shown and calls Refresh. Refresh
 * moves the canvas's right edge to the clock's time and repaints, unless paused or nothing
 * changed. The view row's controls feed ApplyView, which hands a PlotView to the canvas. The
 * counters gathered while parsing feed StatusText.
 */
#include "plot/PlotWindow.h"

#include "core/DocumentsFolder.h"
#include "plot/HexFieldEditor.h"
#include "plot/PngFileDialog.h"
#include "ui/MessageSeam.h"
#include "ui/WindowPlacement.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

namespace plot {
namespace {

// The fixed-range fields accept values from minus to plus this bound.
constexpr double kLargestFixedValue = 1e12;

// The shared_ptr keeps the started timer alive inside the lambda, so every copy of the Clock reads
// from the same start. Dividing nanoseconds by 1e9 gives seconds.
PlotWindow::Clock SteadyClock() {
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    return [timer] { return timer->nsecsElapsed() / 1e9; };
}

QLabel* BuddyLabel(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

QDoubleSpinBox* ValueField(const char* objectName, const QString& name, double value, QWidget* parent) {
    auto* field = new QDoubleSpinBox(parent);
    field->setObjectName(QLatin1String(objectName));
    field->setAccessibleName(name);
    field->setRange(-kLargestFixedValue, kLargestFixedValue);
    field->setDecimals(3);
    field->setValue(value);
    return field;
}

QPushButton* Button(const char* objectName, const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(objectName));
    button->setAccessibleName(caption);
    return button;
}

} // namespace

PlotWindow::PlotWindow(Clock clock, QWidget* parent)
    : QWidget(parent, Qt::Window), m_clock(clock ? std::move(clock) : SteadyClock()) {
    setObjectName(QStringLiteral("PlotWindow"));
    setWindowTitle(QCoreApplication::translate("plot::PlotWindow", "数据曲线"));
    setAttribute(Qt::WA_QuitOnClose, false); // closing it only hides it

    m_canvas = new PlotCanvas(m_store, this);
    m_canvas->setObjectName(QStringLiteral("PlotCanvas"));
    m_canvas->setAccessibleName(QCoreApplication::translate("plot::PlotWindow", "数据曲线图"));
    m_hexFields = new HexFieldEditor(this);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("PlotStatus"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BuildViewRow());
    layout->addWidget(m_hexFields);
    layout->addWidget(m_canvas, 1);
    layout->addWidget(m_status);

    m_refresh = new QTimer(this);
    m_refresh->setInterval(kRefreshIntervalMs);
    connect(m_refresh, &QTimer::timeout, this, &PlotWindow::Refresh);
    // A changed hex field makes the points already read from the old field meaningless, so only
    // that curve is cleared. m_changed lets the next refresh repaint it.
    connect(m_hexFields, &HexFieldEditor::fieldChanged, this, [this](int curve) {
        m_store.Clear(curve);
        m_changed = true;
    });
    // Hands the starting controls (10 s span, autoscale, 0 to 100) to the canvas before the first
    // paint, and disables the fixed-range fields.
    ApplyView();
    m_status->setText(StatusText());
    resize(900, 560);
}

QWidget* PlotWindow::BuildViewRow() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pause = Button("PauseButton", QCoreApplication::translate("plot::PlotWindow", "暂停"), row);
    m_pause->setCheckable(true);
    auto* clear = Button("ClearButton", QCoreApplication::translate("plot::PlotWindow", "清除"), row);
    auto* exportButton =
        Button("ExportButton", QCoreApplication::translate("plot::PlotWindow", "导出PNG…"), row);
    m_autoScale = new QCheckBox(QCoreApplication::translate("plot::PlotWindow", "自动缩放"), row);
    m_autoScale->setObjectName(QStringLiteral("AutoScale"));
    m_autoScale->setAccessibleName(QCoreApplication::translate("plot::PlotWindow", "自动缩放"));
    m_autoScale->setChecked(true);
    m_yMin = ValueField("YMin", QCoreApplication::translate("plot::PlotWindow", "纵轴最小值"), 0, row);
    m_yMax = ValueField("YMax", QCoreApplication::translate("plot::PlotWindow", "纵轴最大值"), 100, row);
    m_timeSpan = new QSpinBox(row);
    m_timeSpan->setObjectName(QStringLiteral("TimeSpan"));
    m_timeSpan->setAccessibleName(QCoreApplication::translate("plot::PlotWindow", "时间范围"));
    m_timeSpan->setRange(1, kLongestTimeSpanSeconds);
    m_timeSpan->setValue(10);
    m_timeSpan->setSuffix(QCoreApplication::translate("plot::PlotWindow", " 秒"));

    layout->addWidget(m_pause);
    layout->addWidget(clear);
    layout->addWidget(exportButton);
    layout->addSpacing(12);
    layout->addWidget(m_autoScale);
    layout->addWidget(BuddyLabel(QCoreApplication::translate("plot::PlotWindow", "最小："), m_yMin, row));
    layout->addWidget(m_yMin);
    layout->addWidget(BuddyLabel(QCoreApplication::translate("plot::PlotWindow", "最大："), m_yMax, row));
    layout->addWidget(m_yMax);
    layout->addSpacing(12);
    layout->addWidget(
        BuddyLabel(QCoreApplication::translate("plot::PlotWindow", "时间范围："), m_timeSpan, row));
    layout->addWidget(m_timeSpan);
    layout->addStretch();

    // toggled rather than clicked, so a setChecked from SetPaused also lands in SetPaused. The
    // state check there keeps this from looping.
    connect(m_pause, &QPushButton::toggled, this, &PlotWindow::SetPaused);
    connect(clear, &QPushButton::clicked, this, &PlotWindow::ClearPlot);
    connect(exportButton, &QPushButton::clicked, this, &PlotWindow::ExportPng);
    connect(m_autoScale, &QCheckBox::toggled, this, &PlotWindow::ApplyView);
    // Any edit of either bound, the autoscale box or the span re-applies the whole view, so the
    // canvas and the status line change together.
    for (QDoubleSpinBox* field : {m_yMin, m_yMax})
        connect(field, &QDoubleSpinBox::valueChanged, this, &PlotWindow::ApplyView);
    connect(m_timeSpan, &QSpinBox::valueChanged, this, &PlotWindow::ApplyView);
    return row;
}

void PlotWindow::ApplyView() {
    const bool fixed = !m_autoScale->isChecked();
    m_yMin->setEnabled(fixed);
    m_yMax->setEnabled(fixed);
    // The PlotView members in order are span, autoScale, yMin and yMax. The bounds are passed even
    // while autoscaling; the canvas only uses them when autoScale is off and yMin < yMax.
    m_canvas->SetView({static_cast<double>(m_timeSpan->value()), !fixed, m_yMin->value(), m_yMax->value()});
    // The status line is rebuilt here because it warns about inverted fixed bounds.
    m_status->setText(StatusText());
}

double PlotWindow::Elapsed() {
    // The first call after construction or ClearPlot fixes the origin, so that frame is at time 0.
    // With clock readings 12.5 and then 13.0, the times are 0 and 0.5.
    const double now = m_clock();
    if (!m_origin)
        m_origin = now;
    return now - *m_origin;
}

void PlotWindow::AddFrame(const QString& frameText, bool hexMode) {
    // A hidden window neither counts nor stores frames. The store and the origin stay as they
    // were, so a later frame lands after a gap in time.
    if (!isVisible())
        return;
    ++m_frames;
    const double time = Elapsed();
    if (hexMode)
        AddHexFrame(frameText, time);
    else
        AddTextFrame(frameText, time);
    // Set even when no number was found, so the status counters still reach the screen on the next
    // refresh.
    m_changed = true;
}

void PlotWindow::AddTextFrame(const QString& frameText, double time) {
    const TextSample sample = ParseTextSample(frameText);
    m_malformedFields += sample.malformedFields;
    m_extraFields += sample.extraFields;
    bool anyNumber = false;
    // Only the columns this frame had are visited. An empty column appends nothing, so that curve
    // gets no point at this time.
    for (int curve = 0; curve < sample.columns; ++curve) {
        if (const std::optional<double> value = sample.values[curve]) {
            m_store.Append(curve, time, *value);
            anyNumber = true;
        }
    }
    // A frame counts as without numbers only when no column gave a value, for example a blank line
    // or "a b".
    if (!anyNumber)
        ++m_framesWithoutNumbers;
}

void PlotWindow::AddHexFrame(const QString& frameText, double time) {
    // The hex text is converted only up to m_hexFields->BytesNeeded() bytes. A field reaching past
    // the bytes obtained gets no value from ExtractHexValue.
    const QByteArray bytes = HexTextBytes(frameText, m_hexFields->BytesNeeded());
    bool anyNumber = false;
    for (int curve = 0; curve < kMaxCurves; ++curve) {
        // Curves the editor does not show are skipped, whatever field they hold.
        if (!m_hexFields->Shown(curve))
            continue;
        if (const std::optional<double> value = ExtractHexValue(bytes, m_hexFields->Field(curve))) {
            m_store.Append(curve, time, *value);
            anyNumber = true;
        }
    }
    if (!anyNumber)
        ++m_framesWithoutNumbers;
}

void PlotWindow::Refresh() {
    // While paused the right edge stays frozen but points keep arriving in the store. m_changed
    // stays set, so resuming draws them at once.
    if (m_paused || !m_changed)
        return;
    m_changed = false;
    // With no origin (no frame since construction or a clear), the edge stays at 0. Otherwise it
    // is the clock's time at this refresh, which can be slightly past the newest frame.
    m_canvas->SetNow(m_origin ? m_clock() - *m_origin : 0);
    m_canvas->update();
    m_status->setText(StatusText());
}

void PlotWindow::SetPaused(bool paused) {
    m_paused = paused;
    // Called from code, this brings the button into line. When the button's own toggle called in,
    // the states already match and nothing is set.
    if (m_pause->isChecked() != paused)
        m_pause->setChecked(paused);
    m_pause->setText(paused ? QCoreApplication::translate("plot::PlotWindow", "继续")
                            : QCoreApplication::translate("plot::PlotWindow", "暂停"));
    m_canvas->SetPausedMark(paused);
    m_canvas->update();
    // Resuming repaints at once instead of waiting up to kRefreshIntervalMs, but only if points
    // arrived meanwhile.
    if (!paused)
        Refresh();
}

void PlotWindow::ClearPlot() {
    m_store.ClearAll();
    // Without an origin, the next frame becomes time 0 again.
    m_origin.reset();
    m_frames = m_framesWithoutNumbers = m_malformedFields = m_extraFields = 0;
    m_canvas->SetNow(0);
    m_canvas->update();
    m_status->setText(StatusText());
}

QString PlotWindow::StatusText() const {
    QString text = QCoreApplication::translate("plot::PlotWindow", "帧：%1　点：%2")
                       .arg(m_frames)
                       .arg(m_store.PointCount());
    if (m_framesWithoutNumbers > 0)
        text +=
            QCoreApplication::translate("plot::PlotWindow", "　无数值的帧：%1").arg(m_framesWithoutNumbers);
    if (m_malformedFields > 0)
        text +=
            QCoreApplication::translate("plot::PlotWindow", "　不是数字的字段：%1").arg(m_malformedFields);
    if (m_extraFields > 0)
        text += QCoreApplication::translate("plot::PlotWindow", "　第%1列以后的字段未画出：%2")
                    .arg(kMaxCurves + 1)
                    .arg(m_extraFields);
    // Mirrors the canvas rule that fixed bounds apply only when yMin < yMax. Equal bounds get the
    // warning too, for example 5 and 5.
    if (!m_autoScale->isChecked() && m_yMin->value() >= m_yMax->value())
        text += QCoreApplication::translate("plot::PlotWindow", "　最小值须小于最大值，按自动缩放显示");
    return text;
}

void PlotWindow::ExportPng() {
    QString fileName = ChoosePngFile(this, core::DocumentsFolder());
    if (fileName.isEmpty())
        return;
    // Only a name with no suffix gets .png. "plot.jpg" is kept as typed and still written as PNG,
    // because the format is given explicitly.
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += QStringLiteral(".png");
    // grab renders the canvas widget as it is currently painted, at its current size.
    if (!m_canvas->grab().save(fileName, "PNG"))
        ui::ShowMessage(QCoreApplication::translate("plot::PlotWindow", "图片无法保存到“%1”。").arg(fileName),
                        QCoreApplication::translate("plot::PlotWindow", "信息提示："),
                        ui::MessageIcon::Warning);
}

void PlotWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // m_centred is handed over so that centring happens on the first show only.
    ui::centreOnFirstShow(*this, m_centred);
    // The timer runs only while the window is shown, just as AddFrame takes frames only then.
    m_refresh->start();
}

void PlotWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_refresh->stop();
}

} // namespace plot
