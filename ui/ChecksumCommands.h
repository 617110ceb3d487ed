#pragma once
// "+CRC16" and "+CRC32" on an editable text: the decision (core/ChecksumCommands.h) carried out
// on the edit, its warnings shown through the message seam.
#include "core/TranslatedText.h"
#include "crc/ChecksumAppend.h"

#include <QString>

class QLineEdit;
class QPlainTextEdit;

namespace ui {

// An edit whose text is read and replaced.
class TextHolder {
public:
    virtual ~TextHolder() = default;
    virtual QString text() const = 0;
    virtual void setText(const QString& text) = 0;
};

class LineEditHolder final : public TextHolder {
public:
    explicit LineEditHolder(QLineEdit& edit) : m_edit(edit) {}
    QString text() const override;
    void setText(const QString& text) override;

private:
    QLineEdit& m_edit;
};

class PlainTextHolder final : public TextHolder {
public:
    explicit PlainTextHolder(QPlainTextEdit& edit) : m_edit(edit) {}
    QString text() const override;
    void setText(const QString& text) override;

private:
    QPlainTextEdit& m_edit;
};

// See core::crc16AppendEdit and core::crc32AppendEdit; warnings come with the warning icon.
void AppendCRC16(TextHolder& holder, bool hexMode, const QString& variantName, const QString& errorTitle,
                 crc::ByteOrder order = crc::ByteOrder::HighFirst);

// "CRC低字节在前" ticked or not.
inline crc::ByteOrder CrcByteOrder(bool lowByteFirst) {
    return lowByteFirst ? crc::ByteOrder::LowFirst : crc::ByteOrder::HighFirst;
}
inline constexpr core::TranslatedText kCrcLowByteFirstCaption{
    "ui::ChecksumCommands", QT_TRANSLATE_NOOP("ui::ChecksumCommands", "CRC低字节在前")};
void AppendCRC32(TextHolder& holder, bool hexMode);

} // namespace ui
