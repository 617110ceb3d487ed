#pragma once
// The open dialog of "发送文件…", behind a seam so that tests choose the file.
#include <QString>
#include <functional>

class QWidget;

namespace app {

// Returns the chosen file name, or an empty text when the user cancelled.
using SendFileChooser = std::function<QString(QWidget* parent, const QString& startFolder)>;

QString ChooseFileToSend(QWidget* parent, const QString& startFolder);

// Tests answer the dialog; an empty chooser restores the real dialog.
void SetSendFileChooserForTesting(SendFileChooser chooser);

} // namespace app
