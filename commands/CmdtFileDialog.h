#pragma once
// The file dialog of "导入指令表" and "导出指令表", behind a seam so that tests choose the file.
#include "core/TranslatedText.h"

#include <QString>
#include <functional>

class QWidget;

namespace commands {

inline constexpr core::TranslatedText kCmdtFileFilter{
    "commands::TForm9", QT_TRANSLATE_NOOP("commands::TForm9", "协议文件(*.cmdt);;全部文件(*.*)")};

struct CmdtDialogRequest {
    QString caption;
    QString startFolder;
    QString filter = kCmdtFileFilter;
};

// Returns the chosen file name, or an empty text when the user cancelled.
using CmdtFileChooser = std::function<QString(QWidget* parent, const CmdtDialogRequest& request)>;

// An open-file dialog that also accepts names of files that do not exist yet.
QString ChooseCmdtFile(QWidget* parent, const CmdtDialogRequest& request);

// Tests answer the dialog; an empty chooser restores the real dialog.
void SetCmdtFileChooserForTesting(CmdtFileChooser chooser);

} // namespace commands
