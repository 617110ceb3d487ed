/*
 * ChooseFileToSend asks the chooser that SetSendFileChooserForTesting installed, and opens the
 * real open dialog when none is set. The chooser is a function-local static, so it exists from
 * first use.
 */
#include "app/SendFileChooser.h"

#include <QCoreApplication>
#include <QFileDialog>

namespace app {
namespace {

SendFileChooser& InstalledChooser() {
    static SendFileChooser chooser;
    return chooser;
}

} // namespace

QString ChooseFileToSend(QWidget* parent, const QString& startFolder) {
    // An empty std::function tests false, so an empty chooser falls through to the dialog.
    if (InstalledChooser())
        return InstalledChooser()(parent, startFolder);
    return QFileDialog::getOpenFileName(
        parent, QCoreApplication::translate("app::SendFileChooser", "发送文件"), startFolder,
        QCoreApplication::translate("app::SendFileChooser", "全部文件(*)"));
}

void SetSendFileChooserForTesting(SendFileChooser chooser) {
    InstalledChooser() = std::move(chooser);
}

} // namespace app
