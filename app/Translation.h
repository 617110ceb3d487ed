#pragma once
// The interface language. Chinese is the source text of every window and needs no translator;
// English comes from the translation compiled into the program (:/i18n/serialterm_en.qm).
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QApplication;
class QTranslator;

namespace app {

enum class Language { Chinese, English };

// "zh" or "en" (as given to --lang); nothing for any other name.
std::optional<Language> LanguageNamed(const QString& name);

// The language for the user's preferred interface languages, most wanted first (as
// QLocale::uiLanguages gives them): the first Chinese, C or POSIX entry means Chinese, the first
// English one English; any other language, or none at all, gets English.
Language LanguageForUiLanguages(const QStringList& uiLanguages);

// The language `language` names ("zh", "en"); for any other value, an empty one included, the
// language for the user's preferred interface languages (as LanguageForUiLanguages).
Language ChosenLanguage(const QString& language, const QStringList& uiLanguages);

// The translator of `language`, loaded and not installed: nothing for Chinese, the source
// language, or should the compiled-in file fail to load. Used directly, it translates what is
// shown before the application exists (the command line's help and messages).
std::unique_ptr<QTranslator> LoadTranslator(Language language);

// Installs the translator for `language` ("zh", "en"; empty or unknown: chosen by the system
// locale) before any window is built. Calling it again replaces the earlier choice for windows
// built afterwards.
void InstallTranslation(QApplication& application, const QString& language);

} // namespace app
