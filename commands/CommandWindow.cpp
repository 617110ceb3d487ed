/*
 * Builds the command window and runs its sixteen command rows and its bottom row of shared
 * controls. A row's send asks PlanRowSend what to do with the port state, the TXT/HEX mode and the
 * row's text, then warns or sends through the main window. A row's AutoSender calls TickRow on
 * each period, and any refusal or failure unticks the row. All state lives in the controls:
 * CurrentTable and ApplyTable convert it to and from a CmdtTable. That table is read from the
 * settings file at construction and written back on a confirmed close or by SaveState. Every
 * handler except a row's clear runs inside ui::Guarded.
 */
#include "commands/CommandWindow.h"

#include "commands/CmdtFileDialog.h"
#include "commands/CommandRowLogic.h"
#include "core/AutoSender.h"
#include "core/DocumentsFolder.h"
#include "core/MainWindowAccess.h"
#include "core/ProfileStore.h"
#include "core/SettingsLocation.h"
#include "core/TranslatedText.h"
#include "crc/HexText.h"
#include "crc/Unit_CRC.h"
#include "ui/ChecksumCommands.h"
#include "ui/CloseQuestion.h"
#include "ui/DigitKeyFilter.h"
#include "ui/Guarded.h"
#include "ui/Launcher.h"
#include "ui/MessageSeam.h"
#include "ui/WindowPlacement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <limits>

namespace commands {

namespace {

// Caption of the row-send warnings, and the error title that AppendCRC16 receives for every row.
constexpr core::TranslatedText kInfoTitle{"commands::TForm9",
                                          QT_TRANSLATE_NOOP("commands::TForm9", "信息提示：")};
constexpr core::TranslatedText kInputErrorTitle{"commands::TForm9",
                                                QT_TRANSLATE_NOOP("commands::TForm9", "输入错误")};

constexpr int kClientWidth = 1184;
constexpr int kClientHeight = 553; // below the menu bar, status bar included
constexpr int kRowTop = 10;
constexpr int kRowPitch = 30;
constexpr int kControlHeight = 24;
// With the sixteen rows the object names assume, this is 10 + 16 × 30 + 8 = 498, just below the
// last row.
constexpr int kBottomRowTop = kRowTop + kRowCount * kRowPitch + 8;
// A line edit cuts what is typed or pasted at 32767 characters unless told otherwise; a
// command row keeps a pasted command whole.
constexpr int kCommandLengthLimit = std::numeric_limits<int>::max();

// Left edge and width of each column; the bottom row reuses the clear and append columns.
struct Column {
    int x;
    int width;
};
// Columns run left to right with a few pixels between them; for example, the command column ends
// at 44 + 570 = 614 and the clear column starts at 620.
constexpr Column kLabelColumn{12, 28};
constexpr Column kCommandColumn{44, 570};
constexpr Column kClearColumn{620, 52};
constexpr Column kSendColumn{676, 52};
constexpr Column kAutoSendColumn{736, 76};
constexpr Column kPeriodLabelColumn{814, 38};
constexpr Column kPeriodColumn{852, 56};
constexpr Column kMsColumn{912, 26};
constexpr Column kVariantColumn{940, 164};
constexpr Column kAppendColumn{1108, 68};

// Every control gets the same height at its column's x and the given top. An empty name leaves the
// object name unset, which is how the fixed labels are placed. The widget is returned with its own
// type so the caller can keep it.
template <typename Widget>
Widget* Place(Widget* widget, const Column& column, int top, const QString& objectName = {}) {
    widget->setGeometry(column.x, top, column.width, kControlHeight);
    if (!objectName.isEmpty())
        widget->setObjectName(objectName);
    return widget;
}

// For example, ("Edit", 17) gives "Edit17". The kind is read as Latin-1.
QString Numbered(const char* kind, int number) {
    return QString::fromLatin1(kind) + QString::number(number);
}

// The box is editable but with NoInsert, so a typed name is kept as the current text without
// becoming an item. A name that matches no routine is reported only when a checksum is appended.
QComboBox* MakeVariantBox(QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(crc::CRC16VariantNames());
    box->setCurrentText(crc::kDefaultCRC16Variant);
    return box;
}

void Warn(const QString& text, const QString& title) {
    ui::ShowMessage(text, title, ui::MessageIcon::Warning);
}

} // namespace

TForm9::TForm9(core::MainWindowAccess& mainWindow, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint),
      m_mainWindow(mainWindow) {
    setObjectName(QStringLiteral("Form9"));
    setWindowTitle(tr("指令控制"));
    // Closing this window only hides it; it must never end the program.
    setAttribute(Qt::WA_QuitOnClose, false);

    BuildMenu();
    auto* status = new QLabel(tr("就绪"));
    status->setObjectName(QStringLiteral("StatusPanel"));
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->setSizeGripEnabled(false);
    statusBar()->addWidget(status, 1);

    auto* area = new QWidget(this);
    area->setFixedSize(kClientWidth, kClientHeight - statusBar()->sizeHint().height());
    setCentralWidget(area);
    BuildRows(area);
    BuildBottomRow(area);

    // The window takes the size its contents need and is then fixed at that size, so it cannot be
    // resized.
    adjustSize();
    setFixedSize(size());
    ui::centreOnScreen(*this);

    // Runs last because ApplyTable touches every control, and the toggles it causes run
    // ApplyAutoSend on the rows' timers.
    FormCreate();
}

void TForm9::BuildRows(QWidget* area) {
    // n is 1-based and m_rows is indexed with n - 1. Object names use n, kRowCount + n and 2 ×
    // kRowCount + n, so with sixteen rows row 3 gets Edit3, Edit19 and Button35.
    for (int n = 1; n <= kRowCount; ++n) {
        CommandRow& row = m_rows[n - 1];
        const int top = kRowTop + (n - 1) * kRowPitch;
        // The row number is padded to two digits, so row 3 shows "03:".
        row.label = Place(new QLabel(QStringLiteral("%1:").arg(n, 2, 10, QLatin1Char('0')), area),
                          kLabelColumn, top, Numbered("RowLabel", n));
        row.command = Place(new QLineEdit(area), kCommandColumn, top, Numbered("Edit", n));
        row.command->setMaxLength(kCommandLengthLimit);
        row.clear = Place(new QPushButton(tr("清空"), area), kClearColumn, top, Numbered("Button", n));
        row.send =
            Place(new QPushButton(tr("发送"), area), kSendColumn, top, Numbered("Button", kRowCount + n));
        row.autoSend = Place(new QCheckBox(tr("自动发送"), area), kAutoSendColumn, top,
                             Numbered("CheckBox", kRowCount + n));
        Place(new QLabel(tr("周期："), area), kPeriodLabelColumn, top);
        row.period =
            Place(new QLineEdit(kDefaultPeriod, area), kPeriodColumn, top, Numbered("Edit", kRowCount + n));
        row.period->setAlignment(Qt::AlignCenter);
        new ui::DigitKeyFilter(*row.period);
        Place(new QLabel(QStringLiteral("MS"), area), kMsColumn, top);
        row.variant = Place(MakeVariantBox(area), kVariantColumn, top, Numbered("ComboBox", n));
        row.appendCrc = Place(new QPushButton(QStringLiteral("+CRC16"), area), kAppendColumn, top,
                              Numbered("Button", 2 * kRowCount + n));
        // Never shown, but its state is still read into and restored from the table.
        row.cycle = new QCheckBox(tr("循环使能"), area);
        row.cycle->setObjectName(Numbered("CheckBox", n));
        row.cycle->setVisible(false);
        // n is captured by value, so each timer ticks its own row. The body is guarded because
        // AutoSender requires that send not throw.
        row.timer = new core::AutoSender(
            m_mainWindow, [this, n] { ui::Guarded([&] { TickRow(n); }); }, Numbered("Timer", n), this);
        ConnectRow(n);
    }
}

void TForm9::ConnectRow(int n) {
    CommandRow& row = m_rows[n - 1];
    // Capturing row by reference holds because m_rows is a member array whose elements never move
    // while this window lives.
    connect(row.clear, &QPushButton::clicked, this, [&row] { row.command->clear(); });
    connect(row.send, &QPushButton::clicked, this, [this, n] { ui::Guarded([&] { SendRow(n); }); });
    connect(row.appendCrc, &QPushButton::clicked, this,
            [this, n] { ui::Guarded([&] { AppendRowCRC16(n); }); });
    // toggled, not clicked: a box ticked from code runs the rule just as a click does.
    connect(row.autoSend, &QCheckBox::toggled, this, [this, n] { ui::Guarded([&] { ApplyAutoSend(n); }); });
    // The main window tells why; the row shows it stopped.
    connect(row.timer, &core::AutoSender::sendRefused, this,
            [this, n] { ui::Guarded([&] { TurnRowOff(n); }); });
}

void TForm9::BuildBottomRow(QWidget* area) {
    const int top = kBottomRowTop;
    auto* import =
        Place(new QPushButton(tr("导入指令表"), area), Column{44, 100}, top, QStringLiteral("Button52"));
    auto* exportButton =
        Place(new QPushButton(tr("导出指令表"), area), Column{152, 100}, top, QStringLiteral("Button53"));
    Place(new QLabel(tr("发送数据模式："), area), Column{300, 100}, top);
    m_textMode = Place(new QRadioButton(QStringLiteral("TXT"), area), Column{400, 56}, top,
                       QStringLiteral("RadioButton1"));
    m_hexMode = Place(new QRadioButton(QStringLiteral("HEX"), area), Column{460, 56}, top,
                      QStringLiteral("RadioButton2"));
    // HEX is the mode before any table is applied.
    m_hexMode->setChecked(true);
    auto* clearAll = Place(new QPushButton(tr("清空"), area), kClearColumn, top, QStringLiteral("Button49"));
    m_bottomVariant = Place(MakeVariantBox(area), kVariantColumn, top, QStringLiteral("ComboBox17"));
    auto* appendAll = Place(new QPushButton(QStringLiteral("+CRC16"), area), kAppendColumn, top,
                            QStringLiteral("Button51"));
    // Read by AppendRowCRC16, so the one box sets the byte order for every row's append and for
    // the bottom append.
    m_crcLowByteFirst = Place(new QCheckBox(ui::kCrcLowByteFirstCaption, area), Column{810, 126}, top,
                              QStringLiteral("CheckBoxCrcLowByteFirst"));
    m_crcLowByteFirst->setToolTip(tr("勾选后各行的“+CRC16”先加低字节（Modbus RTU 的顺序）。"));
    // Hidden; only ApplyTable changes it, and its toggle runs CheckBox33Click.
    m_allRowsAutoSend = new QCheckBox(tr("自动发送"), area);
    m_allRowsAutoSend->setObjectName(QStringLiteral("CheckBox33"));
    m_allRowsAutoSend->setVisible(false);

    connect(import, &QPushButton::clicked, this, [this] { ui::Guarded([&] { Button52Click(); }); });
    connect(exportButton, &QPushButton::clicked, this, [this] { ui::Guarded([&] { Button53Click(); }); });
    connect(clearAll, &QPushButton::clicked, this, [this] { ui::Guarded([&] { Button49Click(); }); });
    connect(appendAll, &QPushButton::clicked, this, [this] { ui::Guarded([&] { Button51Click(); }); });
    connect(m_allRowsAutoSend, &QCheckBox::toggled, this,
            [this] { ui::Guarded([&] { CheckBox33Click(); }); });
}

void TForm9::BuildMenu() {
    // The handler is copied into the connected lambda, so each menu item runs its own handler
    // inside ui::Guarded.
    const auto addItem = [this](QMenu* menu, const QString& caption, const QString& name, auto handler) {
        QAction* item = menu->addAction(caption);
        item->setObjectName(name);
        connect(item, &QAction::triggered, this, [handler] { ui::Guarded(handler); });
        return item;
    };
    QMenu* file = menuBar()->addMenu(tr("文件(&F)"));
    addItem(file, tr("导入指令表"), QStringLiteral("N5"), [this] { Button52Click(); });
    addItem(file, tr("导出指令表"), QStringLiteral("N6"), [this] { Button53Click(); });
    file->addSeparator();
    // close() goes through closeEvent, so leaving from the menu asks the same question as the
    // title bar's close button.
    addItem(file, tr("退出"), QStringLiteral("ExitItem"), [this] { close(); });
    QMenu* help = menuBar()->addMenu(tr("帮助(&H)"));
    addItem(help, tr("帮助"), QStringLiteral("HelpItem"), [] { ui::OpenHelpPage(); });
    addItem(help, tr("关于"), QStringLiteral("N4"), [this] { m_mainWindow.ShowAboutWindow(); });
}

void TForm9::FormCreate() {
    // The table and the byte-order flag are read in one guarded call, so a throw while reading the
    // table leaves the flag unloaded.
    ui::Guarded([this] {
        ReadCmdtSection(core::SettingsFilePath());
        m_crcLowByteFirst->setChecked(LoadCrcLowByteFirst(core::ProfileStore(core::SettingsFilePath())));
    });
}

// The period is kept as the text in its field, so a non-numeric period is stored as written.
CmdtTable TForm9::CurrentTable() const {
    CmdtTable table;
    for (int i = 0; i < kRowCount; ++i) {
        const CommandRow& row = m_rows[i];
        table.rows[i] = {row.command->text(), row.period->text(), row.autoSend->isChecked(),
                         row.cycle->isChecked(), row.variant->currentText()};
    }
    table.allRowsAutoSend = m_allRowsAutoSend->isChecked();
    table.hexMode = m_hexMode->isChecked();
    table.bottomVariant = m_bottomVariant->currentText();
    return table;
}

void TForm9::ApplyTable(const CmdtTable& table) {
    for (int i = 0; i < kRowCount; ++i)
        m_rows[i].command->setText(table.rows[i].command);
    for (int i = 0; i < kRowCount; ++i)
        m_rows[i].period->setText(table.rows[i].period);
    for (int i = 0; i < kRowCount; ++i)
        m_rows[i].cycle->setChecked(table.rows[i].cycle);
    // Periods are in place first, so a row ticked here starts with the period just read.
    for (int i = 0; i < kRowCount; ++i)
        m_rows[i].autoSend->setChecked(table.rows[i].autoSend);
    // After the rows: a change of the all-rows box overrides the rows' own flags.
    m_allRowsAutoSend->setChecked(table.allRowsAutoSend);
    // Checking one radio button unchecks the other.
    (table.hexMode ? m_hexMode : m_textMode)->setChecked(true);
    // On an editable box setCurrentText sets the edit text, so a stored variant name that is not
    // in the list is kept.
    for (int i = 0; i < kRowCount; ++i)
        m_rows[i].variant->setCurrentText(table.rows[i].variant);
    m_bottomVariant->setCurrentText(table.bottomVariant);
}

// Used both for the settings file at start and for an imported command-set file.
void TForm9::ReadCmdtSection(const QString& iniFile) {
    ApplyTable(LoadCmdtTable(core::ProfileStore(iniFile)));
}

void TForm9::WriteCmdtSection(const QString& iniFile) {
    core::ProfileStore store(iniFile);
    // No byte-order flag is passed here, unlike SaveState, so an exported file is written from the
    // table alone.
    StoreCmdtTable(store, CurrentTable());
}

bool TForm9::HexMode() const {
    return m_hexMode->isChecked();
}

void TForm9::SendRow(int n) {
    CommandRow& row = m_rows[n - 1];
    // The plan is decided from whether the main window is connected, the mode and the row's text
    // before anything changes.
    const RowSendPlan plan = PlanRowSend(m_mainWindow.Connected(), HexMode(), row.command->text());
    // Each failure turns the row's automatic sending off before its message, so no further
    // tick of the row can stack another message behind it.
    switch (plan.action) {
    case RowSendAction::PortClosed:
        TurnRowOff(n);
        Warn(tr("请先打开串口！"), kInfoTitle);
        return;
    case RowSendAction::Blank:
        TurnRowOff(n);
        Warn(tr("发送内容不能为空！"), kInfoTitle);
        return;
    case RowSendAction::BadHex:
        TurnRowOff(n);
        Warn(tr("十六进制输入格式有误！"), kInputErrorTitle);
        return;
    case RowSendAction::SendHex:
        // The edit shows the payload exactly as it was sent in HEX. In TXT mode the edit is left
        // as typed.
        row.command->setText(plan.payload);
        m_mainWindow.SendHexStr(plan.payload);
        return;
    case RowSendAction::SendText:
        m_mainWindow.SendStr(plan.payload);
        return;
    }
}

// A row ticking on after the port was lost stops quietly: the main window told the loss, and
// the user may be away, with a box per ticking row waiting.
void TForm9::TickRow(int n) {
    // PortLost is checked instead of Connected, so a lost port stops the row with no warning;
    // SendRow would warn on a closed port.
    if (m_mainWindow.PortLost()) {
        TurnRowOff(n);
        return;
    }
    SendRow(n);
}

// The timer is stopped first. Unticking then fires toggled, and ApplyAutoSend stops the already
// stopped timer again. A box that was already unticked fires nothing.
void TForm9::TurnRowOff(int n) {
    CommandRow& row = m_rows[n - 1];
    row.timer->stop();
    row.autoSend->setChecked(false);
}

// Unticked stops the timer. Ticked parses the period: "500" starts a 500 ms timer, while "0" stops
// the timer and leaves the box ticked.
void TForm9::ApplyAutoSend(int n) {
    CommandRow& row = m_rows[n - 1];
    if (!row.autoSend->isChecked()) {
        row.timer->stop();
        return;
    }
    // Throws on a period that is not a whole number: the box stays ticked, the timer as it was.
    const int interval = AutoSendInterval(row.period->text());
    row.timer->start(interval); // 0 stops it
}

void TForm9::AppendRowCRC16(int n) {
    CommandRow& row = m_rows[n - 1];
    // The holder lets AppendCRC16 read and rewrite the row's edit. The row's own variant and the
    // shared byte-order box decide the checksum.
    ui::LineEditHolder holder(*row.command);
    ui::AppendCRC16(holder, HexMode(), row.variant->currentText(), kInfoTitle,
                    ui::CrcByteOrder(m_crcLowByteFirst->isChecked()));
}

void TForm9::Button49Click() {
    // Only the command texts are cleared; periods, boxes and timers stay as they are.
    for (CommandRow& row : m_rows)
        row.command->clear();
}

void TForm9::Button51Click() {
    // Each row with its own variant; a message for one row does not stop the rows after it.
    for (int n = 1; n <= kRowCount; ++n)
        ui::Guarded([&] { AppendRowCRC16(n); });
}

void TForm9::CheckBox33Click() {
    // Every row's box ends up matching the hidden all-rows box.
    const bool on = m_allRowsAutoSend->isChecked();
    for (int n = 1; n <= kRowCount; ++n) {
        QCheckBox* box = m_rows[n - 1].autoSend;
        // A box whose state changes runs ApplyAutoSend itself; the others get it here, so
        // every row is applied exactly once.
        if (box->isChecked() != on)
            box->setChecked(on);
        else
            ui::Guarded([&] { ApplyAutoSend(n); });
    }
}

void TForm9::Button52Click() {
    // The folder is created first so the dialog can open in it.
    const QString folder = core::DocumentsFolder() + QStringLiteral("/Vornic/Cmd");
    QDir().mkpath(folder);
    const QString chosen = ChooseCmdtFile(this, {tr("导入指令表"), folder});
    // A choice that is empty or all blanks, as from a cancelled dialog, does nothing.
    if (crc::TrimBlanks(chosen).isEmpty())
        return;
    // WithDefaultCmdtExtension handles a chosen name that has no extension.
    ReadCmdtSection(WithDefaultCmdtExtension(chosen));
}

void TForm9::Button53Click() {
    const QString folder = core::DocumentsFolder() + QStringLiteral("/Vornic/Cmdt");
    QDir().mkpath(folder);
    const QString chosen = ChooseCmdtFile(this, {tr("导出指令表"), folder});
    if (crc::TrimBlanks(chosen).isEmpty())
        return;
    WriteCmdtSection(WithDefaultCmdtExtension(chosen));
}

bool TForm9::FormCloseQuery() {
    // Returning false keeps the window open with nothing saved.
    if (!ui::ConfirmWindowClose())
        return false;
    // The saving runs through ui::saveOnClose, only after the user confirmed.
    ui::saveOnClose([this] { SaveState(); });
    return true;
}

void TForm9::SaveState() {
    // Unlike WriteCmdtSection, this also stores the byte-order flag, which FormCreate reads back.
    core::ProfileStore store(core::SettingsFilePath());
    StoreCmdtTable(store, CurrentTable(), m_crcLowByteFirst->isChecked());
}

void TForm9::closeEvent(QCloseEvent* event) {
    // Stays open unless the user confirmed.
    ui::closeOnlyIf(*event, [this] { return FormCloseQuery(); });
}

} // namespace commands
