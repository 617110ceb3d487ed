// TForm1's view controls of the monitor pane: the find bar over it (Ctrl+F in the pane, or
// "查找…" in the edit menu), pausing the view while reception, counting and logging go on, and
// the hex dump view of HEX frames.
#include "app/Controls.h"
#include "app/Main.h"
#include "monitor/FindBar.h"

#include <QCheckBox>
#include <QMenu>
#include <QVBoxLayout>

namespace app {

QWidget* TForm1::BuildFindBar() {
    m_findBar = new monitor::FindBar(*m_monitor, [this] { return m_receiveMode->ItemIndex() == 1; });
    return m_findBar;
}

void TForm1::AddFindMenuItem() {
    // Ctrl+F stays with "官方博客" outside the pane, so the item carries no shortcut of its own.
    QAction* find = AddMenuItem(m_editMenu, 3, tr("查找(&F)…"), "NFind");
    find->setToolTip(tr("在监视区中查找（监视区内按 Ctrl+F）"));
    connect(find, &QAction::triggered, m_findBar, &monitor::FindBar::Open);
}

QWidget* TForm1::BuildMonitorViewOptions() {
    auto* options = new QWidget;
    auto* layout = new QVBoxLayout(options);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pauseView = new QCheckBox(tr("暂停显示"), options);
    m_pauseView->setObjectName(QStringLiteral("CheckBoxPauseView"));
    m_pauseView->setAccessibleName(tr("暂停显示"));
    m_pauseView->setToolTip(
        tr("监视区暂停滚动和追加；接收、计数和记录照常进行，取消后补上暂停期间收到的数据。"));
    connect(m_pauseView, &QCheckBox::toggled, m_monitor, &MonitorPane::SetPaused);
    m_hexDump = new QCheckBox(tr("十六进制转储"), options);
    m_hexDump->setObjectName(QStringLiteral("CheckBoxHexDump"));
    m_hexDump->setAccessibleName(tr("十六进制转储"));
    m_hexDump->setToolTip(tr("HEX接收模式下，每帧按偏移、16个字节和ASCII列分行显示；记录的数据不变。"));
    layout->addWidget(m_pauseView);
    layout->addWidget(m_hexDump);
    return options;
}

} // namespace app
