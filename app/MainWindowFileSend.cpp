// TForm1's "发送文件…": the file's bytes through the port with a progress window.
#include "app/FileSendDialog.h"
#include "app/Main.h"
#include "app/SendFileChooser.h"
#include "app/SendLogic.h"
#include "comm/SerialComm.h"
#include "ui/Guarded.h"
#include "ui/MessageSeam.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace app {

void TForm1::BuildFileSend() {
    QAction* separator = AddMenuItem(m_toolsMenu, 7, QString(), "");
    separator->setSeparator(true);
    m_sendFileAction = AddMenuItem(
        {m_toolsMenu, 8, "NSendFile", kSendFileItem, QKeySequence(), QStyle::SP_ArrowUp, "document-send"});
    connect(m_sendFileAction, &QAction::triggered, this,
            [this] { ui::Guarded([this] { SendFileClick(); }); });
}

// Refused while the port is closed, before a file is chosen; one send at a time.
void TForm1::SendFileClick() {
    if (m_fileSend)
        return;
    if (!m_comm->Connected()) {
        ui::ShowMessage(kPortNotOpenMessage, kInfoCaption, ui::MessageIcon::Warning);
        return;
    }
    if (m_sendFileFolder.isEmpty())
        m_sendFileFolder = QDir::homePath();
    const QString fileName = ChooseFileToSend(this, m_sendFileFolder);
    if (fileName.isEmpty())
        return;
    m_sendFileFolder = QFileInfo(fileName).absolutePath();
    if (!m_comm->Connected()) { // the port went away while the dialog was open
        ui::ShowMessage(kPortNotOpenMessage, kInfoCaption, ui::MessageIcon::Warning);
        return;
    }
    m_fileSend = std::make_unique<FileSendDialog>(*m_comm, m_options.fileSendClock, this);
    FileSendDialog* dialog = m_fileSend.get();
    connect(dialog, &FileSendDialog::ended, this,
            [this, dialog](FileSendEnd end) { ui::Guarded([&] { FileSendEnded(*dialog, end); }); });
    m_sendFileAction->setEnabled(false);
    if (!dialog->Start(fileName)) {
        m_fileSend.reset();
        m_sendFileAction->setEnabled(true);
        ui::ShowMessage(kUnreadableFileMessage.arg(QDir::toNativeSeparators(fileName)), kInfoCaption,
                        ui::MessageIcon::Warning);
    }
}

// A file sent whole is one command: echoed and counted like the others.
void TForm1::FileSendEnded(FileSendDialog& dialog, FileSendEnd end) {
    const FileSender& sender = dialog.Sender();
    const QString name = QFileInfo(sender.FileName()).fileName();
    if (end == FileSendEnd::Done)
        EchoCommand(FileEchoText(name, sender.Queued()));
    TellSystemInfo(FileSendEndText(end, name, sender.Queued(), sender.Written(), sender.Total()));
    m_sendFileAction->setEnabled(true);
    // Ended from within the send's own feed: deleted once that has returned.
    if (m_fileSend.get() == &dialog)
        m_fileSend.release()->deleteLater();
}

} // namespace app
