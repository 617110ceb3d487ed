/*
 * Adapts a line edit or a plain-text edit to one read-and-replace interface, then carries out the
 * core CRC append decisions on that text: a new text, when the decision has one, replaces the
 * edit's text, and a non-empty warning is shown with the warning icon.
 */
#include "ui/ChecksumCommands.h"

#include "core/ChecksumCommands.h"
#include "ui/MessageSeam.h"
#include "ui/PlainTextEdits.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace ui {
namespace {

void Apply(TextHolder& holder, const core::ChecksumEdit& edit) {
    // A decision may leave the edit untouched; only a present text replaces it.
    if (edit.text)
        holder.setText(*edit.text);
    if (!edit.warning.isEmpty())
        ShowMessage(edit.warning, edit.warningCaption, MessageIcon::Warning);
}

} // namespace

QString LineEditHolder::text() const {
    return m_edit.text();
}
void LineEditHolder::setText(const QString& text) {
    m_edit.setText(text);
}

QString PlainTextHolder::text() const {
    // Read raw, so no-break spaces reach the CRC code unchanged.
    return RawPlainText(m_edit);
}
void PlainTextHolder::setText(const QString& text) {
    m_edit.setPlainText(text);
}

void AppendCRC16(TextHolder& holder, bool hexMode, const QString& variantName, const QString& errorTitle,
                 crc::ByteOrder order) {
    Apply(holder, core::crc16AppendEdit(holder.text(), hexMode, variantName, errorTitle, order));
}

void AppendCRC32(TextHolder& holder, bool hexMode) {
    Apply(holder, core::crc32AppendEdit(holder.text(), hexMode));
}

} // namespace ui
