// The interface language: the names --lang takes and the choice by the user's languages.
#include "app/Translation.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

using app::Language;

// Only the two exact lowercase names map to a language; every other spelling in the loop gives
// nullopt, the empty string included, and each name is streamed so a failure shows which one.
TEST(TranslationTest, OnlyZhAndEnNameALanguage) {
    EXPECT_EQ(app::LanguageNamed(QStringLiteral("zh")), Language::Chinese);
    EXPECT_EQ(app::LanguageNamed(QStringLiteral("en")), Language::English);
    for (const char* name : {"", "ZH", "zh_CN", "english", "fr"})
        EXPECT_EQ(app::LanguageNamed(QString::fromLatin1(name)), std::nullopt) << name;
}

// The list is read in order and the first entry that counts as Chinese or English decides, so
// French before Chinese still gives Chinese; C and POSIX count as Chinese, and a list with
// neither, even an empty one, gives English; zha shows that a longer code merely starting with zh
// does not match.
TEST(TranslationTest, TheFirstChineseCOrEnglishEntryChoosesOthersGetEnglish) {
    struct Case {
        const char* name;
        QStringList uiLanguages;
        Language expected;
    };
    const Case cases[] = {
        {"simplified", {"zh-CN"}, Language::Chinese},
        {"traditional with script", {"zh-Hant-TW"}, Language::Chinese},
        {"underscore form", {"zh_TW"}, Language::Chinese},
        {"plain C", {"C"}, Language::Chinese},
        {"POSIX", {"POSIX"}, Language::Chinese},
        {"English", {"en-GB", "en"}, Language::English},
        {"German", {"de-DE", "de"}, Language::English},
        {"nothing at all", {}, Language::English},
        {"Chinese after a language we lack", {"fr-FR", "zh-CN"}, Language::Chinese},
        {"English before Chinese", {"en-US", "zh-CN"}, Language::English},
        {"a code that only starts like zh", {"zha"}, Language::English},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app::LanguageForUiLanguages(c.uiLanguages), c.expected) << c.name;
}

// The tests run under LC_ALL=C.UTF-8: Qt must report it in a form that counts as C.
TEST(TranslationTest, TheCUtf8LocaleChoosesChinese) {
    // ASSERT rather than EXPECT: under any other environment the next check would test a different
    // locale, so the test stops here.
    ASSERT_EQ(qgetenv("LC_ALL"), QByteArray("C.UTF-8"));
    EXPECT_EQ(app::LanguageForUiLanguages(QLocale::system().uiLanguages()), Language::Chinese)
        << QLocale::system().uiLanguages().join(QLatin1Char(',')).toStdString();
}

} // namespace
