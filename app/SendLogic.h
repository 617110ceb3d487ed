#pragma once
// What the send path decides, apart from the window: the echo entry, the write requests a
// command becomes, and the send button's checks.
#include "core/TranslatedText.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace app {

inline const QString kTxPrefix = QStringLiteral("TX: ");
inline const QString kRxPrefix = QStringLiteral("RX: ");

// The port component takes at most this many bytes in one write request.
inline constexpr int kMaxWriteRequest = 65535;

// "TX: " or "RX: ", the text, two spaces, the time stamp (empty when time stamps are off).
QString EchoEntry(const QString& prefix, const QString& text, const QString& timeStamp);

// A line of the system pane: the time of day of the stamp ("HH:MM:SS"), a blank, the text.
QString SystemInfoLine(const QString& text, const QString& timeStamp);

// Encoded text cut into write requests in order, each at most maxRequest bytes (nothing for
// empty text). Pieces stay even-sized when evenPieces, so UTF-16 code units stay whole.
QList<QByteArray> SplitWriteRequests(const QByteArray& bytes, bool evenPieces,
                                     int maxRequest = kMaxWriteRequest);

// The bytes of canonical hexadecimal command text, one pair at every third position while
// at least two characters of the trimmed text remain. A pair that is not hexadecimal throws
// core::AppError "'%s' is not a valid integer value" before anything is sent.
QByteArray CanonicalHexBytes(const QString& canonicalHex);

// The send button in HEX mode: what to do with the send pane's text.
struct HexSendDecision {
    enum class Outcome { Send, Blank, BadHex } outcome;
    QString canonicalText; // the pane's new text when Outcome::Send
};
HexSendDecision DecideHexSend(const QString& paneText);

inline constexpr core::TranslatedText kPortNotOpenMessage{
    "app::SendLogic", QT_TRANSLATE_NOOP("app::SendLogic", "请先打开串口！")};
inline constexpr core::TranslatedText kBlankSendMessage{
    "app::SendLogic", QT_TRANSLATE_NOOP("app::SendLogic", "发送内容不能为空！")};
inline constexpr core::TranslatedText kBadHexMessage{
    "app::SendLogic", QT_TRANSLATE_NOOP("app::SendLogic", "十六进制输入格式有误！")};
// A character the send encoding has no form for: the character, then the encoding's name.
inline constexpr core::TranslatedText kUnencodableMessage{
    "app::SendLogic",
    QT_TRANSLATE_NOOP("app::SendLogic", "发送内容中的字符 %1 无法用 %2 编码，指令未发出！")};
inline constexpr core::TranslatedText kInfoCaption{"app::SendLogic",
                                                   QT_TRANSLATE_NOOP("app::SendLogic", "信息提示：")};
inline constexpr core::TranslatedText kInputErrorCaption{"app::SendLogic",
                                                         QT_TRANSLATE_NOOP("app::SendLogic", "输入错误")};

} // namespace app
