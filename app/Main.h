#pragma once
// TForm1, the main window: port settings and start/stop, the send and monitor panes, the
// receive path with its framing and log, automatic sending, and the status counters.
#include "app/BuildChoices.h"
#include "app/PortTexts.h"
#include "app/ReceiveFraming.h"
#include "app/ReceivePath.h"
#include "app/ReconnectWatch.h"
#include "app/WriteReports.h"
#include "core/MainWindowAccess.h"
#include "core/TranslatedText.h"
#include "monitor/MonitorPane.h"

#include <QKeySequence>
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QAction;
class QLabel;
class QMenu;
class QLineEdit;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace core {
class AutoSender;
}
namespace comm {
class SerialDeviceFactory;
class TComm;
} // namespace comm
namespace datalog {
class LogDatabase;
}
namespace monitor {
class FindBar;
}

namespace app {

class PortListWatch;

// The monitor's names the main window uses.
using monitor::kRxEntryColour;
using monitor::kTxEntryColour;
using monitor::MonitorLimits;
using monitor::MonitorPane;

class RadioGroup;
class FileSendDialog;
enum class FileSendEnd;
class LineErrorTeller;
class ModemLinesRow;
enum class DataFileKind;
struct MainSettings;

inline constexpr core::TranslatedText kStartCaption{"app::TForm1", QT_TRANSLATE_NOOP("app::TForm1", "启 动")};
inline constexpr core::TranslatedText kStopCaption{"app::TForm1", QT_TRANSLATE_NOOP("app::TForm1", "停 止")};
inline constexpr core::TranslatedText kStartFailedMessage{
    "app::TForm1", QT_TRANSLATE_NOOP("app::TForm1", "启动过程中，通讯端口遇到错误。")};
inline constexpr core::TranslatedText kClosePortFirstMessage{
    "app::TForm1", QT_TRANSLATE_NOOP("app::TForm1", "请先关闭串口！")};

// The desktop programs "记事本" and "计算器" start: the first one found on the PATH.
inline const QStringList kTextEditors = {QStringLiteral("gnome-text-editor"),
                                         QStringLiteral("gedit"),
                                         QStringLiteral("kate"),
                                         QStringLiteral("kwrite"),
                                         QStringLiteral("mousepad"),
                                         QStringLiteral("xed"),
                                         QStringLiteral("pluma"),
                                         QStringLiteral("featherpad")};
inline const QStringList kCalculators = {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),
                                         QStringLiteral("galculator"), QStringLiteral("qalculate-gtk"),
                                         QStringLiteral("mate-calc")};

// The windows built elsewhere that the main window shows from its menus and buttons.
enum class SecondaryWindow {
    DataManagement,
    Commands,
    SineGenerator,
    CosineGenerator,
    Encoding,
    LengthConverter,
    Plot
};

// What the main window takes from outside (tests point these at their own folders).
struct MainWindowOptions {
    QString sysfsRoot = QStringLiteral("/sys/class/tty"); // where the port list comes from
    QString logFileName;                                  // empty: "vorsoc.dll" in core::LogFolder()
    std::function<void()> quitApplication;                // empty: QCoreApplication::exit(0)
    MonitorLimits monitorLimits;
    std::shared_ptr<comm::SerialDeviceFactory> deviceFactory; // empty: the platform's devices
    QString deviceFolder = QStringLiteral("/dev");            // where a lost adapter's new node is looked for
    // The clock of a file send's rate and time left.
    std::function<std::chrono::steady_clock::time_point()> fileSendClock = std::chrono::steady_clock::now;
    QString webSiteUrl = ConfiguredWebSiteUrl(); // "官方网站"; empty hides the item
    QString blogUrl = ConfiguredBlogUrl();       // "官方博客"; empty hides the item
};

class TForm1 : public QMainWindow, public core::MainWindowAccess {
    Q_OBJECT
public:
    using Options = MainWindowOptions;

    explicit TForm1(Options options = {});
    ~TForm1() override;

    // core::MainWindowAccess
    bool Connected() const override;
    bool PortLost() const override { return m_portLost; }
    std::uint64_t LastWriteRequest() const override;
    bool WriteRequestFinished(std::uint64_t request) const override;
    void SendStr(const QString& text) override;
    void SendHexStr(const QString& canonicalHex) override;
    std::uint64_t RefusedSendCount() const override { return m_refusedSends.count(); }
    QString LogConnectionName() const override;
    int TXEncoding() const override { return m_txEncoding; }
    int RXEncoding() const override { return m_rxEncoding; }
    void SetTXEncoding(int encoding) override { m_txEncoding = encoding; }
    void SetRXEncoding(int encoding) override { m_rxEncoding = encoding; }
    void ShowAboutWindow() override;

    // Handlers, named after their controls; each runs from its control or timer.
    void BitBtn1Click();
    void Button5Click();
    void CheckBox1Click();
    void Timer2Timer();
    void Comm1ReceiveData(comm::TComm* sender, const char* buffer, std::uint16_t length);
    void Comm1WriteStalled(comm::TComm* sender, bool stalled);
    void Comm1RequestHangup();
    void Comm1Connected();
    void Comm1ReceiveError(comm::TComm* sender, std::uint32_t eventMask);
    void FormCloseQuery(bool& canClose);

    // One frame into the log with a fresh time stamp; throws core::AppError on failure.
    void LogFrame(const QString& frameText);
    // "YYYY-MM-DD HH:MM:SS:mmm" on the UTC+8 clock, or "" when "时间戳" is not ticked.
    QString GetTimeStampStr() const;

    // The About window shown by ShowAboutWindow (the window set hands it over).
    void SetAboutWindow(QWidget* about) { m_aboutWindow = about; }
    // What the other windows save when a confirmed close ends the program (the window set hands
    // it over); it runs after the main window's keys are written.
    void SetOtherWindowsSave(std::function<void()> save) { m_saveOtherWindows = std::move(save); }
    // Adds the menu item (and for the data management window enables its button) that shows
    // the window; present shows it (by default modeless, raised and activated).
    void AttachWindow(SecondaryWindow which, QWidget& window, std::function<void()> present = {});
    // Where every received frame goes besides the pane and the log (the plot window).
    void SetReceivedFrameListener(ReceivePath::FrameListener listener) {
        m_receivePath.SetFrameListener(std::move(listener));
    }

    // Menu and button commands.
    void N1Click();  // 退出
    void N4Click();  // 清空监视区
    void N5Click();  // 清空发送区
    void N26Click(); // 清空计数器
    void N14Click(); // 记事本
    void N15Click(); // 计算器
    void N19Click(); // 保存当前接收的数据
    void N20Click(); // 打开已保存的接收区数据
    void N21Click(); // 保存当前发送的数据
    void N22Click(); // 打开已保存的发送区数据
    void N2Click();  // 帮助
    void N7Click();  // 官方网站
    void N8Click();  // 官方博客
    void N3Click();  // 关于
    // The port and baud rate given on the command line, in place of the remembered ones.
    void ChoosePort(const QString& portName, const QString& baudRate);

    // 发送文件…
    void SendFileClick();
    // The progress window of the file send under way, if any.
    FileSendDialog* FileSendWindow() const { return m_fileSend.get(); }

    comm::TComm& Comm1() { return *m_comm; }
    MonitorPane& Monitor() { return *m_monitor; }
    qint64 RXCounter() const { return m_receivePath.FrameCount(); }
    qint64 TXCounter() const { return m_txCounter; }
    const QString& DataBuffStr() const { return m_receivePath.DataBuffStr(); }
    QString StatusPanelText(int index) const;
    // A line in the system pane (RichEdit3) with the time before it: what the program tells
    // without a message box, because the user may be away from the bench.
    void TellSystemInfo(const QString& text);
    QString SystemInfoText() const;
    // True while the start/stop button shows the running state (caption red).
    bool RunningShown() const;
    // The watch for a lost port (active while the start/stop button shows it waits) and the
    // watch that keeps the port list in step with the system.
    const ReconnectWatch& ReconnectWatcher() const { return *m_reconnectWatch; }
    PortListWatch& PortListWatcher() { return *m_portListWatch; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    QWidget* BuildControlRow(QWidget* parent);
    void CentreOnScreen();
    QWidget* BuildPortGroup();
    QWidget* BuildModeGroups();
    QWidget* BuildSystemInfoGroup();
    static QGroupBox* PaneGroup(const QString& title, const QString& objectName, QPlainTextEdit*& pane);
    QWidget* BuildSendGroup();
    QWidget* BuildCommandControlGroup();
    QWidget* BuildRightColumn();
    void AddButtonKeys();
    QWidget* BuildLeftColumn();
    void BuildStatusBar();
    void BuildMenus();
    // The monitor's view controls: the find bar over the pane, and "暂停显示" and "十六进制转储"
    // below the receive mode (MainWindowMonitor.cpp).
    QWidget* BuildFindBar();
    void AddFindMenuItem();
    QWidget* BuildMonitorViewOptions();
    struct MenuItem {
        QMenu* menu;
        int order;
        const char* objectName;
        QString text;
        QKeySequence shortcut;
        QStyle::StandardPixmap icon;
        const char* themeIcon;
    };
    QAction* AddMenuItem(QMenu* menu, int order, const QString& text, const char* objectName);
    QAction* AddMenuItem(const MenuItem& item); // with its shortcut and icon
    void ConnectHandlers();
    void SaveMonitorPane(DataFileKind kind);
    void OpenDataFolder(DataFileKind kind);
    void StartTool(const QStringList& programs, const QString& toolName);
    static void ShowSecondaryWindow(QWidget& window);

    void FormCreate();
    void EnumSerialPorts();
    void ApplySettings(const MainSettings& settings);
    MainSettings CurrentSettings() const;
    void OpenLog();

    void ShowPortState(bool running);
    void StopPort();
    void PortStarted();
    bool ReopenPort(const QString& portText);
    void ShowReconnectWait();
    bool NetworkConnectFailed(const QString& reason);
    void CancelReconnect();
    bool ShowPortList(const QList<comm::SerialPortEntry>& ports);
    void StopAutoSend();
    void StartTimer2(int periodMs);
    void StopTimer2();
    void EchoCommand(const QString& text);
    bool QueueCommand(const QList<QByteArray>& requests); // false: refused, and told
    void RefuseUnencodable(char32_t character);
    void BuildFileSend();
    void FileSendEnded(FileSendDialog& dialog, FileSendEnd end);
    void ClearWriteStallShown();
    void ReportLogFailure(const QString& message);
    void RefreshCounterPanels();
    ReceiveOptions CurrentReceiveOptions() const;

    Options m_options;
    std::unique_ptr<comm::TComm> m_comm;
    std::unique_ptr<datalog::LogDatabase> m_log;
    int m_txEncoding = 0;
    int m_rxEncoding = 0;
    qint64 m_txCounter = 0;
    mutable core::StampCache m_stamps; // shared by the echo and the receive path
    ReceivePath m_receivePath;
    RefusedSends m_refusedSends;
    QWidget* m_aboutWindow = nullptr;
    LostPort m_openedPort;   // the port as last opened, to be recognised if it comes back
    bool m_portLost = false; // closed because its device went away, until the next open
    // A network port between its start and its server's answer: the first start (a failure
    // is told in a message box) or a try of the reconnect watch (a failure waits for the next).
    enum class NetworkLink { Settled, Connecting, Reconnecting };
    NetworkLink m_networkLink = NetworkLink::Settled;
    std::unique_ptr<ReconnectWatch> m_reconnectWatch;
    std::unique_ptr<PortListWatch> m_portListWatch;
    std::function<void()> m_saveOtherWindows;

    // Controls, owned by the window.
    MonitorPane* m_monitor = nullptr;           // RichEdit1
    QPlainTextEdit* m_sendPane = nullptr;       // RichEdit2
    QPlainTextEdit* m_systemInfoPane = nullptr; // RichEdit3
    QWidget* m_portGroup = nullptr;             // GroupBox2
    QComboBox* m_portName = nullptr;            // CmbPortName
    QComboBox* m_baudRate = nullptr;            // CmbBaudRate
    QComboBox* m_parity = nullptr;              // CmbParity
    QComboBox* m_byteSize = nullptr;            // CmbByteSize
    QComboBox* m_stopBits = nullptr;            // CmbStopBits
    QCheckBox* m_reconnect = nullptr;           // CheckBoxReconnect
    RadioGroup* m_sendMode = nullptr;           // RadioGroup1
    RadioGroup* m_receiveMode = nullptr;        // RadioGroup2
    RadioGroup* m_frameSplitting = nullptr;     // RadioGroup3
    QCheckBox* m_autoSend = nullptr;            // CheckBox1
    QCheckBox* m_timeStamps = nullptr;          // CheckBox2
    QComboBox* m_lineEnding = nullptr;          // ComboBoxLineEnding ("换行符")
    QLineEdit* m_period = nullptr;              // LabeledEdit1
    QLineEdit* m_readInterval = nullptr;        // LabeledEdit2
    QComboBox* m_crcVariant = nullptr;          // ComboBox1
    QPushButton* m_crc16Button = nullptr;       // Button7
    QCheckBox* m_crcLowByteFirst = nullptr;     // CheckBoxCrcLowByteFirst
    QPushButton* m_startStop = nullptr;         // BitBtn1
    QPushButton* m_send = nullptr;              // Button5
    QPushButton* m_crc32Button = nullptr;       // Button8
    core::AutoSender* m_timer2 = nullptr;       // Timer2
    QLabel* m_statusPanels[5] = {};             // StatusBar1's panels
    QPushButton* m_dataButton = nullptr;        // Button2
    QMenu* m_fileMenu = nullptr;
    QMenu* m_editMenu = nullptr;
    QMenu* m_dataMenu = nullptr;
    QMenu* m_commandMenu = nullptr;
    QMenu* m_waveMenu = nullptr;
    QMenu* m_settingsMenu = nullptr;
    QMenu* m_toolsMenu = nullptr;
    QMenu* m_helpMenu = nullptr;
    monitor::FindBar* m_findBar = nullptr;
    QCheckBox* m_pauseView = nullptr; // CheckBoxPauseView
    QCheckBox* m_hexDump = nullptr;   // CheckBoxHexDump
    // The line: its modem-line row, and its errors told in the system pane.
    ModemLinesRow* m_modemLines = nullptr;
    LineErrorTeller* m_lineErrors = nullptr;
    // "发送文件…": its menu item, the send under way (deleted before the port component is), and
    // the folder its dialog opens in.
    QAction* m_sendFileAction = nullptr;
    std::unique_ptr<FileSendDialog> m_fileSend;
    QString m_sendFileFolder;
};

} // namespace app
