#pragma once
// The monitor pane as assistive technology and UI automation see it: its text (the shown
// entries joined by line feeds, as a saved copy holds them), the caret and the selection.
// The pane paints its text itself, so without this nothing of what arrived could be read out.
#include <QAccessibleWidget>

namespace monitor {

class MonitorPane;

class MonitorPaneAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit MonitorPaneAccessible(MonitorPane* pane);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text kind) const override;

    // QAccessibleTextInterface, in character offsets of the whole text.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
    MonitorPane& Pane() const;
};

// Makes Qt build a MonitorPaneAccessible for every monitor pane (once per program).
void InstallMonitorAccessibility();

// Tells assistive technology, while one listens, that text was appended at an offset, and
// that the caret or the selection moved.
void NotifyTextAppended(MonitorPane& pane, qsizetype offset);
void NotifySelectionChanged(MonitorPane& pane);

} // namespace monitor
