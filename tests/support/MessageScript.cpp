/*
 * Stands in for the program's message boxes in tests. Construction installs a handler that sends
 * every request to answer(), which records it and picks a reply. The destructor clears the handler
 * again.
 */
#include "tests/support/MessageScript.h"

namespace testsupport {

MessageScript::MessageScript(ui::MessageAnswer defaultAnswer) : m_default(defaultAnswer) {
    // The closure captures this, so the object has to stay alive and in place for as long as the
    // handler is installed.
    ui::SetMessageHandler([this](const ui::MessageRequest& request) { return answer(request); });
}

MessageScript::~MessageScript() {
    ui::SetMessageHandler({});
}

int MessageScript::countOf(const QString& text) const {
    int n = 0;
    for (const auto& request : m_shown)
        n += request.text == text ? 1 : 0;
    return n;
}

ui::MessageAnswer MessageScript::answer(const ui::MessageRequest& request) {
    m_shown.append(request);
    // Ok-only boxes are recorded but never take an answer from the queue.
    if (request.buttons == ui::MessageButtons::Ok)
        return ui::MessageAnswer::Ok;
    if (!m_answers.empty()) {
        const auto next = m_answers.front();
        m_answers.pop_front();
        return next;
    }
    // For example, default Ok gives Yes to a Yes/No box, and default No gives No.
    return m_default == ui::MessageAnswer::Ok ? ui::MessageAnswer::Yes : m_default;
}

} // namespace testsupport
