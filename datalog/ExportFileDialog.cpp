/*
 * Routes every export file request either to a chooser installed for tests or to a real save
 * dialog. The installed chooser lives in one function-local static, so setting it and reading it
 * reach the same object, and an empty function means the real dialog is shown.
 */
#include "datalog/ExportFileDialog.h"

#include <QFileDialog>

namespace datalog {

namespace {

ExportFileChooser& InstalledChooser() {
    static ExportFileChooser chooser;
    return chooser;
}

std::optional<ExportFileChoice> ShowSaveDialog(QWidget* parent, const QString& startFolder,
                                               const QStringList& filters) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Overwrite confirmation is switched off here because the export asks its own question, which
    // may also cover a second, adjusted file name.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters(filters);
    if (!startFolder.isEmpty())
        dialog.setDirectory(startFolder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return ExportFileChoice{dialog.selectedFiles().first(), dialog.selectedNameFilter()};
}

} // namespace

std::optional<ExportFileChoice> ChooseExportFile(QWidget* parent, const QString& startFolder,
                                                 const QStringList& filters) {
    if (InstalledChooser())
        return InstalledChooser()(parent, startFolder, filters);
    return ShowSaveDialog(parent, startFolder, filters);
}

void SetExportFileChooserForTesting(ExportFileChooser chooser) {
    InstalledChooser() = std::move(chooser);
}

} // namespace datalog
