#pragma once
// The export's save dialog, behind a seam so that tests choose the file and the format.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

namespace datalog {

struct ExportFileChoice {
    QString fileName;       // as the user typed or picked it
    QString selectedFilter; // one of the filters offered
};

// nullopt when the user cancelled.
using ExportFileChooser = std::function<std::optional<ExportFileChoice>(
    QWidget* parent, const QString& startFolder, const QStringList& filters)>;

// A save dialog starting in startFolder with an empty name. It asks nothing about existing
// files: the export asks its own question.
std::optional<ExportFileChoice> ChooseExportFile(QWidget* parent, const QString& startFolder,
                                                 const QStringList& filters);

// Tests answer the dialog; an empty chooser restores the real dialog.
void SetExportFileChooserForTesting(ExportFileChooser chooser);

} // namespace datalog
