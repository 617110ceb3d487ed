/*
 * Drives a sine or cosine frame generator window: a fixed preview image, number fields for
 * peak-to-peak value, step in degrees and period, an editable value-width box, hex head and tail
 * fields, and run, stop and exit buttons. Run checks the settings, starts the AutoSender, locks
 * the settings and rebuilds the sample table from the peak-to-peak value. Each tick of that sender
 * goes through Timer1Timer to SendNextFrame, which renders the current table entry between head
 * and tail, hands the text to the main window's SendHexStr and advances m_sendNodeSN by the step.
 * StopGenerator is the path back to idle, reached from Stop, Exit, closing, a refused send, a lost
 * port, a bad frame or an error thrown during a tick. m_running is the flag the handlers share to
 * tell which state the window is in.
 */
#include "generators/GeneratorWindow.h"

#include "core/AutoSender.h"
#include "core/Conversions.h"
#include "core/Errors.h"
#include "core/MainWindowAccess.h"
#include "core/TranslatedText.h"
#include "crc/HexText.h"
#include "ui/Guarded.h"
#include "ui/Launcher.h"
#include "ui/MessageSeam.h"
#include "ui/WindowPlacement.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <cmath>
#include <numbers>

namespace generators {
namespace {

// Used both as the label's fixed size and as the size DrawPreview paints, so the preview fills the
// label exactly.
const QSize kImageSize(400, 240);
// The caption shared by every input-error box; QT_TRANSLATE_NOOP only marks the text for
// translation under the window's context.
constexpr core::TranslatedText kInputErrorCaption{
    "generators::GeneratorWindow", QT_TRANSLATE_NOOP("generators::GeneratorWindow", "输入错误")};

// A small picture of one cosine period: the cosine window's own icon.
QIcon CosineIcon() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 0, 255), 1));
    painter.drawLine(2, 16, 30, 16);
    painter.setPen(QPen(QColor(255, 0, 0), 2));
    QPolygonF curve;
    // x from 2 to 30 spans one period: x = 2 gives y = 16 - 12 = 4 (top), x = 16 gives y = 28
    // (bottom) and x = 30 is back at 4, around the blue axis at y = 16.
    for (int x = 2; x <= 30; ++x)
        curve << QPointF(x, 16 - 12 * std::cos((x - 2) / 28.0 * 2 * std::numbers::pi));
    painter.drawPolyline(curve);
    return QIcon(pixmap);
}

// Only empty or all-blank text is replaced; any other text, even non-numeric, is left for the
// parsing that follows.
void FillIfBlank(QLineEdit& field, const QString& fallback) {
    if (crc::TrimBlanks(field.text()).isEmpty())
        field.setText(fallback);
}

// Built at call time so it follows the current language; the bounds are kMinWidthBytes and
// kMaxWidthBytes, 1 and 1024.
QString WidthRangeMessage() {
    return QCoreApplication::translate("generators::GeneratorWindow", "数值宽度必须是 %1 到 %2 之间的整数！")
        .arg(kMinWidthBytes)
        .arg(kMaxWidthBytes);
}

} // namespace

// The flags give a title bar, system menu, minimise and close buttons but no maximise button; only
// the cosine window gets a drawn icon.
GeneratorWindow::GeneratorWindow(core::MainWindowAccess& mainWindow, WaveKind kind, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_mainWindow(mainWindow), m_kind(kind) {
    setWindowTitle(kind == WaveKind::Sine ? tr("正弦波发生器") : tr("余弦波发生器"));
    if (kind == WaveKind::Cosine)
        setWindowIcon(CosineIcon());
    BuildControls();
    BuildMenu();
    // A tick waits while the frame of the last one is still queued, so a period shorter than
    // the line needs never lets the writer's queue grow.
    m_timer1 = new core::AutoSender(
        m_mainWindow, [this] { Timer1Timer(); }, QStringLiteral("Timer1"), this);
    // A precise timer keeps short millisecond periods close to the value asked for.
    m_timer1->timer().setTimerType(Qt::PreciseTimer);
    // A frame the port refused stops the generator as its Stop button does; the main window
    // tells why.
    connect(m_timer1, &core::AutoSender::sendRefused, this,
            [this] { ui::Guarded([this] { StopGenerator(); }); });
    // The preview depends only on the kind and the fixed size, so it is drawn once here, after
    // BuildControls has created the label.
    m_image1->setPixmap(QPixmap::fromImage(DrawPreview(kind, kImageSize)));
}

void GeneratorWindow::BuildControls() {
    auto* central = new QWidget(this);
    auto* columns = new QHBoxLayout(central);
    m_image1 = new QLabel(central);
    m_image1->setObjectName(QStringLiteral("Image1"));
    m_image1->setFixedSize(kImageSize);
    columns->addWidget(m_image1, 0, Qt::AlignTop);

    auto* grid = new QGridLayout;
    columns->addLayout(grid);
    int row = 0;

    // Each row becomes a label, a field and a unit label in grid columns 0 to 2; the field pointer
    // is written through `field`, so the member is set when the loop runs.
    struct NumberRow {
        const char* name;
        QString label;
        QString text;
        QString unit;
        QLineEdit** field;
    };
    const NumberRow numberRows[] = {
        {"Edit1", tr("峰  峰  值："), QStringLiteral("100"), QString(), &m_edit1},
        {"Edit2", tr("采样间隔："), QStringLiteral("10"), tr("度"), &m_edit2},
        {"Edit3", tr("触发周期："), QStringLiteral("100"), tr("毫秒"), &m_edit3},
    };
    for (const NumberRow& rowDesc : numberRows) {
        auto* field = new QLineEdit(rowDesc.text, central);
        field->setObjectName(QString::fromLatin1(rowDesc.name));
        grid->addWidget(new QLabel(rowDesc.label, central), row, 0);
        grid->addWidget(field, row, 1);
        grid->addWidget(new QLabel(rowDesc.unit, central), row, 2);
        *rowDesc.field = field;
        ++row;
    }

    m_comboBox1 = new QComboBox(central);
    m_comboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // Editable so any width can be typed; NoInsert keeps typed text out of the list, and Run and
    // WidthBytes check the range. Index 1 selects "2".
    m_comboBox1->setEditable(true);
    m_comboBox1->setInsertPolicy(QComboBox::NoInsert);
    m_comboBox1->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("4")});
    m_comboBox1->setCurrentIndex(1);
    grid->addWidget(new QLabel(tr("数值宽度："), central), row, 0);
    grid->addWidget(m_comboBox1, row, 1);
    grid->addWidget(new QLabel(tr("字节"), central), row, 2);
    ++row;

    // Each hex row pairs a field with a button wired to a member-function handler; Edit6 starts
    // empty and is filled by Button3Click or by each sent frame.
    struct HexRow {
        const char* fieldName;
        QString label;
        QString text;
        const char* buttonName;
        QString caption;
        void (GeneratorWindow::*handler)();
        QLineEdit** field;
    };
    const HexRow hexRows[] = {
        {"Edit4", tr("帧头："), QStringLiteral("5A A5"), "Button1", tr("格式化"),
         &GeneratorWindow::Button1Click, &m_edit4},
        {"Edit5", tr("帧尾："), QStringLiteral("55 AA"), "Button2", tr("格式化"),
         &GeneratorWindow::Button2Click, &m_edit5},
        {"Edit6", tr("命令："), QString(), "Button3", tr("生成命令样例"), &GeneratorWindow::Button3Click,
         &m_edit6},
    };
    for (const HexRow& rowDesc : hexRows) {
        auto* field = new QLineEdit(rowDesc.text, central);
        field->setObjectName(QString::fromLatin1(rowDesc.fieldName));
        auto* button = new QPushButton(rowDesc.caption, central);
        button->setObjectName(QString::fromLatin1(rowDesc.buttonName));
        connect(button, &QPushButton::clicked, this, rowDesc.handler);
        grid->addWidget(new QLabel(rowDesc.label, central), row, 0);
        grid->addWidget(field, row, 1);
        grid->addWidget(button, row, 2);
        *rowDesc.field = field;
        ++row;
    }

    struct ActionButton {
        const char* name;
        QString caption;
        void (GeneratorWindow::*handler)();
    };
    const ActionButton actions[] = {
        {"Button4", tr("运  行"), &GeneratorWindow::Button4Click},
        {"Button5", tr("停  止"), &GeneratorWindow::Button5Click},
        {"Button6", tr("退  出"), &GeneratorWindow::Button6Click},
    };
    auto* buttons = new QHBoxLayout;
    for (const ActionButton& rowDesc : actions) {
        auto* button = new QPushButton(rowDesc.caption, central);
        button->setObjectName(QString::fromLatin1(rowDesc.name));
        connect(button, &QPushButton::clicked, this, rowDesc.handler);
        buttons->addWidget(button);
        // The run button is picked out by its handler so SetSettingsEnabled can lock it while
        // running; stop and exit stay usable.
        if (rowDesc.handler == &GeneratorWindow::Button4Click)
            m_button4 = button;
    }
    grid->addLayout(buttons, row, 0, 1, 3);
    // The stretch on the row below the buttons pushes all rows to the top.
    grid->setRowStretch(row + 1, 1);
    setCentralWidget(central);

    auto* statusBar1 = new QStatusBar(this);
    statusBar1->setObjectName(QStringLiteral("StatusBar1"));
    statusBar1->setSizeGripEnabled(false);
    statusBar1->addWidget(new QLabel(tr("就绪"), statusBar1), 1);
    // The progress bar stays hidden until Run shows it and StopGenerator hides it again.
    m_progressBar1 = new QProgressBar(statusBar1);
    m_progressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    m_progressBar1->setRange(0, 100);
    m_progressBar1->setValue(0);
    m_progressBar1->setTextVisible(false);
    statusBar1->addPermanentWidget(m_progressBar1, 1);
    m_progressBar1->hide();
    setStatusBar(statusBar1);
}

void GeneratorWindow::BuildMenu() {
    QMenu* file = menuBar()->addMenu(tr("文件(&F)"));
    // File > Exit shares Button6Click, so a running generator is stopped before the window closes.
    connect(file->addAction(tr("退出")), &QAction::triggered, this, &GeneratorWindow::Button6Click);
    QMenu* help = menuBar()->addMenu(tr("帮助(&H)"));
    connect(help->addAction(tr("帮助")), &QAction::triggered, this,
            [] { ui::Guarded([] { ui::OpenHelpPage(); }); });
    connect(help->addAction(tr("关于")), &QAction::triggered, this,
            [this] { ui::Guarded([this] { m_mainWindow.ShowAboutWindow(); }); });
}

void GeneratorWindow::Button1Click() {
    ui::Guarded([this] { FormatHexField(*m_edit4); });
}

void GeneratorWindow::Button2Click() {
    ui::Guarded([this] { FormatHexField(*m_edit5); });
}

void GeneratorWindow::Button3Click() {
    ui::Guarded([this] {
        FormatHexField(*m_edit4);
        FormatHexField(*m_edit5);
        const QString width = m_comboBox1->currentText();
        // With width "2" the sample is the formatted head + " 00 00 " + the formatted tail; any
        // other text, such as "3", leaves Edit6 unchanged.
        const QString zeros = width == u"1"   ? QStringLiteral(" 00 ")
                              : width == u"2" ? QStringLiteral(" 00 00 ")
                              : width == u"4" ? QStringLiteral(" 00 00 00 00 ")
                                              : QString();
        if (!zeros.isEmpty())
            m_edit6->setText(m_edit4->text() + zeros + m_edit5->text());
    });
}

void GeneratorWindow::Button4Click() {
    ui::Guarded([this] { Run(); });
}

void GeneratorWindow::Button5Click() {
    ui::Guarded([this] { StopGenerator(); });
}

void GeneratorWindow::Button6Click() {
    ui::Guarded([this] {
        // Stops only when running; close() then reaches closeEvent, whose own m_running check
        // finds the window idle.
        if (m_running)
            StopGenerator();
        close();
    });
}

void GeneratorWindow::Timer1Timer() {
    ui::Guarded([this] {
        // A tick that was already queued when StopGenerator ran sends nothing.
        if (!m_running)
            return;
        if (m_mainWindow.PortLost()) {
            StopGenerator(); // the main window told the loss; no box while the user is away
            return;
        }
        try {
            SendNextFrame();
        } catch (...) {
            // Stop first, so a failing tick shows its message once instead of at every period.
            StopGenerator();
            // The rethrow passes the error on to ui::Guarded after the generator is idle.
            throw;
        }
    });
}

void GeneratorWindow::closeEvent(QCloseEvent* event) {
    ui::Guarded([this] {
        if (m_running)
            StopGenerator();
    });
    // The close is always accepted; a running generator is only stopped.
    event->accept();
}

void GeneratorWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    ui::centreOnFirstShow(*this, m_centred);
}

// A blank peak-to-peak field becomes 10000 here, not the 100 the field starts with; a blank width
// becomes 2.
void GeneratorWindow::Run() {
    if (!m_mainWindow.Connected()) {
        ui::ShowMessage(tr("请先打开串口！"), tr("信息提示："), ui::MessageIcon::Warning);
        return;
    }
    FillIfBlank(*m_edit1, QStringLiteral("10000"));
    FillIfBlank(*m_edit2, QStringLiteral("10"));
    FillIfBlank(*m_edit3, QStringLiteral("100"));
    if (crc::TrimBlanks(m_comboBox1->currentText()).isEmpty())
        m_comboBox1->setEditText(QStringLiteral("2"));

    // Every setting is checked before anything changes, so a bad one leaves the window idle.
    const int amplitude = FieldInteger(*m_edit1);
    FieldInteger(*m_edit2); // read again at every tick
    const int period = FieldInteger(*m_edit3);
    const int width = core::StrToInt(crc::TrimBlanks(m_comboBox1->currentText()));
    // A period of 0 is accepted; only negative ones are refused. The peak-to-peak value has no
    // range check here.
    if (period < 0) {
        ui::ShowMessage(tr("触发周期不能为负数！"), kInputErrorCaption, ui::MessageIcon::Warning);
        return;
    }
    if (width < kMinWidthBytes || width > kMaxWidthBytes) {
        ui::ShowMessage(WidthRangeMessage(), kInputErrorCaption, ui::MessageIcon::Warning);
        return;
    }

    // Each Run starts again at entry 0 with the table rebuilt for the amplitude just read.
    m_running = true;
    m_timer1->start(period); // 0: running without ticks
    m_progressBar1->setValue(0);
    m_progressBar1->show();
    SetSettingsEnabled(false);
    m_sendNodeSN = 0;
    FillSampleTable(m_rowArray, m_kind, amplitude);
}

void GeneratorWindow::SendNextFrame() {
    // The bar steps 0, 10, ... 100 and then back to 0, so one sweep takes 11 ticks.
    m_progressBar1->setValue(m_progressBar1->value() >= 100 ? 0 : m_progressBar1->value() + 10);
    // NextSendIndex keeps m_sendNodeSN within 0..359, so the index is always inside the table.
    const std::int64_t value = SampleValue(m_rowArray[static_cast<std::size_t>(m_sendNodeSN)]);
    // WidthBytes reads the box again and throws on a bad width, which Timer1Timer turns into a
    // stop. Example: sine, amplitude 100, entry 0 gives sin 0 * 100 + 100 = 100, hex 64, and width
    // 2 renders "0064".
    const QString frame =
        BuildFrame(m_edit4->text(), RenderValueDigits(value, WidthBytes()), m_edit5->text());
    // An empty frame means head or tail is not valid hex; stopping before the box keeps it from
    // coming back at every tick.
    if (frame.isEmpty()) {
        StopGenerator();
        ui::ShowMessage(tr("16进制输入格式有误！"), kInputErrorCaption, ui::MessageIcon::Warning);
        return;
    }
    m_edit6->setText(frame);
    m_mainWindow.SendHexStr(frame);
    // Example with step 10: 0, 10, ... 350, then 360 is past 359 and the index restarts at 0.
    m_sendNodeSN = NextSendIndex(m_sendNodeSN, FieldInteger(*m_edit2));
}

// Has no m_running check, so calling it while idle only sets the same idle state again.
void GeneratorWindow::StopGenerator() {
    m_timer1->stop();
    m_running = false;
    m_progressBar1->setValue(0);
    m_progressBar1->hide();
    SetSettingsEnabled(true);
}

bool GeneratorWindow::FormatHexField(QLineEdit& field) {
    // The trimmed text is normalised in place; on failure the field keeps what the user typed.
    QString text = crc::TrimBlanks(field.text());
    if (!crc::NormalizeHexStr(text)) {
        ui::ShowMessage(tr("十六进制输入格式有误！"), kInputErrorCaption, ui::MessageIcon::Warning);
        return false;
    }
    field.setText(text);
    return true;
}

void GeneratorWindow::SetSettingsEnabled(bool enabled) {
    // Head, tail and Edit6 stay editable while running; head and tail are read at each tick, so
    // edits to them reach the next frame.
    for (QWidget* control :
         {static_cast<QWidget*>(m_edit1), static_cast<QWidget*>(m_edit2), static_cast<QWidget*>(m_edit3),
          static_cast<QWidget*>(m_comboBox1), static_cast<QWidget*>(m_button4)})
        control->setEnabled(enabled);
}

int GeneratorWindow::FieldInteger(const QLineEdit& field) const {
    return core::StrToInt(crc::TrimBlanks(field.text()));
}

// Throws rather than showing a box because it runs inside a tick, where Timer1Timer stops the
// generator first.
int GeneratorWindow::WidthBytes() const {
    const int width = core::StrToInt(crc::TrimBlanks(m_comboBox1->currentText()));
    if (width < kMinWidthBytes || width > kMaxWidthBytes)
        throw core::AppError(WidthRangeMessage());
    return width;
}

TForm6::TForm6(core::MainWindowAccess& mainWindow, QWidget* parent)
    : GeneratorWindow(mainWindow, WaveKind::Sine, parent) {
    // Object names tell the sine window (Form6) from the cosine window (Form8).
    setObjectName(QStringLiteral("Form6"));
}

TForm8::TForm8(core::MainWindowAccess& mainWindow, QWidget* parent)
    : GeneratorWindow(mainWindow, WaveKind::Cosine, parent) {
    setObjectName(QStringLiteral("Form8"));
}

} // namespace generators
