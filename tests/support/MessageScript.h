#pragma once
// Answers the program's message boxes in tests and records what was asked.
#include "core/MessageSeam.h"
#include <QList>
#include <deque>

namespace testsupport {

class MessageScript {
public:
    // Installs itself as the message handler; unanswered questions get defaultAnswer
    // (Yes for Yes/No boxes when defaultAnswer is Ok).
    explicit MessageScript(core::MessageAnswer defaultAnswer = core::MessageAnswer::Ok);
    ~MessageScript(); // restores the real boxes
    MessageScript(const MessageScript&) = delete;
    MessageScript& operator=(const MessageScript&) = delete;

    // The next Yes/No question gets this answer (queued in order).
    void answerNext(core::MessageAnswer answer) { m_answers.push_back(answer); }

    const QList<core::MessageRequest>& shown() const { return m_shown; }
    int count() const { return static_cast<int>(m_shown.size()); }
    QString lastText() const { return m_shown.isEmpty() ? QString() : m_shown.last().text; }
    QString lastCaption() const { return m_shown.isEmpty() ? QString() : m_shown.last().caption; }
    int countOf(const QString& text) const;
    void clear() { m_shown.clear(); }

private:
    core::MessageAnswer answer(const core::MessageRequest& request);

    core::MessageAnswer m_default;
    std::deque<core::MessageAnswer> m_answers;
    QList<core::MessageRequest> m_shown;
};

} // namespace testsupport
