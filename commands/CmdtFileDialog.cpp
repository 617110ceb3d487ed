/*
 * Sends the command-table file choice either to a chooser installed by tests or to a modal Qt
 * dialog, giving an empty text when nothing is chosen.
 */
#include "commands/CmdtFileDialog.h"

#include <QFileDialog>
#include <QStringList>

namespace commands {

namespace {

CmdtFileChooser& InstalledChooser() {
    // A function-local static built on first use; it starts empty, so the real dialog is shown
    // until a chooser is installed.
    static CmdtFileChooser chooser;
    return chooser;
}

QString ShowOpenDialog(QWidget* parent, const CmdtDialogRequest& request) {
    QFileDialog dialog(parent, request.caption, request.startFolder, request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Export writes to a name typed here, and import of a missing file resets the table.
    dialog.setFileMode(QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.first();
}

} // namespace

QString ChooseCmdtFile(QWidget* parent, const CmdtDialogRequest& request) {
    if (InstalledChooser())
        return InstalledChooser()(parent, request);
    return ShowOpenDialog(parent, request);
}

void SetCmdtFileChooserForTesting(CmdtFileChooser chooser) {
    InstalledChooser() = std::move(chooser);
}

} // namespace commands
