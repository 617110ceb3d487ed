/*
 * The language comes from --lang when it names one, otherwise from the system's preferred
 * interface languages. Chinese needs no translator. English loads the compiled-in file, which
 * InstallTranslation installs under a fixed object name and parents to the application. That name
 * lets a later call find and delete the earlier translator before installing the new one.
 */
#include "app/Translation.h"

#include <QApplication>
#include <QLocale>
#include <QTranslator>

namespace app {
namespace {

const QString kTranslatorName = QStringLiteral("SerialTermTranslator");
const QString kEnglishFile = QStringLiteral(":/i18n/serialterm_en.qm");

// "zh-Hans-CN" -> "zh", "en_GB" -> "en", "C" -> "C".
QString LanguagePart(const QString& uiLanguage) {
    // The '-' cut comes first, then '_', so both separators are stripped.
    return uiLanguage.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0);
}

} // namespace

std::optional<Language> LanguageNamed(const QString& name) {
    if (name == QLatin1String("zh"))
        return Language::Chinese;
    if (name == QLatin1String("en"))
        return Language::English;
    return std::nullopt;
}

Language LanguageForUiLanguages(const QStringList& uiLanguages) {
    for (const QString& uiLanguage : uiLanguages) {
        const QString part = LanguagePart(uiLanguage);
        // The entries are read in order of preference, so the first recognised one decides and
        // later ones are never looked at.
        if (part == QLatin1String("zh") || part == QLatin1String("C") || part == QLatin1String("POSIX"))
            return Language::Chinese;
        if (part == QLatin1String("en"))
            return Language::English;
    }
    return Language::English;
}

Language ChosenLanguage(const QString& language, const QStringList& uiLanguages) {
    return LanguageNamed(language).value_or(LanguageForUiLanguages(uiLanguages));
}

std::unique_ptr<QTranslator> LoadTranslator(Language language) {
    if (language == Language::Chinese)
        return nullptr;
    auto translator = std::make_unique<QTranslator>();
    // The file is compiled into the program; should it ever fail to load, the texts stay Chinese.
    if (!translator->load(kEnglishFile))
        return nullptr;
    return translator;
}

void InstallTranslation(QApplication& application, const QString& language) {
    // Deleting a QTranslator removes it from the application; with none found, the pointer is null
    // and nothing happens.
    delete application.findChild<QTranslator*>(kTranslatorName, Qt::FindDirectChildrenOnly);
    std::unique_ptr<QTranslator> translator =
        LoadTranslator(ChosenLanguage(language, QLocale::system().uiLanguages()));
    if (!translator)
        return;
    translator->setObjectName(kTranslatorName);
    // Ownership passes to the application only once installed; when installing fails, the
    // unique_ptr deletes the translator on return.
    if (QApplication::installTranslator(translator.get()))
        translator.release()->setParent(&application);
}

} // namespace app
