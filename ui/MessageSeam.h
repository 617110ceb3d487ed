#pragma once
// Every message box of the program goes through here: the program shows a QMessageBox,
// tests install a handler that records the request and answers it.
#include <QString>
#include <functional>

namespace ui {

enum class MessageIcon { None, Information, Warning, Question, Error };
enum class MessageButtons { Ok, YesNo };
enum class MessageAnswer { Ok, Yes, No };

struct MessageRequest {
    QString text;
    QString caption;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
};

using MessageHandler = std::function<MessageAnswer(const MessageRequest&)>;

// Shows a modal message box (or asks the installed handler) and returns the answer.
MessageAnswer ShowMessage(const QString& text, const QString& caption, MessageIcon icon,
                          MessageButtons buttons = MessageButtons::Ok);

// The application's standard error box: caption is the application title, error icon, OK.
void ShowStandardError(const QString& text);

// Installs a handler that answers every message instead of a real box; an empty handler
// restores the real boxes.
void SetMessageHandler(MessageHandler handler);

} // namespace ui
