/*
 * Exposes the monitor pane to Qt accessibility as read-only multi-line text addressed by character
 * offsets into the entries joined with line feeds. Each text, caret and selection call converts
 * between those offsets and TextPosition values through MonitorEntries, then reads or moves the
 * pane's state. The factory is installed once per program. The two Notify functions send Qt events
 * after the pane appends entries or moves its selection, and return at once while no assistive
 * client is active.
 */
#include "monitor/MonitorAccessible.h"

#include "monitor/MonitorPane.h"

#include <QScrollBar>
#include <algorithm>

namespace monitor {
namespace {

// Qt asks installed factories for an interface by class name. Returning null for any other name,
// or for a non-widget, leaves those objects to other factories, and the name check comes before
// the static_cast to MonitorPane.
QAccessibleInterface* MonitorPaneFactory(const QString& className, QObject* object) {
    if (className == QLatin1String(MonitorPane::staticMetaObject.className()) && object != nullptr &&
        object->isWidgetType())
        return new MonitorPaneAccessible(static_cast<MonitorPane*>(object));
    return nullptr;
}

} // namespace

MonitorPaneAccessible::MonitorPaneAccessible(MonitorPane* pane)
    : QAccessibleWidget(pane, QAccessible::EditableText) {}

MonitorPane& MonitorPaneAccessible::Pane() const {
    return *static_cast<MonitorPane*>(widget());
}

// Hands out this object as its own text interface; every other interface type goes to the widget
// base.
void* MonitorPaneAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State MonitorPaneAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.multiLine = true;
    state.selectableText = true;
    state.focusable = true;
    return state;
}

QString MonitorPaneAccessible::text(QAccessible::Text kind) const {
    if (kind == QAccessible::Value)
        return Pane().Entries().AllText();
    return QAccessibleWidget::text(kind);
}

// ---- Text ---------------------------------------------------------------------------------

QString MonitorPaneAccessible::text(int startOffset, int endOffset) const {
    const MonitorEntries& entries = Pane().Entries();
    if (endOffset <= startOffset)
        return {};
    return entries.Text(entries.PositionOfOffset(startOffset), entries.PositionOfOffset(endOffset));
}

int MonitorPaneAccessible::characterCount() const {
    return static_cast<int>(Pane().Entries().Characters());
}

QString MonitorPaneAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    // The entries differ only in colour (sent red, received blue): no attribute worth telling.
    *startOffset = *endOffset = offset;
    return {};
}

// ---- Caret and selection ------------------------------------------------------------------

int MonitorPaneAccessible::cursorPosition() const {
    return static_cast<int>(Pane().Entries().OffsetOf(Pane().CursorPosition()));
}

// Setting anchor and cursor to one position moves the caret and clears any selection.
void MonitorPaneAccessible::setCursorPosition(int position) {
    const TextPosition at = Pane().Entries().PositionOfOffset(position);
    Pane().Select(at, at);
}

int MonitorPaneAccessible::selectionCount() const {
    return Pane().HasSelection() ? 1 : 0;
}

// Anchor and cursor keep the drag direction, so either can come first; the offsets are reported in
// order.
void MonitorPaneAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || !Pane().HasSelection())
        return;
    const MonitorEntries& entries = Pane().Entries();
    const TextPosition anchor = Pane().SelectionAnchor();
    const TextPosition cursor = Pane().CursorPosition();
    *startOffset = static_cast<int>(entries.OffsetOf(std::min(anchor, cursor)));
    *endOffset = static_cast<int>(entries.OffsetOf(std::max(anchor, cursor)));
}

// Start becomes the anchor and end the cursor, so a reversed pair selects backwards.
void MonitorPaneAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex != 0)
        return;
    const MonitorEntries& entries = Pane().Entries();
    Pane().Select(entries.PositionOfOffset(startOffset), entries.PositionOfOffset(endOffset));
}

void MonitorPaneAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset); // the pane has one selection
}

// Collapses the selection onto the caret, which stays where it was.
void MonitorPaneAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0)
        Pane().Select(Pane().CursorPosition(), Pane().CursorPosition());
}

// ---- Geometry -----------------------------------------------------------------------------

QRect MonitorPaneAccessible::characterRect(int offset) const {
    const QRect box = Pane().CharacterRect(Pane().Entries().PositionOfOffset(offset));
    if (box.isEmpty())
        return {};
    return QRect(Pane().viewport()->mapToGlobal(box.topLeft()), box.size());
}

// -1 tells the client that no character lies under a point outside the viewport.
int MonitorPaneAccessible::offsetAtPoint(const QPoint& point) const {
    const QPoint inViewport = Pane().viewport()->mapFromGlobal(point);
    if (!Pane().viewport()->rect().contains(inViewport))
        return -1;
    return static_cast<int>(Pane().Entries().OffsetOf(Pane().PositionAt(inViewport)));
}

// Only the start of the range is brought into view.
void MonitorPaneAccessible::scrollToSubstring(int startIndex, int /*endIndex*/) {
    Pane().ShowPosition(Pane().Entries().PositionOfOffset(startIndex));
}

// ---- Installation and events --------------------------------------------------------------

void InstallMonitorAccessibility() {
    // A function-local static is initialised once, so several panes still install the factory a
    // single time.
    static const bool installed = [] {
        QAccessible::installFactory(&MonitorPaneFactory);
        return true;
    }();
    (void)installed;
}

// offset is where the new text starts in the whole text; everything from there to the end is sent
// as inserted.
void NotifyTextAppended(MonitorPane& pane, qsizetype offset) {
    if (!QAccessible::isActive())
        return;
    const MonitorEntries& entries = pane.Entries();
    const QString appended =
        entries.Text(entries.PositionOfOffset(offset), entries.PositionOfOffset(entries.Characters()));
    QAccessibleTextInsertEvent event(&pane, static_cast<int>(offset), appended);
    QAccessible::updateAccessibility(&event);
}

void NotifySelectionChanged(MonitorPane& pane) {
    if (!QAccessible::isActive())
        return;
    const MonitorEntries& entries = pane.Entries();
    const qsizetype anchor = entries.OffsetOf(pane.SelectionAnchor());
    const qsizetype cursor = entries.OffsetOf(pane.CursorPosition());
    // The event takes an ordered range and, separately, the cursor end, which may lie on either
    // side.
    QAccessibleTextSelectionEvent selection(&pane, static_cast<int>(std::min(anchor, cursor)),
                                            static_cast<int>(std::max(anchor, cursor)));
    selection.setCursorPosition(static_cast<int>(cursor));
    QAccessible::updateAccessibility(&selection);
}

} // namespace monitor
