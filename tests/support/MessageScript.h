#pragma once
// Answers the program's message boxes in tests and records what was asked.
#include "ui/MessageSeam.h"
#include <QList>
#include <deque>

namespace testsupport {

class MessageScript {
public:
    // Installs itself as the message handler; unanswered questions get defaultAnswer
    // (Yes for Yes/No boxes when defaultAnswer is Ok).
    explicit MessageScript(ui::MessageAnswer defaultAnswer = ui::MessageAnswer::Ok);
    ~MessageScript(); // restores the real boxes
    MessageScript(const MessageScript&) = delete;
    MessageScript& operator=(const MessageScript&) = delete;

    // The next Yes/No question gets this answer (queued in order).
    void answerNext(ui::MessageAnswer answer) { m_answers.push_back(answer); }

    const QList<ui::MessageRequest>& shown() const { return m_shown; }
    int count() const { return static_cast<int>(m_shown.size()); }
    QString lastText() const { return m_shown.isEmpty() ? QString() : m_shown.last().text; }
    QString lastCaption() const { return m_shown.isEmpty() ? QString() : m_shown.last().caption; }
    int countOf(const QString& text) const;
    void clear() { m_shown.clear(); }

private:
    ui::MessageAnswer answer(const ui::MessageRequest& request);

    ui::MessageAnswer m_default;
    std::deque<ui::MessageAnswer> m_answers;
    QList<ui::MessageRequest> m_shown;
};

} // namespace testsupport
