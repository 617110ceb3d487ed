// The live plot window on the offscreen platform, with a clock the test moves.
#include "plot/PlotWindow.h"
#include "plot/HexFieldEditor.h"
#include "plot/PngFileDialog.h"

#include "core/DocumentsFolder.h"
#include "tests/support/MessageScript.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestFiles.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

using plot::ByteOrder;
using plot::HexField;

std::vector<QPointF> Points(const plot::CurveRing& curve) {
    std::vector<QPointF> points;
    for (qsizetype i = 0; i < curve.Size(); ++i)
        points.push_back(curve.At(i));
    return points;
}

// A pixel of the colour, or of the colour smoothed into the white background: its distance
// from white points the colour's way (a grey grid line or black text points another).
bool Tinted(const QColor& pixel, const QColor& colour) {
    const double p[] = {255.0 - pixel.red(), 255.0 - pixel.green(), 255.0 - pixel.blue()};
    const double c[] = {255.0 - colour.red(), 255.0 - colour.green(), 255.0 - colour.blue()};
    const double dot = p[0] * c[0] + p[1] * c[1] + p[2] * c[2];
    const double pLength = std::hypot(p[0], p[1], p[2]);
    const double cLength = std::hypot(c[0], c[1], c[2]);
    return pLength > 0.3 * cLength && dot > 0.99 * pLength * cLength;
}

class PlotWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        core::SetDocumentsFolderForTesting(m_dir.path());
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    }
    void TearDown() override {
        plot::SetPngFileChooserForTesting({});
        core::SetDocumentsFolderForTesting({});
    }
    template <typename T> T* Find(const char* name) {
        T* found = m_window.findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    std::vector<QPointF> Curve(int curve) { return Points(m_window.Store().Curve(curve)); }
    void FrameAt(double seconds, const QString& text, bool hex = false) {
        m_now = seconds;
        m_window.AddFrame(text, hex);
    }

    QTemporaryDir m_dir;
    testsupport::MessageScript m_messages;
    double m_now = 100; // the clock's own time: the plot counts from its first point
    plot::PlotWindow m_window{[this] { return m_now; }};
};

TEST_F(PlotWindowTest, TextColumnsBecomeCurvesAgainstTheTimeOfArrival) {
    FrameAt(100, "1,2\r\n");
    FrameAt(100.5, "3;4;5\r\n");
    FrameAt(101, "x y\r\n");        // no number: nothing drawn, the frame counted
    FrameAt(101.5, "6,oops,7\r\n"); // the word's column gets no point
    EXPECT_EQ(Curve(0), (std::vector<QPointF>{{0, 1}, {0.5, 3}, {1.5, 6}}));
    EXPECT_EQ(Curve(1), (std::vector<QPointF>{{0, 2}, {0.5, 4}}));
    EXPECT_EQ(Curve(2), (std::vector<QPointF>{{0.5, 5}, {1.5, 7}}));
    EXPECT_EQ(m_window.StatusText(), "帧：4　点：7　无数值的帧：1　不是数字的字段：3");
    FrameAt(102, "1 2 3 4 5 6 7 8 9 10");
    EXPECT_EQ(m_window.Store().Curve(7).Size(), 1);
    EXPECT_TRUE(m_window.StatusText().endsWith("第9列以后的字段未画出：2"));
}

TEST_F(PlotWindowTest, HexFramesGiveEachShownCurveItsField) {
    plot::HexFieldEditor& fields = m_window.HexFields();
    fields.SetField(0, {1, 2, ByteOrder::Big, true}, true);
    fields.SetField(2, {3, 1, ByteOrder::Little, false}, true);
    FrameAt(100, "01 FF 80 07 ", true);
    FrameAt(101, "01 00 10 ", true); // too short for the third curve's byte
    EXPECT_EQ(Curve(0), (std::vector<QPointF>{{0, -128}, {1, 16}}));
    EXPECT_TRUE(Curve(1).empty()); // not shown
    EXPECT_EQ(Curve(2), (std::vector<QPointF>{{0, 7}}));
    FrameAt(102, "01 ", true);
    EXPECT_EQ(m_window.StatusText(), "帧：3　点：3　无数值的帧：1");
}

// A curve's field changed through the controls: its points were read another way and go; the
// controls show each curve's own field.
TEST_F(PlotWindowTest, TheFieldControlsEditTheChosenCurve) {
    FrameAt(100, "05 06 ", true);
    ASSERT_EQ(Curve(0), (std::vector<QPointF>{{0, 5}}));
    Find<QSpinBox>("FieldOffset")->setValue(1);
    EXPECT_TRUE(Curve(0).empty());
    Find<QComboBox>("FieldCurve")->setCurrentIndex(1);
    EXPECT_EQ(Find<QSpinBox>("FieldOffset")->value(), 0);
    EXPECT_FALSE(Find<QCheckBox>("FieldShown")->isChecked());
    Find<QCheckBox>("FieldShown")->setChecked(true);
    Find<QComboBox>("FieldWidth")->setCurrentIndex(1); // 2 bytes
    Find<QComboBox>("FieldOrder")->setCurrentIndex(1); // big end first
    Find<QCheckBox>("FieldSigned")->setChecked(true);
    EXPECT_EQ(m_window.HexFields().Field(1), (HexField{0, 2, ByteOrder::Big, true}));
    EXPECT_EQ(m_window.HexFields().Field(0), (HexField{1, 1, ByteOrder::Little, false}));
    FrameAt(101, "FF FE ", true);
    EXPECT_EQ(Curve(0), (std::vector<QPointF>{{1, 254}}));
    EXPECT_EQ(Curve(1), (std::vector<QPointF>{{1, -2}}));
    Find<QComboBox>("FieldCurve")->setCurrentIndex(0);
    EXPECT_EQ(Find<QSpinBox>("FieldOffset")->value(), 1);
}

TEST_F(PlotWindowTest, AHiddenWindowTakesNothing) {
    m_window.hide();
    FrameAt(100, "1 2");
    EXPECT_EQ(m_window.Store().PointCount(), 0);
    EXPECT_EQ(m_window.StatusText(), "帧：0　点：0");
}

// Frames are only stored as they come; the picture moves on with the timer's refresh, and not
// at all while paused. On resume everything received meanwhile is in it.
TEST_F(PlotWindowTest, ThePictureFollowsOnRefreshAndStandsStillWhilePaused) {
    FrameAt(100, "1");
    FrameAt(102, "2");
    EXPECT_EQ(m_window.Canvas().Now(), 0);
    m_window.Refresh();
    EXPECT_EQ(m_window.Canvas().Now(), 2);
    Find<QPushButton>("PauseButton")->click();
    EXPECT_TRUE(m_window.Paused());
    EXPECT_EQ(Find<QPushButton>("PauseButton")->text(), "继续");
    FrameAt(105, "3");
    m_window.Refresh();
    EXPECT_EQ(m_window.Canvas().Now(), 2);
    EXPECT_EQ(m_window.Store().Curve(0).Size(), 3);
    Find<QPushButton>("PauseButton")->click();
    EXPECT_EQ(m_window.Canvas().Now(), 5);
    Find<QPushButton>("ClearButton")->click();
    EXPECT_EQ(m_window.Store().PointCount(), 0);
    FrameAt(200, "4"); // the time starts again
    EXPECT_EQ(Curve(0), (std::vector<QPointF>{{0, 4}}));
}

TEST_F(PlotWindowTest, AutomaticScaleCoversThePointsShownAndAFixedRangeIsKept) {
    FrameAt(100, "1000"); // drops out of a ten-second view
    FrameAt(120, "-4");
    FrameAt(125, "6");
    m_window.Refresh();
    auto [low, high] = m_window.Canvas().ValueRange();
    EXPECT_LT(low, -4);
    EXPECT_GT(high, 6);
    EXPECT_LT(high, 100);
    Find<QSpinBox>("TimeSpan")->setValue(30);
    EXPECT_GT(m_window.Canvas().ValueRange().second, 1000);

    Find<QCheckBox>("AutoScale")->setChecked(false);
    Find<QDoubleSpinBox>("YMin")->setValue(-5);
    Find<QDoubleSpinBox>("YMax")->setValue(5);
    EXPECT_EQ(m_window.Canvas().ValueRange(), (std::pair<double, double>{-5, 5}));
    Find<QDoubleSpinBox>("YMin")->setValue(5); // no range: shown as if scaled automatically
    EXPECT_GT(m_window.Canvas().ValueRange().second, 1000);
    EXPECT_TRUE(m_window.StatusText().endsWith("最小值须小于最大值，按自动缩放显示"));
}

TEST_F(PlotWindowTest, ExportSavesThePictureAsPng) {
    FrameAt(100, "1 5");
    FrameAt(112, "3 4"); // the ten seconds shown end here: the lines cross the picture
    m_window.Refresh();
    QString startFolder;
    plot::SetPngFileChooserForTesting([&](QWidget*, const QString& folder) {
        startFolder = folder;
        return m_dir.filePath("curves"); // the suffix is added
    });
    Find<QPushButton>("ExportButton")->click();
    EXPECT_EQ(startFolder, m_dir.path());
    const QImage image(m_dir.filePath("curves.png"), "PNG");
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), m_window.Canvas().size() * m_window.Canvas().devicePixelRatioF());
    // Both curves are drawn in their colours (counted on the right, away from the legend).
    int curvePixels[2] = {};
    for (int y = 0; y < image.height(); ++y)
        for (int x = image.width() / 2; x < image.width(); ++x)
            for (int curve : {0, 1})
                curvePixels[curve] +=
                    Tinted(image.pixelColor(x, y), plot::PlotCanvas::CurveColour(curve)) ? 1 : 0;
    EXPECT_GT(curvePixels[0], 10);
    EXPECT_GT(curvePixels[1], 10);
    EXPECT_EQ(m_messages.count(), 0);
}

TEST_F(PlotWindowTest, ExportCancelledWritesNothingAndAFailedOneIsTold) {
    plot::SetPngFileChooserForTesting([](QWidget*, const QString&) { return QString(); });
    Find<QPushButton>("ExportButton")->click();
    EXPECT_EQ(m_messages.count(), 0);
    EXPECT_TRUE(QDir(m_dir.path()).entryList(QDir::Files).isEmpty());

    testsupport::WriteFileBytes(m_dir.filePath("file"), "x"); // a folder that cannot be: even root fails
    const QString target = m_dir.filePath("file/curves.png");
    plot::SetPngFileChooserForTesting([&](QWidget*, const QString&) { return target; });
    Find<QPushButton>("ExportButton")->click();
    ASSERT_EQ(m_messages.count(), 1);
    EXPECT_EQ(m_messages.lastText(), QStringLiteral("图片无法保存到“%1”。").arg(target));
    EXPECT_EQ(m_messages.lastCaption(), "信息提示：");
}

TEST_F(PlotWindowTest, EveryControlHasAnAccessibleNameAndEveryFieldALabel) {
    EXPECT_EQ(m_window.windowTitle(), "数据曲线");
    // It fits a 1024 x 768 screen beside the panel and its title bar.
    EXPECT_LE(m_window.minimumSizeHint().width(), 1024) << testing::PrintToString(m_window.minimumSizeHint());
    EXPECT_LE(m_window.minimumSizeHint().height(), 700) << testing::PrintToString(m_window.minimumSizeHint());
    QList<QWidget*> labelled;
    for (QLabel* label : m_window.findChildren<QLabel*>())
        if (label->buddy() != nullptr)
            labelled << label->buddy();
    for (QWidget* control : m_window.findChildren<QWidget*>()) {
        const bool field = qobject_cast<QAbstractSpinBox*>(control) || qobject_cast<QComboBox*>(control);
        const bool button = qobject_cast<QAbstractButton*>(control) != nullptr;
        if (!field && !button)
            continue;
        if (control->parent() && qobject_cast<QAbstractSpinBox*>(control->parent()))
            continue; // a spin box's own parts
        EXPECT_FALSE(control->accessibleName().isEmpty()) << control->objectName().toStdString();
        if (field) {
            EXPECT_TRUE(labelled.contains(control)) << control->objectName().toStdString();
        }
    }
    EXPECT_FALSE(Find<QWidget>("PlotCanvas")->accessibleName().isEmpty());
}

} // namespace
