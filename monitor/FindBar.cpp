/*
 * A row of find controls tied to a MonitorPane and a MonitorSearch. Typing restarts a 150 ms
 * single-shot timer whose timeout runs Search, which resets the pattern in m_search and the pane's
 * marks and then calls Find to select a match measured from the pane's selection. The pane's
 * entriesChanged signal lets m_search follow added and dropped entries and schedules the count at
 * most every 200 ms; findRequested opens the bar. m_current, the match last selected, decides
 * where the next search starts and whether the count shows a position or only a total.
 */
#include "monitor/FindBar.h"

#include "monitor/MonitorPane.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace monitor {
namespace {

QPushButton* MakeButton(const QString& text, const char* objectName, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(objectName));
    // Keeps the buttons from acting as default buttons, so Enter is left to the bar's
    // keyPressEvent.
    button->setAutoDefault(false);
    return button;
}

} // namespace

FindBar::FindBar(MonitorPane& pane, std::function<bool()> hexMode, QWidget* parent)
    : QWidget(parent), m_pane(pane), m_hexMode(std::move(hexMode)) {
    setObjectName(QStringLiteral("FindBar"));
    setAccessibleName(tr("查找栏"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("FindText"));
    m_text->setAccessibleName(tr("查找内容"));
    m_text->setToolTip(tr("HEX接收模式下，十六进制字节（如 0A0D 或 0A 0D）按字节查找。"));
    m_text->setClearButtonEnabled(true);
    auto* label = new QLabel(tr("查找(&N)："), this);
    label->setBuddy(m_text);
    m_case = new QCheckBox(tr("区分大小写"), this);
    m_case->setObjectName(QStringLiteral("FindCase"));
    m_case->setAccessibleName(tr("区分大小写"));
    m_previous = MakeButton(tr("上一个"), "FindPrevious", this);
    m_previous->setAccessibleName(tr("查找上一个"));
    m_previous->setToolTip(QStringLiteral("Shift+Enter"));
    m_next = MakeButton(tr("下一个"), "FindNext", this);
    m_next->setAccessibleName(tr("查找下一个"));
    m_next->setToolTip(QStringLiteral("Enter"));
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("FindCount"));
    m_count->setAccessibleName(tr("匹配数"));
    // Wide enough for six-digit counts, so the row does not shift as the count grows.
    m_count->setMinimumWidth(m_count->fontMetrics().horizontalAdvance(tr("第 100000 / 100000 处")));
    QPushButton* close = MakeButton(tr("关闭"), "FindClose", this);
    close->setAccessibleName(tr("关闭查找栏"));
    close->setToolTip(QStringLiteral("Esc"));
    row->addWidget(label);
    row->addWidget(m_text, 1);
    row->addWidget(m_case);
    row->addWidget(m_previous);
    row->addWidget(m_next);
    row->addWidget(m_count);
    row->addWidget(close);

    // Each search counts through the whole pane: while the text is typed, once it rests.
    m_typing.setSingleShot(true);
    m_typing.setInterval(kTypingPauseMs);
    connect(&m_typing, &QTimer::timeout, this, &FindBar::Search);
    m_countRefresh.setSingleShot(true);
    m_countRefresh.setInterval(kCountRefreshMs);
    connect(&m_countRefresh, &QTimer::timeout, this, &FindBar::ShowCount);
    // textEdited fires only for user edits; each key restarts the timer, so Search runs 150 ms
    // after the last key.
    connect(m_text, &QLineEdit::textEdited, this, [this] { m_typing.start(); });
    connect(m_case, &QCheckBox::toggled, this, &FindBar::Search);
    connect(m_next, &QPushButton::clicked, this, &FindBar::FindNext);
    connect(m_previous, &QPushButton::clicked, this, &FindBar::FindPrevious);
    connect(close, &QPushButton::clicked, this, &FindBar::Close);
    connect(&m_pane, &MonitorPane::entriesChanged, this, &FindBar::EntriesChanged);
    connect(&m_pane, &MonitorPane::findRequested, this, &FindBar::Open);
    hide();
}

void FindBar::Open() {
    show();
    m_text->setFocus(Qt::ShortcutFocusReason);
    m_text->selectAll();
    // Close cleared the pattern, so reopening with old text searches again.
    if (!m_text->text().isEmpty())
        Search();
}

void FindBar::Close() {
    m_typing.stop();
    hide();
    // An empty pattern makes EntriesChanged return at once and CountText return empty text.
    m_search.SetPattern({}, m_pane.Entries());
    m_current.reset();
    m_pane.SetHighlight({});
    m_pane.setFocus(Qt::OtherFocusReason);
}

void FindBar::Search() {
    // Stopping the timer keeps a pending timeout from running the same search twice.
    m_typing.stop();
    FindPattern pattern(m_text->text(), m_case->isChecked(), m_hexMode && m_hexMode());
    m_search.SetPattern(pattern, m_pane.Entries());
    m_pane.SetHighlight(std::move(pattern));
    // With no current match, Find starts at the selection start, so a match already under the
    // selection is found again.
    m_current.reset();
    Find(true);
}

void FindBar::FindNext() {
    if (m_typing.isActive())
        Search(); // finds from where the last match started, so the typed text grows it
    else
        Find(true);
}

void FindBar::FindPrevious() {
    if (m_typing.isActive())
        Search();
    else
        Find(false);
}

void FindBar::Find(bool forward) {
    const TextPosition anchor = m_pane.SelectionAnchor();
    const TextPosition cursor = m_pane.CursorPosition();
    // A new search starts where the selection starts; next goes on after it, previous before.
    const TextPosition from = forward && m_current ? std::max(anchor, cursor) : std::min(anchor, cursor);
    // With no match m_current is cleared and the selection stays as it was.
    m_current = m_search.Next(m_pane.Entries(), from, forward);
    if (m_current) {
        m_pane.Select(m_current->start, m_current->End());
        m_pane.ShowPosition(m_current->start);
    }
    ShowCount();
}

void FindBar::EntriesChanged() {
    if (m_search.Pattern().IsEmpty())
        return;
    m_search.Follow(m_pane.Entries());
    // A match whose entry is older than the pane's first serial has been dropped, so the count
    // falls back to the total.
    if (m_current && m_current->start.entry < m_pane.Entries().FirstSerial())
        m_current.reset();
    // A new text with every batch of a flood would repaint the bar, and put the window on the
    // screen, with every batch.
    if (!m_countRefresh.isActive())
        m_countRefresh.start();
}

QString FindBar::CountText() const {
    if (m_search.Pattern().IsEmpty())
        return {};
    if (m_search.MatchCount() == 0)
        return tr("未找到");
    if (m_current)
        return tr("第 %1 / %2 处")
            .arg(m_search.Ordinal(m_pane.Entries(), *m_current))
            .arg(m_search.MatchCount());
    return tr("共 %1 处").arg(m_search.MatchCount());
}

void FindBar::ShowCount() {
    m_countRefresh.stop();
    m_count->setText(CountText());
}

bool FindBar::event(QEvent* event) {
    // Ctrl+F in the bar selects its text again, before any window shortcut on the same keys.
    if (event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Find)) {
        // Accepting the override delivers Ctrl+F to keyPressEvent, which calls Open.
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void FindBar::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Find)) {
        Open();
    } else if (event->key() == Qt::Key_Escape) {
        Close();
    } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (event->modifiers() & Qt::ShiftModifier)
            FindPrevious();
        else
            FindNext();
    } else {
        QWidget::keyPressEvent(event);
        return;
    }
    // Only keys handled above are accepted; the rest went to QWidget.
    event->accept();
}

} // namespace monitor
