// TForm1's controls, menus and status bar, built from descriptions; the window's wiring and
// handlers are in Main.cpp.
#include "app/Main.h"

#include "app/AutoSend.h"
#include "app/Controls.h"
#include "app/LineEndings.h"
#include "app/ModemLinesRow.h"
#include "app/PortListView.h"
#include "core/AutoSender.h"
#include "crc/Unit_CRC.h"
#include "ui/ChecksumCommands.h"
#include "ui/DigitKeyFilter.h"
#include "ui/Guarded.h"
#include "ui/PlainTextEdits.h"
#include "ui/WindowPlacement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>

namespace app {
namespace {

// The row under the monitor fits a 1024 x 768 screen: these widths keep every caption and leave
// the send pane room (the settings part scrolls sideways below its full width).
constexpr int kSideButtonWidth = 100; // the left and right columns' buttons
// The send pane never shrinks below this. Past this point the settings area scrolls instead of
// squeezing it.
constexpr int kSendPaneMinimumWidth = 180;
// This is the width below which the settings part stops shrinking and scrolls sideways; it is
// handed to SideScrollArea.
constexpr int kSettingsAreaMinimumWidth = 120;
// The CRC16 list is sized to this many characters, not to its longest variant name.
constexpr int kCrcVariantVisibleCharacters = 10;

// Both the monitor and the send pane use this font, 16 pixels and bold. Each call builds a new
// QFont.
QFont PaneFont() {
    QFont font(QStringLiteral("宋体")); // a font family name, not translated
    font.setPixelSize(16);
    font.setBold(true);
    return font;
}

// The port group's lists, built from one description.
struct ListDescription {
    // This becomes the QComboBox's object name.
    const char* objectName;
    // This is both the buddy label's caption and the list's accessible name.
    QString label;
    // This is left empty for the port name list, which is filled elsewhere.
    QStringList items;
};

// These are the offered rates. The lists are editable, so any other rate can be typed.
QStringList BaudRates() {
    return {QStringLiteral("110"),    QStringLiteral("300"),    QStringLiteral("600"),
            QStringLiteral("1200"),   QStringLiteral("2400"),   QStringLiteral("4800"),
            QStringLiteral("9600"),   QStringLiteral("14400"),  QStringLiteral("19200"),
            QStringLiteral("38400"),  QStringLiteral("56000"),  QStringLiteral("57600"),
            QStringLiteral("76800"),  QStringLiteral("115200"), QStringLiteral("128000"),
            QStringLiteral("153600"), QStringLiteral("230400"), QStringLiteral("256000"),
            QStringLiteral("307200"), QStringLiteral("460800"), QStringLiteral("614400"),
            QStringLiteral("921600"), QStringLiteral("1382400")};
}

QComboBox* MakeList(const ListDescription& description, QWidget* parent) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QLatin1String(description.objectName));
    list->setEditable(true);
    // Typed values are accepted as edit text, but pressing Enter never adds them to the fixed item
    // list.
    list->setInsertPolicy(QComboBox::NoInsert); // typed text never becomes an item
    list->addItems(description.items);
    list->setAccessibleName(description.label);
    return list;
}

QLabel* BuddyLabel(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // The buddy links the label to the field, so the label's mnemonic and accessibility point at
    // it.
    label->setBuddy(buddy);
    return label;
}

// A number field with its caption on the left and its unit on the right.
QLineEdit* MakeNumberField(const char* objectName, const QString& caption, const QString& text, int limit,
                           const QString& hint, QGridLayout* grid, int row, QWidget* parent) {
    auto* field = new QLineEdit(text, parent);
    field->setObjectName(QLatin1String(objectName));
    field->setMaxLength(limit);
    field->setToolTip(hint);
    field->setAccessibleName(caption);
    // Room for the longest number and a little more: the default width would set the group's.
    field->setMaximumWidth(field->fontMetrics().horizontalAdvance(QString(limit + 2, QLatin1Char('0'))) + 16);
    // The digit filter is built on the field with the same limit, and its pointer is not kept
    // here.
    new ui::DigitKeyFilter(*field, limit);
    grid->addWidget(BuddyLabel(caption, field, parent), row, 0);
    grid->addWidget(field, row, 1);
    // This free function has no tr(), so the unit is translated in TForm1's context explicitly.
    grid->addWidget(new QLabel(QCoreApplication::translate("app::TForm1", "毫秒"), parent), row, 2);
    return field;
}

} // namespace

// The size and place the window takes when it is restored from maximised.
void TForm1::CentreOnScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // A missing primary screen leaves the window at its default size and place.
    if (screen == nullptr)
        return;
    // The size is four fifths of the usable screen area. A 1920 x 1040 area, for example, gives
    // 1536 x 832.
    resize(screen->availableGeometry().size() * 4 / 5);
    ui::centreOnScreen(*this, screen);
}

// ---- Layout ---------------------------------------------------------------------------

void TForm1::BuildControls() {
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    // The monitor takes its limits from the options, which lets tests set small ones.
    m_monitor = new MonitorPane(central, m_options.monitorLimits);
    m_monitor->setObjectName(QStringLiteral("RichEdit1"));
    m_monitor->setAccessibleName(tr("监视区"));
    m_monitor->setFont(PaneFont());
    m_monitor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_monitor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(BuildFindBar());
    layout->addWidget(m_monitor, 1);
    // The modem-line row is built on *m_comm, so the port component must already exist when
    // BuildControls runs. Its messages go to the system pane.
    layout->addWidget(m_modemLines =
                          new ModemLinesRow(*m_comm, [this](const QString& text) { TellSystemInfo(text); }));

    // The stretch is 0 here and 1 for the monitor, so the monitor gets all the extra height.
    layout->addWidget(BuildControlRow(central), 0);
    setCentralWidget(central);
    BuildStatusBar();
    BuildMenus();
    // This adds an item to a menu, so it has to come after BuildMenus has created the menus.
    AddFindMenuItem();

    // Each tick of Timer2 presses "发 送" through Button5Click, wrapped in ui::Guarded like the
    // handlers of the buttons.
    m_timer2 = new core::AutoSender(
        *this, [this] { ui::Guarded([this] { Button5Click(); }); }, QStringLiteral("Timer2"), this);
}

// The row under the monitor. Left to right as the controls always stood; the settings part
// (left column to system pane) sits in a scroll area that scrolls only when the window is
// narrower than the row needs, so the send pane, the command controls and the right column's
// "启 动", "发 送" and "+CRC32" stay on the screen at any width the window takes.
QWidget* TForm1::BuildControlRow(QWidget* parent) {
    auto* controls = new QWidget(parent);
    // The Maximum vertical policy keeps the row from growing taller than it needs, which leaves
    // the height to the monitor.
    controls->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* row = new QHBoxLayout(controls);
    row->setContentsMargins(0, 0, 0, 0);

    auto* settings = new QWidget;
    auto* settingsRow = new QHBoxLayout(settings);
    settingsRow->setContentsMargins(0, 0, 0, 0);
    settingsRow->addWidget(BuildLeftColumn());
    settingsRow->addWidget(BuildPortGroup());
    settingsRow->addWidget(BuildModeGroups());
    settingsRow->addWidget(BuildSystemInfoGroup());
    // The settings part scrolls sideways only once the window is too narrow for it, and shrinks no
    // further than kSettingsAreaMinimumWidth.
    auto* area = new SideScrollArea(settings, kSettingsAreaMinimumWidth);
    area->setObjectName(QStringLiteral("SettingsArea"));
    area->setAccessibleName(tr("串口与显示设置"));
    row->addWidget(area, 0);

    // Only the send group has a stretch of 1, so it takes any width the other parts leave.
    row->addWidget(BuildSendGroup(), 1);
    row->addWidget(BuildCommandControlGroup());
    row->addWidget(BuildRightColumn());
    return controls;
}

QWidget* TForm1::BuildPortGroup() {
    auto* group = new QGroupBox(tr("串口设置"));
    group->setObjectName(QStringLiteral("GroupBox2"));
    // m_portGroup holds the group box, not the column that is returned. Locking it while the port
    // runs therefore leaves the reconnect box usable.
    m_portGroup = group;
    const ListDescription lists[] = {
        {"CmbPortName", tr("串口号"), {}},
        {"CmbBaudRate", tr("波特率"), BaudRates()},
        {"CmbParity",
         tr("校验位"),
         {QStringLiteral("None"), QStringLiteral("Odd"), QStringLiteral("Even"), QStringLiteral("Mark"),
          QStringLiteral("Space")}},
        {"CmbByteSize",
         tr("数据位"),
         {QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8")}},
        {"CmbStopBits", tr("停止位"), {QStringLiteral("1"), QStringLiteral("1_5"), QStringLiteral("2")}},
    };
    // targets follows the same order as lists, and the loop's count of 5 matches both arrays.
    QComboBox** targets[] = {&m_portName, &m_baudRate, &m_parity, &m_byteSize, &m_stopBits};
    auto* grid = new QGridLayout(group);
    for (int index = 0; index < 5; ++index) {
        QComboBox* list = MakeList(lists[index], group);
        *targets[index] = list;
        grid->addWidget(BuddyLabel(lists[index].label, list, group), index, 0);
        grid->addWidget(list, index, 1);
    }
    // The list starts showing 115200, the same value as the default in MainSettings.
    m_baudRate->setEditText(QStringLiteral("115200"));
    // The delegate draws each port name together with what the device is.
    m_portName->setItemDelegate(new PortEntryDelegate(m_portName)); // names with what the devices are
    // Outside the group, which is locked while the port runs: the choice may change any time.
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(group);
    m_reconnect = new QCheckBox(tr("断线自动重连"), column);
    m_reconnect->setObjectName(QStringLiteral("CheckBoxReconnect"));
    m_reconnect->setToolTip(tr("串口设备断开后，等它重新连接时按原设置自动打开。"));
    layout->addWidget(m_reconnect);
    return column;
}

QWidget* TForm1::BuildModeGroups() {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    const QStringList txtHex{QStringLiteral("TXT"), QStringLiteral("HEX")};
    m_sendMode = new RadioGroup(QStringLiteral("RadioGroup1"), tr("发送数据模式"), txtHex, column);
    m_receiveMode = new RadioGroup(QStringLiteral("RadioGroup2"), tr("接收数据模式"), txtHex, column);
    m_frameSplitting = new RadioGroup(QStringLiteral("RadioGroup3"), tr("帧分割方法"),
                                      {tr("换行符(\\n)"), tr("帧间隔时间")}, column);
    for (RadioGroup* group : {m_sendMode, m_receiveMode, m_frameSplitting})
        layout->addWidget(group);
    layout->addWidget(BuildMonitorViewOptions());
    return column;
}

// A group holding one text pane that carries the group's title as its accessible name.
QGroupBox* TForm1::PaneGroup(const QString& title, const QString& objectName, QPlainTextEdit*& pane) {
    auto* group = new QGroupBox(title);
    pane = new QPlainTextEdit(group);
    pane->setObjectName(objectName);
    pane->setAccessibleName(title);
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(pane);
    return group;
}

QWidget* TForm1::BuildSystemInfoGroup() {
    QGroupBox* group = PaneGroup(tr("系统信息"), QStringLiteral("RichEdit3"), m_systemInfoPane);
    // It holds short time-stamped lines: keep it narrow so the send pane gets the width.
    m_systemInfoPane->setMaximumWidth(220);
    return group;
}

QWidget* TForm1::BuildSendGroup() {
    QGroupBox* group = PaneGroup(tr("命令发送区"), QStringLiteral("RichEdit2"), m_sendPane);
    m_sendPane->setFont(PaneFont());
    // It asks for no width of its own: it takes what the other controls leave (down to its
    // minimum), so they keep theirs before it grows.
    m_sendPane->setMinimumWidth(kSendPaneMinimumWidth);
    // With an Ignored horizontal policy, the pane's size hint adds nothing to the row's width.
    m_sendPane->setSizePolicy(QSizePolicy::Ignored, m_sendPane->sizePolicy().verticalPolicy());
    ui::WrapLongWordsAnywhere(*m_sendPane); // a pasted hex dump may have no blank
    return group;
}

QWidget* TForm1::BuildCommandControlGroup() {
    auto* group = new QGroupBox(tr("命令控制"));
    auto* grid = new QGridLayout(group);
    m_autoSend = new QCheckBox(tr("自动发送命令"), group);
    m_autoSend->setObjectName(QStringLiteral("CheckBox1"));
    // The check box spans three columns, covering the caption, field and unit columns of the
    // number rows below.
    grid->addWidget(m_autoSend, 0, 0, 1, 3);
    // The field keeps digits up to kPeriodFieldLimit, and its tooltip gives the maximum as 9999.
    m_period = MakeNumberField("LabeledEdit1", tr("周期："), kDefaultPeriodText, kPeriodFieldLimit,
                               tr("最大值为9999。"), grid, 1, group);
    // The frame interval starts at 10, with the unit label "毫秒" beside it.
    m_readInterval = MakeNumberField("LabeledEdit2", tr("帧间隔时间："), QStringLiteral("10"),
                                     kIntervalFieldLimit, tr("最大值为999."), grid, 2, group);
    m_timeStamps = new QCheckBox(tr("时间戳"), group);
    m_timeStamps->setObjectName(QStringLiteral("CheckBox2"));
    grid->addWidget(m_timeStamps, 3, 0, 1, 3);
    m_crcVariant = new QComboBox(group);
    m_crcVariant->setObjectName(QStringLiteral("ComboBox1"));
    m_crcVariant->setEditable(true);
    m_crcVariant->setInsertPolicy(QComboBox::NoInsert);
    m_crcVariant->addItems(crc::CRC16VariantNames());
    // The edit text shows crc::kDefaultCRC16Variant at start, even if the user never picks an
    // item.
    m_crcVariant->setEditText(crc::kDefaultCRC16Variant);
    m_crcVariant->setAccessibleName(tr("CRC16校验方式"));
    // The longest variant name sets the width of the whole group otherwise.
    m_crcVariant->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Together with the adjust policy above, this fixes the list's width at about ten characters.
    m_crcVariant->setMinimumContentsLength(kCrcVariantVisibleCharacters);
    grid->addWidget(m_crcVariant, 4, 0, 1, 3);
    m_crc16Button = new QPushButton(QStringLiteral("+CRC16"), group);
    m_crc16Button->setObjectName(QStringLiteral("Button7"));
    grid->addWidget(m_crc16Button, 5, 0, 1, 3);
    m_crcLowByteFirst = new QCheckBox(ui::kCrcLowByteFirstCaption, group);
    m_crcLowByteFirst->setObjectName(QStringLiteral("CheckBoxCrcLowByteFirst"));
    m_crcLowByteFirst->setToolTip(tr("勾选后“+CRC16”先加低字节（Modbus RTU 的顺序）。"));
    grid->addWidget(m_crcLowByteFirst, 6, 0, 1, 3);
    m_lineEnding = MakeLineEndingList(group);
    grid->addWidget(BuddyLabel(kLineEndingLabel, m_lineEnding, group), 7, 0);
    // The line ending list spans columns 1 and 2, in place of the field and unit of the number
    // rows.
    grid->addWidget(m_lineEnding, 7, 1, 1, 2);
    return group;
}

QWidget* TForm1::BuildRightColumn() {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    m_startStop = new QPushButton(kStartCaption, column);
    m_startStop->setObjectName(QStringLiteral("BitBtn1"));
    // "启 动" is the largest button, at least 100 x 60, with a 20-pixel bold caption.
    m_startStop->setMinimumSize(kSideButtonWidth, 60);
    QFont bigFont = m_startStop->font();
    bigFont.setPixelSize(20);
    bigFont.setBold(true);
    m_startStop->setFont(bigFont);
    m_send = new QPushButton(tr("发 送"), column);
    m_send->setObjectName(QStringLiteral("Button5"));
    m_send->setMinimumSize(kSideButtonWidth, 36);
    m_crc32Button = new QPushButton(QStringLiteral("+CRC32"), column);
    m_crc32Button->setObjectName(QStringLiteral("Button8"));
    m_crc32Button->setMinimumSize(kSideButtonWidth, 36);
    layout->addWidget(m_startStop);
    layout->addWidget(m_send);
    layout->addWidget(m_crc32Button);
    // The stretch keeps the three buttons together at the top of the column.
    layout->addStretch();
    AddButtonKeys();
    return column;
}

// Keys that press the two buttons used most, from anywhere in the window (the send pane
// included, where a plain Enter stays a line break). A disabled button stays disabled.
void TForm1::AddButtonKeys() {
    // Send answers to Ctrl+Return and to Ctrl+Enter on the keypad; start/stop answers to F5.
    const struct {
        QPushButton* button;
        QList<QKeySequence> keys;
    } bindings[] = {
        {m_send, {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}},
        {m_startStop, {QKeySequence(Qt::Key_F5)}},
    };
    for (const auto& binding : bindings) {
        for (const QKeySequence& key : binding.keys) {
            auto* shortcut = new QShortcut(key, this);
            // The shortcut calls click(), so the button emits clicked and runs whatever handler is
            // connected to it, the same as a mouse press.
            connect(shortcut, &QShortcut::activated, binding.button, &QPushButton::click);
        }
        // The first key of each binding, for example the native text of Ctrl+Return, is given as
        // the button's accessible description.
        binding.button->setAccessibleDescription(binding.keys.first().toString(QKeySequence::NativeText));
    }
}

QWidget* TForm1::BuildLeftColumn() {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    struct Button {
        const char* objectName;
        QString caption;
        void (TForm1::*handler)();
    };
    // A null handler means this loop connects nothing. Button2 is connected by AttachWindow, and
    // Button3 stays without an action.
    const Button buttons[] = {
        {"Button2", tr("数据管理"), nullptr}, // enabled once the window is attached
        {"Button3", tr("设    置"), nullptr}, // has no action
        {"Button4", tr("清空监视区"), &TForm1::N4Click},
        {"Button6", tr("清空发送区"), &TForm1::N5Click},
        {"Button1", tr("清空计数器"), &TForm1::N26Click},
    };
    for (const Button& description : buttons) {
        auto* button = new QPushButton(description.caption, column);
        button->setObjectName(QLatin1String(description.objectName));
        button->setFixedHeight(36);
        button->setMinimumWidth(kSideButtonWidth);
        if (description.handler != nullptr) {
            // The member pointer is copied into the lambda, because description refers to an array
            // that ends with this function.
            const auto handler = description.handler;
            connect(button, &QPushButton::clicked, this,
                    [this, handler] { ui::Guarded([&] { (this->*handler)(); }); });
        }
        layout->addWidget(button);
    }
    // The loop keeps no pointers, so Button2 is found by its object name. It has to stay in the
    // table, or this pointer is null.
    m_dataButton = column->findChild<QPushButton*>(QStringLiteral("Button2"));
    // The button stays disabled until AttachWindow receives SecondaryWindow::DataManagement.
    m_dataButton->setEnabled(false);
    layout->addStretch();
    return column;
}

void TForm1::BuildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    struct Panel {
        QString text;
        int width;
    };
    // Panels 1 and 3 hold the captions, panels 2 and 4 the received and sent counts, and panel 0
    // the port state.
    const Panel panels[] = {{kReadyStatus, 90}, // wide enough for kPortLostStatus
                            {tr("接收指令计数："), 100},
                            {QStringLiteral("0"), 100},
                            {tr("发送指令计数："), 100},
                            {QStringLiteral("0"), 100}};
    for (int index = 0; index < 5; ++index) {
        auto* label = new QLabel(panels[index].text, bar);
        // The panels are named StatusPanel0 to StatusPanel4, in the same order as m_statusPanels.
        label->setObjectName(QStringLiteral("StatusPanel%1").arg(index));
        // A fixed size keeps a new count from laying out the status bar and the window again.
        label->setFixedSize(panels[index].width, label->sizeHint().height());
        bar->addWidget(label);
        m_statusPanels[index] = label;
    }
}

// Menu items carry an order so that items of windows attached later land in their place.
QAction* TForm1::AddMenuItem(QMenu* menu, int order, const QString& text, const char* objectName) {
    auto* action = new QAction(text, this);
    action->setObjectName(QLatin1String(objectName));
    // The order is stored in the action's data. The new item goes before the first item with a
    // larger order, so one with an equal order goes after the existing one. The help menu, for
    // example, holds 0, 2, 3 and 5, so a separator of order 1 lands between 0 and 2.
    action->setData(order);
    QAction* before = nullptr;
    for (QAction* existing : menu->actions()) {
        if (existing->data().toInt() > order) {
            before = existing;
            break;
        }
    }
    menu->insertAction(before, action);
    // This shows again a menu that BuildMenus hid, once the menu has an item.
    menu->menuAction()->setVisible(true);
    return action;
}

QAction* TForm1::AddMenuItem(const MenuItem& item) {
    QAction* action = AddMenuItem(item.menu, item.order, item.text, item.objectName);
    action->setShortcut(item.shortcut);
    // The theme icon is used when the theme has one, and the style's standard pixmap otherwise.
    // Items made through the four-argument overload, such as separators, get no icon.
    action->setIcon(QIcon::fromTheme(QLatin1String(item.themeIcon), style()->standardIcon(item.icon)));
    return action;
}

void TForm1::BuildMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    m_fileMenu = bar->addMenu(tr("文件(&F)"));
    m_editMenu = bar->addMenu(tr("编辑(&E)"));
    m_dataMenu = bar->addMenu(tr("数据(&D)"));
    m_commandMenu = bar->addMenu(tr("指令(&C)"));
    m_waveMenu = bar->addMenu(tr("波形发生器(&W)"));
    m_settingsMenu = bar->addMenu(tr("设置(&S)"));
    m_toolsMenu = bar->addMenu(tr("工具(&T)"));
    m_helpMenu = bar->addMenu(tr("帮助(&H)"));
    // The data, command, wave and settings menus have no items of their own; AddMenuItem makes
    // each one visible.
    for (QMenu* menu : {m_dataMenu, m_commandMenu, m_waveMenu, m_settingsMenu})
        menu->menuAction()->setVisible(false); // shown once a window adds its item

    struct Item {
        MenuItem item;
        void (TForm1::*handler)();
    };
    const Item items[] = {
        {{m_fileMenu, 0, "N1", tr("退出"), QKeySequence(Qt::CTRL | Qt::Key_F4), QStyle::SP_DialogCloseButton,
          "application-exit"},
         &TForm1::N1Click},
        {{m_editMenu, 0, "N4", tr("清空监视区"), QKeySequence(Qt::CTRL | Qt::Key_R),
          QStyle::SP_DialogResetButton, "edit-clear-all"},
         &TForm1::N4Click},
        {{m_editMenu, 1, "N5", tr("清空发送区"), QKeySequence(Qt::CTRL | Qt::Key_S),
          QStyle::SP_LineEditClearButton, "edit-clear"},
         &TForm1::N5Click},
        {{m_editMenu, 2, "N26", tr("清空计数器"), QKeySequence(), QStyle::SP_BrowserReload, "view-refresh"},
         &TForm1::N26Click},
        {{m_toolsMenu, 0, "N14", tr("记事本"), QKeySequence(), QStyle::SP_FileIcon,
          "accessories-text-editor"},
         &TForm1::N14Click},
        {{m_toolsMenu, 1, "N15", tr("计算器"), QKeySequence(), QStyle::SP_ComputerIcon,
          "accessories-calculator"},
         &TForm1::N15Click},
        {{m_toolsMenu, 3, "N19", tr("保存当前接收的数据"), QKeySequence(), QStyle::SP_DialogSaveButton,
          "document-save"},
         &TForm1::N19Click},
        {{m_toolsMenu, 4, "N20", tr("打开已保存的接收区数据"), QKeySequence(), QStyle::SP_DirOpenIcon,
          "folder-open"},
         &TForm1::N20Click},
        {{m_toolsMenu, 5, "N21", tr("保存当前发送的数据"), QKeySequence(), QStyle::SP_DialogSaveButton,
          "document-save-as"},
         &TForm1::N21Click},
        {{m_toolsMenu, 6, "N22", tr("打开已保存的发送区数据"), QKeySequence(), QStyle::SP_DirOpenIcon,
          "folder-open"},
         &TForm1::N22Click},
        {{m_helpMenu, 0, "N2", tr("帮助"), QKeySequence(Qt::CTRL | Qt::Key_H), QStyle::SP_DialogHelpButton,
          "help-contents"},
         &TForm1::N2Click},
        {{m_helpMenu, 2, "N7", tr("官方网站"), QKeySequence(Qt::CTRL | Qt::Key_U), QStyle::SP_DriveNetIcon,
          "internet-web-browser"},
         &TForm1::N7Click},
        {{m_helpMenu, 3, "N8", tr("官方博客"), QKeySequence(Qt::CTRL | Qt::Key_F), QStyle::SP_FileLinkIcon,
          "text-html"},
         &TForm1::N8Click},
        {{m_helpMenu, 5, "N3", tr("关于"), QKeySequence(Qt::CTRL | Qt::Key_A),
          QStyle::SP_MessageBoxInformation, "help-about"},
         &TForm1::N3Click},
    };
    for (const Item& item : items) {
        QAction* action = AddMenuItem(item.item);
        const auto handler = item.handler;
        connect(action, &QAction::triggered, this,
                [this, handler] { ui::Guarded([&] { (this->*handler)(); }); });
    }
    // Order 1 falls between "帮助" (0) and "官方网站" (2), and order 4 falls between "官方博客" (3) and "关于"
    // (5).
    for (int order : {1, 4}) {
        QAction* separator = AddMenuItem(m_helpMenu, order, QString(), "");
        separator->setSeparator(true);
        // The web pages' items go when no address was configured, and their separator with them.
        if (order == 4)
            separator->setVisible(!m_options.webSiteUrl.isEmpty() || !m_options.blogUrl.isEmpty());
    }
    // The two web items are found by the object names given in the table above.
    findChild<QAction*>(QStringLiteral("N7"))->setVisible(!m_options.webSiteUrl.isEmpty());
    findChild<QAction*>(QStringLiteral("N8"))->setVisible(!m_options.blogUrl.isEmpty());
}

void TForm1::AttachWindow(SecondaryWindow which, QWidget& window, std::function<void()> present) {
    // Each kind of window gets its menu, order, name, shortcut and icons. LengthConverter takes
    // the value after the switch: order 2 in the tools menu, between "计算器" (1) and the first save
    // item (3).
    const MenuItem item = [&]() -> MenuItem {
        switch (which) {
        case SecondaryWindow::DataManagement:
            return {m_dataMenu,
                    0,
                    "N13",
                    tr("数据管理"),
                    QKeySequence(Qt::CTRL | Qt::Key_D),
                    QStyle::SP_FileDialogDetailedView,
                    "x-office-spreadsheet"};
        case SecondaryWindow::Commands:
            return {m_commandMenu,
                    0,
                    "N25",
                    tr("打开指令窗口"),
                    QKeySequence(),
                    QStyle::SP_FileDialogListView,
                    "view-list-details"};
        case SecondaryWindow::SineGenerator:
            return {m_waveMenu,
                    0,
                    "N23",
                    tr("正弦波发生器"),
                    QKeySequence(),
                    QStyle::SP_MediaPlay,
                    "media-playback-start"};
        case SecondaryWindow::CosineGenerator:
            return {m_waveMenu,
                    1,
                    "N24",
                    tr("余弦波发生器"),
                    QKeySequence(),
                    QStyle::SP_MediaSeekForward,
                    "media-seek-forward"};
        case SecondaryWindow::Encoding:
            return {m_settingsMenu,
                    0,
                    "N6",
                    tr("字符编码方式"),
                    QKeySequence(),
                    QStyle::SP_FileDialogInfoView,
                    "preferences-desktop-locale"};
        case SecondaryWindow::Plot:
            return {m_dataMenu,         1, "NPlot", tr("数据曲线"), QKeySequence(), QStyle::SP_DesktopIcon,
                    "office-chart-line"};
        case SecondaryWindow::LengthConverter:
            break;
        }
        return {m_toolsMenu,
                2,
                "N18",
                tr("长度单位换算"),
                QKeySequence(),
                QStyle::SP_ArrowRight,
                "accessories-calculator"};
    }();
    QAction* action = AddMenuItem(item);
    if (!present)
        present = [target = &window] { ShowSecondaryWindow(*target); };
    connect(action, &QAction::triggered, this, present);
    // Only the data management window also gets Button2, which runs the same present as its menu
    // item.
    if (which == SecondaryWindow::DataManagement) {
        m_dataButton->setEnabled(true);
        connect(m_dataButton, &QPushButton::clicked, this, present);
    }
}

void TForm1::ShowSecondaryWindow(QWidget& window) {
    // Raising and activating after show brings a window that is already open, or hidden behind
    // others, to the front.
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace app
