/*
 * Builds the "+CRC16" and "+CRC32" results. PrepareCommand trims, validates and canonicalises the
 * text and yields the bytes the checksum covers. The checksum's bytes are then appended to the
 * command as hexadecimal pairs. In text mode the command keeps its original text; in HEX mode it
 * becomes canonical pairs.
 */
#include "crc/ChecksumAppend.h"

#include "crc/HexText.h"
#include "crc/Unit_CRC.h"

#include <optional>

namespace crc {
namespace {

// " " followed by the value's digits in pairs, in `order`.
QString ChecksumSuffix(std::uint32_t value, int byteCount, ByteOrder order = ByteOrder::HighFirst) {
    QString suffix;
    for (int n = 0; n < byteCount; ++n) {
        // Example: 0x1234 over two bytes gives " 12 34" high first and " 34 12" low first.
        const int i = order == ByteOrder::HighFirst ? byteCount - 1 - n : n;
        const std::uint32_t byte = (value >> (8 * i)) & 0xFFU;
        suffix += u' ';
        suffix += QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
    }
    return suffix;
}

// The command the checksum goes behind, and the bytes it covers.
struct Command {
    QString text;
    QByteArray data;
};

// Blank text and refused hexadecimal text give the status to report instead of a command.
struct PreparedCommand {
    std::optional<Command> command;
    AppendStatus failure = AppendStatus::Blank;
};

PreparedCommand PrepareCommand(const QString& text, bool hexMode) {
    const QString trimmed = TrimBlanks(text);
    if (trimmed.isEmpty())
        return {std::nullopt, AppendStatus::Blank};
    if (!hexMode)
        return {Command{text, LowBytes(text)}, AppendStatus::Appended};
    QString canonical = trimmed;
    if (!NormalizeHexStr(canonical))
        return {std::nullopt, AppendStatus::BadHex};
    return {Command{canonical, HexStrToByteStr(canonical)}, AppendStatus::Appended};
}

} // namespace

AppendOutcome AppendCRC16Text(const QString& text, bool hexMode, const QString& variantName,
                              ByteOrder order) {
    const PreparedCommand prepared = PrepareCommand(text, hexMode);
    if (!prepared.command)
        return {prepared.failure, text};
    const Command& command = *prepared.command;
    const std::optional<std::uint16_t> checksum = CRC16ByName(variantName, command.data);
    if (!checksum)
        return {AppendStatus::UnknownVariant, command.text};
    return {AppendStatus::Appended, command.text + ChecksumSuffix(*checksum, 2, order)};
}

AppendOutcome AppendCRC32Text(const QString& text, bool hexMode) {
    const PreparedCommand prepared = PrepareCommand(text, hexMode);
    if (!prepared.command)
        return {prepared.failure, text};
    const Command& command = *prepared.command;
    // CRC32 takes no variant and no order: its four bytes always go high first.
    return {AppendStatus::Appended, command.text + ChecksumSuffix(CRC32(command.data), 4)};
}

} // namespace crc
