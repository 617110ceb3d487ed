/*
 * Routes every message through one function: an installed handler answers the request when
 * present, otherwise a modal QMessageBox parented to the active window is shown. The answer is
 * reduced to Ok, Yes or No.
 */
#include "ui/MessageSeam.h"

#include "core/ApplicationTitle.h"

#include <QApplication>
#include <QMessageBox>

namespace ui {
namespace {

MessageHandler& InstalledHandler() {
    static MessageHandler handler;
    return handler;
}

// None, and any value not listed, maps to no icon.
QMessageBox::Icon BoxIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

MessageAnswer ShowBox(const MessageRequest& request) {
    const bool askYesNo = request.buttons == MessageButtons::YesNo;
    QMessageBox box(BoxIcon(request.icon), request.caption, request.text,
                    askYesNo ? (QMessageBox::Yes | QMessageBox::No) : QMessageBox::Ok,
                    QApplication::activeWindow());
    // Yes is the default for questions, so Enter confirms.
    box.setDefaultButton(askYesNo ? QMessageBox::Yes : QMessageBox::Ok);
    const int result = box.exec();
    // An Ok box yields Ok however it was dismissed; for a question, anything but Yes, closing the
    // box included, counts as No.
    if (!askYesNo)
        return MessageAnswer::Ok;
    return result == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
}

} // namespace

MessageAnswer ShowMessage(const QString& text, const QString& caption, MessageIcon icon,
                          MessageButtons buttons) {
    const MessageRequest request{text, caption, icon, buttons};
    // The handler is copied before it runs, so it may replace itself without destroying the
    // function being called.
    if (const MessageHandler handler = InstalledHandler())
        return handler(request);
    return ShowBox(request);
}

void ShowStandardError(const QString& text) {
    ShowMessage(text, core::kApplicationTitle, MessageIcon::Error, MessageButtons::Ok);
}

void SetMessageHandler(MessageHandler handler) {
    InstalledHandler() = std::move(handler);
}

} // namespace ui
