#pragma once
// What "+CRC16" and "+CRC32" do to an editable command text: canonicalise it in HEX mode,
// append the checksum, or name the failure. The arithmetic lives in crc/ChecksumAppend.h; the
// edits and message boxes that carry these decisions out live in ui/ChecksumCommands.h.
#include "crc/ChecksumAppend.h"

#include <QString>
#include <optional>

namespace core {

struct ChecksumEdit {
    std::optional<QString> text; // the edit's new text; none when it stays as it is
    QString warning;             // shown after the edit when not empty, under warningCaption
    QString warningCaption;

    bool operator==(const ChecksumEdit&) const = default;
};

// Blank text: nothing. Bad hexadecimal text: "十六进制输入格式有误！" under errorTitle.
// Unknown variant: the text canonicalised, nothing appended, a warning naming the variant.
// `order`: the checksum's bytes high first (as always) or low first ("CRC低字节在前").
ChecksumEdit crc16AppendEdit(const QString& text, bool hexMode, const QString& variantName,
                             const QString& errorTitle, crc::ByteOrder order = crc::ByteOrder::HighFirst);
// Blank text: "发送内容不能为空！" / "信息提示：". Bad hexadecimal text: "十六进制输入格式有误！" /
// "信息提示".
ChecksumEdit crc32AppendEdit(const QString& text, bool hexMode);

} // namespace core
