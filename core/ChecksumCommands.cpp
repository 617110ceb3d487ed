#include "core/ChecksumCommands.h"

#include "core/MessageSeam.h"
#include "crc/ChecksumAppend.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace core {
namespace {

const QString kBadHexMessage = QStringLiteral("十六进制输入格式有误！");

void Warn(const QString& text, const QString& caption) { ShowMessage(text, caption, MessageIcon::Warning); }

void ApplyText(TextHolder& holder, const QString& text) {
    if (holder.text() != text)
        holder.setText(text);
}

} // namespace

QString LineEditHolder::text() const { return m_edit.text(); }
void LineEditHolder::setText(const QString& text) { m_edit.setText(text); }

QString PlainTextHolder::text() const { return m_edit.toPlainText(); }
void PlainTextHolder::setText(const QString& text) { m_edit.setPlainText(text); }

void AppendCRC16(TextHolder& holder, bool hexMode, const QString& variantName, const QString& errorTitle) {
    const crc::AppendOutcome outcome = crc::AppendCRC16Text(holder.text(), hexMode, variantName);
    switch (outcome.status) {
    case crc::AppendStatus::Appended:
        holder.setText(outcome.text);
        return;
    case crc::AppendStatus::Blank:
        return;
    case crc::AppendStatus::BadHex:
        Warn(kBadHexMessage, errorTitle);
        return;
    case crc::AppendStatus::UnknownVariant:
        // The command keeps its canonical form, but no checksum is invented for a name
        // that matches no routine.
        ApplyText(holder, outcome.text);
        Warn(QStringLiteral("不支持的CRC校验方式：“%1”").arg(variantName), errorTitle);
        return;
    }
}

void AppendCRC32(TextHolder& holder, bool hexMode) {
    const crc::AppendOutcome outcome = crc::AppendCRC32Text(holder.text(), hexMode);
    switch (outcome.status) {
    case crc::AppendStatus::Appended:
        holder.setText(outcome.text);
        return;
    case crc::AppendStatus::Blank:
        Warn(QStringLiteral("发送内容不能为空！"), QStringLiteral("信息提示："));
        return;
    case crc::AppendStatus::BadHex:
        Warn(kBadHexMessage, QStringLiteral("信息提示"));
        return;
    case crc::AppendStatus::UnknownVariant:
        return; // CRC-32 has a single routine
    }
}

} // namespace core
