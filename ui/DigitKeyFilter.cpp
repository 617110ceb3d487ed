/*
 * An event filter owned by its line edit that swallows key presses and committed input-method text
 * that the core digit rule refuses, judged against the field's current length and its limit.
 */
#include "ui/DigitKeyFilter.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace ui {
namespace {

// The combinations a line edit never types with (shortcuts): Ctrl, or Ctrl and Shift.
bool TypesNothing(Qt::KeyboardModifiers modifiers) {
    // The keypad and group-switch bits are dropped, so Ctrl pressed with a keypad key still counts
    // as a shortcut.
    modifiers &= ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    return modifiers == Qt::ControlModifier || modifiers == (Qt::ControlModifier | Qt::ShiftModifier);
}

} // namespace

DigitKeyFilter::DigitKeyFilter(QLineEdit& field, int limit)
    : QObject(&field), m_field(field), m_limit(limit) {
    field.installEventFilter(this);
}

bool DigitKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    // Only the watched field's events are judged; anything else passes.
    if (watched != &m_field)
        return false;
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (TypesNothing(key->modifiers()))
            return false;
        // Returning true consumes the event, so a refused key never reaches the edit.
        return !core::digitFieldTakes(key->text(), m_field.text().size(), m_limit);
    }
    if (event->type() == QEvent::InputMethod) {
        const auto* input = static_cast<QInputMethodEvent*>(event);
        // Pasted or composed text is judged as a whole with the same rule.
        return !core::digitFieldTakes(input->commitString(), m_field.text().size(), m_limit);
    }
    return false;
}

} // namespace ui
