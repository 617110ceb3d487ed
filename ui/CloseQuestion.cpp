/*
 * Asks the close question through the message seam and runs close handlers inside Guarded, so an
 * exception is reported instead of escaping.
 */
#include "ui/CloseQuestion.h"

#include "ui/Guarded.h"
#include "ui/MessageSeam.h"

#include <QCloseEvent>
#include <QCoreApplication>

namespace ui {

bool ConfirmWindowClose() {
    return ShowMessage(QCoreApplication::translate("ui::CloseQuestion", "您将要关闭此窗口，是否继续？"),
                       QCoreApplication::translate("ui::CloseQuestion", "信息提示："), MessageIcon::Question,
                       MessageButtons::YesNo) == MessageAnswer::Yes;
}

void closeOnlyIf(QCloseEvent& event, const std::function<bool()>& mayClose) {
    // Ignored first, so a mayClose that throws or answers false leaves the window open.
    event.ignore();
    Guarded([&] {
        if (mayClose())
            event.accept();
    });
}

void saveOnClose(const std::function<void()>& save) {
    Guarded(save);
}

} // namespace ui
