#pragma once
// The text side of "+CRC16" / "+CRC32": what the edited command becomes.
#include <QString>

namespace crc {

enum class AppendStatus {
    Appended,      // text holds the command with the checksum pairs appended
    Blank,         // nothing but blanks: nothing to do; text is the input unchanged
    BadHex,        // HEX mode and the text is not valid hexadecimal command text; text unchanged
    UnknownVariant // the variant name is none of the eleven; text holds the (canonical) command
};

struct AppendOutcome {
    AppendStatus status;
    QString text;
};

// The order the checksum's bytes are appended in. High first is how "+CRC16" has always
// appended every variant; a Modbus RTU device wants its CRC low byte first.
enum class ByteOrder { HighFirst, LowFirst };

AppendOutcome AppendCRC16Text(const QString& text, bool hexMode, const QString& variantName,
                              ByteOrder order = ByteOrder::HighFirst);
AppendOutcome AppendCRC32Text(const QString& text, bool hexMode);

} // namespace crc
