/*
 * Turns the outcome of crc::AppendCRC16Text or AppendCRC32Text into a ChecksumEdit: the new edit
 * text (if any), a warning and its caption. The checksum and canonicalising work happens in crc;
 * these functions only choose the text and message for each status.
 */
#include "core/ChecksumCommands.h"

#include "core/TranslatedText.h"
#include "crc/ChecksumAppend.h"

namespace core {
namespace {

constexpr TranslatedText kBadHexMessage{
    "core::ChecksumCommands", QT_TRANSLATE_NOOP("core::ChecksumCommands", "十六进制输入格式有误！")};

// Returns no text when the result equals the input, so the caller leaves an unchanged edit alone.
std::optional<QString> ChangedText(const QString& before, const QString& after) {
    if (after == before)
        return std::nullopt;
    return after;
}

} // namespace

ChecksumEdit crc16AppendEdit(const QString& text, bool hexMode, const QString& variantName,
                             const QString& errorTitle, crc::ByteOrder order) {
    const crc::AppendOutcome outcome = crc::AppendCRC16Text(text, hexMode, variantName, order);
    switch (outcome.status) {
    case crc::AppendStatus::Appended:
        return {ChangedText(text, outcome.text), {}, {}};
    case crc::AppendStatus::Blank:
        // Blank CRC-16 input gives no text and no warning: nothing happens at all.
        return {};
    case crc::AppendStatus::BadHex:
        return {std::nullopt, kBadHexMessage, errorTitle};
    case crc::AppendStatus::UnknownVariant:
        // The command keeps its canonical form, but no checksum is invented for a name
        // that matches no routine.
        return {ChangedText(text, outcome.text),
                QCoreApplication::translate("core::ChecksumCommands", "不支持的CRC校验方式：“%1”")
                    .arg(variantName),
                errorTitle};
    }
    // Reached only for a status value that none of the cases handles, and yields an edit that does
    // nothing.
    return {};
}

ChecksumEdit crc32AppendEdit(const QString& text, bool hexMode) {
    const crc::AppendOutcome outcome = crc::AppendCRC32Text(text, hexMode);
    switch (outcome.status) {
    case crc::AppendStatus::Appended:
        return {ChangedText(text, outcome.text), {}, {}};
    case crc::AppendStatus::Blank:
        return {std::nullopt, QCoreApplication::translate("core::ChecksumCommands", "发送内容不能为空！"),
                QCoreApplication::translate("core::ChecksumCommands", "信息提示：")};
    case crc::AppendStatus::BadHex:
        return {std::nullopt, kBadHexMessage,
                QCoreApplication::translate("core::ChecksumCommands", "信息提示")};
    case crc::AppendStatus::UnknownVariant:
        break; // CRC-32 has a single routine
    }
    return {};
}

} // namespace core
