#pragma once
// The find bar over the monitor pane (Ctrl+F in the pane): the text, "区分大小写", previous and
// next, and how many matches the pane holds. Every match is marked in the pane; the one found
// is selected and scrolled to. The count follows entries as they come and go.
#include "monitor/MonitorSearch.h"

#include <QTimer>
#include <QWidget>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace monitor {

class MonitorPane;

class FindBar : public QWidget {
    Q_OBJECT
public:
    // hexMode tells, at each search, whether the pane shows HEX frames: then a text of hex bytes
    // finds those bytes whatever the spacing.
    FindBar(MonitorPane& pane, std::function<bool()> hexMode, QWidget* parent = nullptr);

    // Shows the bar with the text selected, ready for typing.
    void Open();
    // Hides the bar and the marks.
    void Close();
    // Searches with the text as it stands now (typing waits a moment first).
    void Search();
    void FindNext();
    void FindPrevious();

    qint64 MatchCount() const { return m_search.MatchCount(); }
    QString CountText() const;

    static constexpr int kTypingPauseMs = 150;
    // While entries keep coming, the count is shown anew at most this often.
    static constexpr int kCountRefreshMs = 200;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Find(bool forward);
    void ShowCount();
    void EntriesChanged();

    MonitorPane& m_pane;
    std::function<bool()> m_hexMode;
    MonitorSearch m_search;
    std::optional<TextMatch> m_current;
    QTimer m_typing;
    QTimer m_countRefresh;
    QLineEdit* m_text = nullptr;
    QCheckBox* m_case = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    QLabel* m_count = nullptr;
};

} // namespace monitor
