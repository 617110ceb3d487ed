#pragma once
// Time stamps on a fixed UTC+8 clock: the system clock read as UTC plus eight hours, the
// date following the shift. The machine's time zone plays no part.
#include <QChar>
#include <QString>
#include <chrono>
#include <functional>

namespace core {

using SystemTime = std::chrono::system_clock::time_point;

class Clock {
public:
    // The current system time (std::chrono::system_clock unless a test set a source).
    static SystemTime Now();
    // Tests install a source of their own; an empty function restores the system clock.
    static void SetSourceForTesting(std::function<SystemTime()> source);
};

// Lengthens text with fill until it is at least minLength long; in front when atFront.
QString PadStr(const QString& text, int minLength, QChar fill, bool atFront);

// "YYYY-MM-DD HH:MM:SS:mmm" of the moment shifted to UTC+8.
QString FormatTimeStamp(SystemTime utc);
// "YYYYMMDDHHMMSSmmm" (17 digits) of the moment shifted to UTC+8.
QString FormatFileStamp(SystemTime utc);
// The file-name stamp of Clock::Now().
QString GetFileStampStr();

// FormatTimeStamp of Clock::Now(), remembered: frames arrive every millisecond or so, so the
// date and time are formatted once a second, and only the milliseconds after them for each
// new stamp; stamps of one millisecond share their text.
class StampCache {
public:
    QString Now();
    QString At(SystemTime utc);

private:
    std::chrono::sys_time<std::chrono::milliseconds> m_time{};
    QString m_text;
    std::chrono::sys_time<std::chrono::seconds> m_second{};
    QString m_secondText;
};

} // namespace core
