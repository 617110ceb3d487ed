#pragma once
// The save dialog of the plot's picture, behind a seam so that tests choose the file.
#include <QString>
#include <functional>

class QWidget;

namespace plot {

// Returns the chosen file name, or an empty text when the user cancelled.
using PngFileChooser = std::function<QString(QWidget* parent, const QString& startFolder)>;

// A save dialog for PNG pictures starting in startFolder; it asks before replacing a file.
QString ChoosePngFile(QWidget* parent, const QString& startFolder);

// Tests answer the dialog; an empty chooser restores the real dialog.
void SetPngFileChooserForTesting(PngFileChooser chooser);

} // namespace plot
