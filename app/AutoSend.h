#pragma once
// Automatic sending's decisions: the period and the fields' limits (the timer itself is
// core/AutoSender.h).
#include "core/TranslatedText.h"

#include <QString>

namespace app {

inline constexpr int kPeriodFieldLimit = 4;   // LabeledEdit1, "最大值为9999。"
inline constexpr int kIntervalFieldLimit = 3; // LabeledEdit2, "最大值为999."
inline const QString kDefaultPeriodText = QStringLiteral("100");
inline constexpr core::TranslatedText kOpenPortFirstMessage{
    "app::AutoSend", QT_TRANSLATE_NOOP("app::AutoSend", "请先开启串口！")};

struct AutoSendPeriod {
    QString fieldText; // what the period field shows afterwards
    int periodMs;      // 0 means the timer never fires
};

// An empty (blank) period field becomes "100"; otherwise the trimmed text as a whole number
// (throws core::AppError "'%s' is not a valid integer value"). Negative periods count as 0.
AutoSendPeriod PeriodForAutoSend(const QString& fieldText);

} // namespace app
