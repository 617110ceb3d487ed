#pragma once
// The question every window that confirms its closing asks, and the one way such a window
// lets its close event through.
#include <functional>

class QCloseEvent;

namespace ui {

// "您将要关闭此窗口，是否继续？" under "信息提示：" with the question icon, Yes and No. True on Yes.
bool ConfirmWindowClose();

// The window closes only when mayClose answers true; a failure inside it is shown in the
// standard error box and keeps the window open.
void closeOnlyIf(QCloseEvent& event, const std::function<bool()>& mayClose);

// What a confirmed close writes. A failure (a settings file that cannot be written) is shown
// once in the standard error box and the close goes on: the user asked to close, and a file
// that stays read-only must not keep the window open for good.
void saveOnClose(const std::function<void()>& save);

} // namespace ui
