/*
 * Window-free helpers of the send path: the echo entry, write requests cut to size, canonical hex
 * turned into bytes, the HEX send check and system pane lines.
 */
#include "app/SendLogic.h"

#include "core/Errors.h"
#include "crc/HexText.h"

namespace app {

QString EchoEntry(const QString& prefix, const QString& text, const QString& timeStamp) {
    return prefix + text + QStringLiteral("  ") + timeStamp;
}

QList<QByteArray> SplitWriteRequests(const QByteArray& bytes, bool evenPieces, int maxRequest) {
    // Clearing the low bit makes 65535 into 65534. With evenPieces, 140000 bytes become pieces of
    // 65534, 65534 and 8932; empty bytes give no pieces.
    const int pieceSize = evenPieces ? maxRequest & ~1 : maxRequest;
    QList<QByteArray> requests;
    for (qsizetype offset = 0; offset < bytes.size(); offset += pieceSize)
        requests.append(bytes.mid(offset, pieceSize));
    return requests;
}

QByteArray CanonicalHexBytes(const QString& canonicalHex) {
    QByteArray bytes;
    // remaining counts down the trimmed length, so blanks at the end never form a pair. Each step
    // takes a pair and its separator. For "0A 1B" (5): pairs at 0 and 3, then remaining is -1 and
    // the loop stops with two bytes.
    qsizetype remaining = crc::TrimBlanks(canonicalHex).size();
    for (qsizetype position = 0; remaining >= 2 && position + 1 < canonicalHex.size();
         position += 3, remaining -= 3) {
        const QString pair = canonicalHex.mid(position, 2);
        bool valid = false;
        const uint value = pair.toUInt(&valid, 16);
        // A leading sign is refused even where toUInt would accept it, so only two hexadecimal
        // digits make a byte.
        if (!valid || pair.startsWith(QLatin1Char('+')) || pair.startsWith(QLatin1Char('-')))
            throw core::AppError(QStringLiteral("'%1' is not a valid integer value").arg(pair));
        bytes.append(static_cast<char>(value));
    }
    return bytes;
}

HexSendDecision DecideHexSend(const QString& paneText) {
    QString text = crc::TrimBlanks(paneText);
    if (text.isEmpty())
        return {HexSendDecision::Outcome::Blank, {}};
    // The text as NormalizeHexStr leaves it is returned as the pane's new text.
    if (!crc::NormalizeHexStr(text))
        return {HexSendDecision::Outcome::BadHex, {}};
    return {HexSendDecision::Outcome::Send, text};
}

// An empty stamp (time stamps off) gives an empty time part, so the line starts with the blank.
QString SystemInfoLine(const QString& text, const QString& timeStamp) {
    // "YYYY-MM-DD HH:MM:SS:mmm": the pane is narrow, the date is today's and the milliseconds
    // say nothing to a reader.
    return timeStamp.mid(11, 8) + QLatin1Char(' ') + text;
}

} // namespace app
