#pragma once
// Keeps a line edit to digits (the rule is core::digitFieldTakes): typed keys and text an
// input method commits are swallowed when the rule refuses them. Keys held with Ctrl (or
// Ctrl and Shift) type nothing and pass, so the clipboard shortcuts keep working.
#include "core/DigitField.h"

#include <QObject>

class QLineEdit;

namespace ui {

class DigitKeyFilter final : public QObject {
    Q_OBJECT
public:
    // Installs itself on the field, which owns it.
    explicit DigitKeyFilter(QLineEdit& field, int limit = core::kNoDigitLimit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit& m_field;
    int m_limit;
};

} // namespace ui
