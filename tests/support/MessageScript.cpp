#include "tests/support/MessageScript.h"

namespace testsupport {

MessageScript::MessageScript(core::MessageAnswer defaultAnswer) : m_default(defaultAnswer) {
    core::SetMessageHandler([this](const core::MessageRequest& request) { return answer(request); });
}

MessageScript::~MessageScript() { core::SetMessageHandler({}); }

int MessageScript::countOf(const QString& text) const {
    int n = 0;
    for (const auto& request : m_shown)
        n += request.text == text ? 1 : 0;
    return n;
}

core::MessageAnswer MessageScript::answer(const core::MessageRequest& request) {
    m_shown.append(request);
    if (request.buttons == core::MessageButtons::Ok)
        return core::MessageAnswer::Ok;
    if (!m_answers.empty()) {
        const auto next = m_answers.front();
        m_answers.pop_front();
        return next;
    }
    return m_default == core::MessageAnswer::Ok ? core::MessageAnswer::Yes : m_default;
}

} // namespace testsupport
