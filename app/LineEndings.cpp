/*
 * Maps the stored line-ending choice to its list text, and rewrites every line break of a text to
 * the chosen ending.
 */
#include "app/LineEndings.h"

#include <QCoreApplication>

namespace app {

QStringList LineEndingNames() {
    return {QStringLiteral("CR LF (\\r\\n)"), QStringLiteral("LF (\\n)"), QStringLiteral("CR (\\r)"),
            QCoreApplication::translate("app::LineEndings", "无")};
}

LineEnding LineEndingFromIndex(int index) {
    if (index < static_cast<int>(LineEnding::CrLf) || index > static_cast<int>(LineEnding::None))
        return kDefaultLineEnding;
    return static_cast<LineEnding>(index);
}

QString ConvertLineBreaks(const QString& text, LineEnding ending) {
    static const QString kEndings[] = {QStringLiteral("\r\n"), QStringLiteral("\n"), QStringLiteral("\r"),
                                       QString()};
    // The table is indexed by the enum, so its order must follow LineEnding; None maps to an empty
    // string.
    const QString& replacement = kEndings[static_cast<int>(ending)];
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString converted;
    // The extra eighth leaves room for breaks that grow, as LF becoming CR LF.
    converted.reserve(text.size() + text.size() / 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) {
            converted += c;
            continue;
        }
        // A CR LF pair counts as one break: with Lf, "a\r\nb\rc" becomes "a\nb\nc", and with None
        // it becomes "abc".
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            ++i;
        converted += replacement;
    }
    return converted;
}

} // namespace app
