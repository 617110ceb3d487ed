#pragma once
// "+CRC16" and "+CRC32" on an editable text: canonicalise in HEX mode, append the checksum,
// show the messages of the failures. The arithmetic lives in crc/ChecksumAppend.h.
#include <QString>

class QLineEdit;
class QPlainTextEdit;

namespace core {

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

// Blank text: nothing. Bad hexadecimal text: "十六进制输入格式有误！" under errorTitle.
// Unknown variant: nothing appended, a message naming the variant text.
void AppendCRC16(TextHolder& holder, bool hexMode, const QString& variantName, const QString& errorTitle);
// Blank text: "发送内容不能为空！" / "信息提示：". Bad hexadecimal text: "十六进制输入格式有误！" / "信息提示".
void AppendCRC32(TextHolder& holder, bool hexMode);

} // namespace core
