// TForm1's menu and button commands: clearing, tools, saved data, help.
#include "app/Main.h"

#include "app/AutoSend.h"
#include "app/Controls.h"
#include "app/DataFiles.h"
#include "app/LineErrorTeller.h"
#include "app/LineTexts.h"
#include "app/MainSettings.h"
#include "app/ModemLinesRow.h"
#include "app/PortListView.h"
#include "app/PortListWatch.h"
#include "app/PortSetup.h"
#include "app/SendLogic.h"
#include "app/UpdateCheck.h"
#include "comm/SerialComm.h"
#include "core/ApplicationTitle.h"
#include "core/AutoSender.h"
#include "core/DocumentsFolder.h"
#include "core/ProfileStore.h"
#include "core/SettingsLocation.h"
#include "core/TimeStamp.h"
#include "crc/HexText.h"
#include "crc/TextCodec.h"
#include "crc/Unit_CRC.h"
#include "datalog/LogDatabase.h"
#include "ui/ChecksumCommands.h"
#include "ui/CloseQuestion.h"
#include "ui/Guarded.h"
#include "ui/Launcher.h"
#include "ui/MessageSeam.h"
#include "ui/PlainTextEdits.h"
#include "ui/WindowPlacement.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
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
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
namespace app {

// ---- Commands ------------------------------------------------------------------------------

void TForm1::N1Click() {
    // close() sends a close event to the overridden closeEvent, so quitting from the menu takes
    // the same path as closing the window itself.
    close();
}

void TForm1::N4Click() {
    m_monitor->ClearPane();
} // a pending partial frame stays

void TForm1::N5Click() {
    m_sendPane->clear();
}

void TForm1::N26Click() {
    // The received count is held by the receive path and the sent count by the window, so both
    // have to be reset here.
    m_receivePath.ResetFrameCount();
    m_txCounter = 0;
    // Without this refresh the status bar keeps showing the old numbers until the next frame or
    // send.
    RefreshCounterPanels();
}

void TForm1::StartTool(const QStringList& programs, const QString& toolName) {
    // StartFirstAvailable returns false when none of the programs was started. The warning then
    // names each candidate, joined by "、"; for the calculator it lists the five entries of
    // kCalculators.
    if (!ui::launcher().StartFirstAvailable(programs))
        ui::ShowMessage(
            tr("未找到可用的%1程序，请安装以下程序之一：%2。").arg(toolName, programs.join(tr("、"))),
            kInfoCaption, ui::MessageIcon::Warning);
}

void TForm1::N14Click() {
    StartTool(kTextEditors, tr("记事本", "the kind of program missing"));
}

void TForm1::N15Click() {
    StartTool(kCalculators, tr("计算器", "the kind of program missing"));
}

void TForm1::SaveMonitorPane(DataFileKind kind) {
    const QString folder = DataFolder(core::DocumentsFolder(), kind);
    const QString paneText = m_monitor->PaneText(); // the queued entries first: they may drop more
    // The file name takes a fresh file stamp, so each save makes a new file. Its content is the
    // pane text together with the count of entries the monitor has dropped.
    WriteDataFile(DataFilePath(folder, kind, core::GetFileStampStr()),
                  DataFileContent(paneText, m_monitor->DroppedEntries()));
}

void TForm1::OpenDataFolder(DataFileKind kind) {
    const QString folder = DataFolder(core::DocumentsFolder(), kind);
    // The folder is created first, so it can be opened even before anything has been saved into
    // it.
    EnsureFolder(folder);
    ui::launcher().OpenFolder(folder); // a file manager that fails to start is not reported
}

void TForm1::N19Click() {
    SaveMonitorPane(DataFileKind::Received);
}

void TForm1::N20Click() {
    OpenDataFolder(DataFileKind::Received);
}

void TForm1::N21Click() {
    SaveMonitorPane(DataFileKind::Sent);
}

void TForm1::N22Click() {
    OpenDataFolder(DataFileKind::Sent);
}

void TForm1::N2Click() {
    ui::OpenHelpPage();
}

void TForm1::N7Click() {
    // With no address configured the item is hidden, and this does nothing.
    if (!m_options.webSiteUrl.isEmpty())
        ui::launcher().OpenUrl(QUrl(m_options.webSiteUrl));
}

void TForm1::N8Click() {
    if (!m_options.blogUrl.isEmpty())
        ui::launcher().OpenUrl(QUrl(m_options.blogUrl));
}

void TForm1::N3Click() {
    ShowAboutWindow();
}

} // namespace app
