/*
 * Formats moments as text on a fixed UTC+8 clock, taking the current time from Clock::Now, whose
 * source a test can replace through SetSourceForTesting. FieldsAtUtcPlus8 splits a moment into
 * date and time fields, which FormatTimeStamp and FormatFileStamp pad with zeros. StampCache keeps
 * the text of the last second and of the last millisecond it formatted, so repeated calls within
 * one second only rebuild the three millisecond digits.
 */
#include "core/TimeStamp.h"

#include <mutex>

namespace core {
namespace {

std::mutex& SourceMutex() {
    static std::mutex mutex;
    return mutex;
}

std::function<SystemTime()>& Source() {
    static std::function<SystemTime()> source;
    return source;
}

struct StampFields {
    int year;
    unsigned month, day, hour, minute, second, millisecond;
};

// The moment on the fixed UTC+8 clock: eight hours added to UTC, the date following the shift.
StampFields FieldsAtUtcPlus8(SystemTime utc) {
    using namespace std::chrono;
    // Sub-millisecond parts are dropped before the shift, and floor<days> also rounds down for
    // moments before 1970. For example, 23:59:59.999 UTC becomes 07:59:59.999 of the next day.
    const auto shifted = floor<milliseconds>(utc) + hours(8);
    const auto day = floor<days>(shifted);
    const year_month_day date(day);
    const hh_mm_ss<milliseconds> time(shifted - day);
    return {static_cast<int>(date.year()),
            static_cast<unsigned>(date.month()),
            static_cast<unsigned>(date.day()),
            static_cast<unsigned>(time.hours().count()),
            static_cast<unsigned>(time.minutes().count()),
            static_cast<unsigned>(time.seconds().count()),
            static_cast<unsigned>(time.subseconds().count())};
}

// PadStr pads only at the front and leaves a wider value whole, so a five-digit year stays five
// digits.
QString Digits(long long value, int width) {
    return PadStr(QString::number(value), width, QLatin1Char('0'), true);
}

} // namespace

// The source is called while the lock is held, so a source must not call Now or
// SetSourceForTesting itself. An empty source means the system clock.
SystemTime Clock::Now() {
    std::lock_guard lock(SourceMutex());
    return Source() ? Source()() : std::chrono::system_clock::now();
}

void Clock::SetSourceForTesting(std::function<SystemTime()> source) {
    std::lock_guard lock(SourceMutex());
    Source() = std::move(source);
}

// missing is zero or negative when the text is already long enough, and the text is then returned
// as it is; PadStr("7", 3, '0', true) gives "007".
QString PadStr(const QString& text, int minLength, QChar fill, bool atFront) {
    const auto missing = minLength - text.size();
    if (missing <= 0)
        return text;
    const QString padding(missing, fill);
    return atFront ? padding + text : text + padding;
}

// The result is "YYYY-MM-DD hh:mm:ss:mmm", with the milliseconds after a colon; StampCache relies
// on the last three characters being those milliseconds.
QString FormatTimeStamp(SystemTime utc) {
    const StampFields f = FieldsAtUtcPlus8(utc);
    return Digits(f.year, 4) + QLatin1Char('-') + Digits(f.month, 2) + QLatin1Char('-') + Digits(f.day, 2) +
           QLatin1Char(' ') + Digits(f.hour, 2) + QLatin1Char(':') + Digits(f.minute, 2) + QLatin1Char(':') +
           Digits(f.second, 2) + QLatin1Char(':') + Digits(f.millisecond, 3);
}

// The same fields without separators: 17 digits for a four-digit year.
QString FormatFileStamp(SystemTime utc) {
    const StampFields f = FieldsAtUtcPlus8(utc);
    return Digits(f.year, 4) + Digits(f.month, 2) + Digits(f.day, 2) + Digits(f.hour, 2) +
           Digits(f.minute, 2) + Digits(f.second, 2) + Digits(f.millisecond, 3);
}

QString GetFileStampStr() {
    return FormatFileStamp(Clock::Now());
}

QString StampCache::Now() {
    return At(Clock::Now());
}

// The same millisecond returns the stored text. A new second is formatted whole and its three
// millisecond digits are chopped, so only those digits are built by hand. milliseconds lies
// between 0 and 999, and 45 gives '0', '4', '5'. The empty-text checks make the first call format
// even when the stored times happen to match.
QString StampCache::At(SystemTime utc) {
    const auto now = std::chrono::floor<std::chrono::milliseconds>(utc);
    if (now == m_time && !m_text.isEmpty())
        return m_text;
    const auto second = std::chrono::floor<std::chrono::seconds>(now);
    if (second != m_second || m_secondText.isEmpty()) {
        m_second = second;
        m_secondText = FormatTimeStamp(second).chopped(3);
    }
    const int milliseconds = static_cast<int>((now - second).count());
    const char16_t digits[] = {char16_t(u'0' + milliseconds / 100), char16_t(u'0' + milliseconds / 10 % 10),
                               char16_t(u'0' + milliseconds % 10)};
    m_time = now;
    m_text.clear();
    m_text.reserve(m_secondText.size() + 3);
    m_text.append(m_secondText).append(QStringView(digits, 3));
    return m_text;
}

} // namespace core
