#include "core/Conversions.h"

#include "core/Errors.h"

#include <QLocale>
#include <QRegularExpression>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <locale.h>
#include <memory>
#include <optional>
#include <type_traits>

namespace core {
namespace {

bool IsBlank(QChar c) {
    return c.unicode() <= 0x20;
}

// Leading blanks, a sign, then decimal digits or a "$" / "0x" / "0X" prefix and hexadecimal
// digits, nothing after. Hexadecimal values take the full 32 bits (0xFFFFFFFF is -1), as the
// Windows program reads them; decimal values must lie within the int range.
std::optional<int> ParseInteger(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    int base = 10;
    if (i < text.size() && text[i] == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    if (i >= text.size())
        return std::nullopt;
    const std::uint64_t limit = base == 16 ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    std::uint64_t value = 0;
    for (; i < text.size(); ++i) {
        const int digit = HexDigitValue(text[i]);
        if (digit < 0 || digit >= base)
            return std::nullopt;
        value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
        if (value > limit)
            return std::nullopt;
    }
    const auto bits = static_cast<std::uint32_t>(negative ? (~value + 1) : value);
    return static_cast<int>(bits);
}

// strtold in the "C" locale, so "." is the separator whatever the process locale says.
// Values beyond the range of long double count as invalid.
std::optional<long double> ParseCLocaleFloat(const QString& text) {
    const QByteArray bytes = text.toLatin1();
    const std::unique_ptr<std::remove_pointer_t<locale_t>, decltype(&freelocale)> cLocale(
        newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr)), &freelocale);
    if (!cLocale)
        return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const long double value = strtold_l(bytes.constData(), &end, cLocale.get());
    if (end != bytes.constData() + bytes.size() || (errno == ERANGE && std::isinf(value)))
        return std::nullopt;
    return value;
}

} // namespace

int HexDigitValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

int StrToInt(const QString& text) {
    if (const auto value = ParseInteger(text))
        return *value;
    throw AppError(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

int StrToIntDef(const QString& text, int fallback) {
    return ParseInteger(text).value_or(fallback);
}

long double StrToFloat(const QString& text) {
    const QString separator = QLocale::system().decimalPoint();
    const QString number = text.trimmed();
    const QRegularExpression pattern(
        QStringLiteral("^[+-]?(?:[0-9]+(?:%1[0-9]*)?|%1[0-9]+)(?:[eE][+-]?[0-9]+)?$")
            .arg(QRegularExpression::escape(separator)));
    if (pattern.match(number).hasMatch()) {
        if (const auto value = ParseCLocaleFloat(QString(number).replace(separator, QStringLiteral("."))))
            return *value;
    }
    throw AppError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
}

} // namespace core
