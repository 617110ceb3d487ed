/*
 * Tests app::ParseCommandLine through tables of arguments. It checks which session options reach
 * the result and that help and version return text to print. It checks that every mistake gives an
 * Error naming its cause and pointing to --help. It checks that the texts follow --lang, or the
 * locale list passed in. Each row's name is streamed into every failing expectation, so a failure
 * says which case broke.
 */
#include "app/CommandLine.h"
#include "app/BuildChoices.h"
#include "tests/support/QtPrinters.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using Outcome = app::CommandLine::Outcome;

app::CommandLine Parse(QStringList arguments) {
    // The first element stands for the program name, as in a real argument list; the help's first
    // line is expected to show it.
    arguments.prepend(QStringLiteral("serialterm"));
    return app::ParseCommandLine(arguments);
}

TEST(CommandLine, SessionOptionsReachTheProgram) {
    // Each row gives the arguments and the port, rate, open flag and language they must yield. An
    // empty QString means the option was absent.
    const struct {
        const char* name;
        QStringList arguments;
        QString port;
        QString baudRate;
        bool open;
        QString language;
    } cases[] = {
        {"nothing", {}, {}, {}, false, {}},
        {"port_only", {"--port", "ttyUSB0"}, "ttyUSB0", {}, false, {}},
        {"port_rate_open",
         {"--port", "/dev/ttyACM0", "--baud", "9600", "--open"},
         "/dev/ttyACM0",
         "9600",
         true,
         {}},
        {"equals_form", {"--port=COM1", "--baud=1382400"}, "COM1", "1382400", false, {}},
        {"name_passed_through", {"--open", "--port", "demo:modbus"}, "demo:modbus", {}, true, {}},
        {"english", {"--lang", "en"}, {}, {}, false, "en"},
        {"chinese_with_port", {"--lang=zh", "--port", "ttyS0"}, "ttyS0", {}, false, "zh"},
        // QApplication takes these itself; they must not be refused before it sees them.
        {"toolkit_options",
         {"-platform", "offscreen", "-style", "fusion", "-reverse", "--port", "ttyS1"},
         "ttyS1",
         {},
         false,
         {}},
    };
    for (const auto& c : cases) {
        const app::CommandLine line = Parse(c.arguments);
        // The parser's text is streamed on failure, so an unexpected Error shows its own message.
        EXPECT_EQ(line.outcome, Outcome::Run) << c.name << ": " << line.text.toStdString();
        EXPECT_EQ(line.port, c.port) << c.name;
        EXPECT_EQ(line.baudRate, c.baudRate) << c.name;
        EXPECT_EQ(line.open, c.open) << c.name;
        EXPECT_EQ(line.language, c.language) << c.name;
    }
}

TEST(CommandLine, HelpAndVersionAreTextToPrint) {
    for (const char* option : {"--help", "-h"}) {
        // --port after the help option must not stop the help from being returned.
        const app::CommandLine help = Parse({option, "--port", "ttyUSB0"});
        EXPECT_EQ(help.outcome, Outcome::ShowHelp) << option;
        for (const char* listed : {"--port", "--baud", "--open", "--lang", "--version"})
            EXPECT_TRUE(help.text.contains(QLatin1String(listed))) << option << " lacks " << listed;
        EXPECT_FALSE(help.text.contains(QLatin1String("platform")))
            << "Qt's own options stay out of the help";
        // section with 0, 0 takes the first line. The program name must appear there between
        // spaces, as in a usage line.
        EXPECT_TRUE(help.text.section(QLatin1Char('\n'), 0, 0).contains(QLatin1String(" serialterm ")))
            << option;
    }
    for (const char* option : {"--version", "-v"}) {
        const app::CommandLine version = Parse({option});
        EXPECT_EQ(version.outcome, Outcome::ShowVersion) << option;
        // The version text is exactly the program name, a space, the version and a newline.
        EXPECT_EQ(version.text, QStringLiteral("serialterm %1\n").arg(app::ProgramVersion())) << option;
    }
    // Without this, an empty version would still let the comparison above pass on a bare name.
    EXPECT_FALSE(app::ProgramVersion().isEmpty());
}

// Every mistake is an error with a message naming what was wrong; none starts the program.
TEST(CommandLine, MistakesAreRefusedWithTheReason) {
    const struct {
        const char* name;
        QStringList arguments;
        // Often the offending value itself, such as "fast" or "-9600", so the message shows what
        // was typed.
        const char* named; // a part of the message
    } cases[] = {
        {"unknown_option", {"--bogus"}, "bogus"},
        {"stray_argument", {"ttyUSB0"}, "ttyUSB0"},
        {"port_without_name", {"--port"}, "port"},
        {"empty_port_name", {"--port", " "}, "--port"},
        {"rate_not_a_number", {"--port", "ttyS0", "--baud", "fast"}, "fast"},
        {"rate_zero", {"--port", "ttyS0", "--baud", "0"}, "0"},
        {"rate_negative", {"--port", "ttyS0", "--baud=-9600"}, "-9600"},
        {"rate_beyond_int", {"--port", "ttyS0", "--baud", "99999999999"}, "99999999999"},
        {"rate_with_blank", {"--port", "ttyS0", "--baud", "96 00"}, "96 00"},
        {"rate_without_port", {"--baud", "9600"}, "--port"},
        {"open_without_port", {"--open"}, "--port"},
        {"language_unknown", {"--lang", "fr"}, "fr"},
        {"language_in_capitals", {"--lang", "EN"}, "EN"},
        {"help_with_unknown_option", {"--help", "--bogus"}, "bogus"},
    };
    for (const auto& c : cases) {
        const app::CommandLine line = Parse(c.arguments);
        EXPECT_EQ(line.outcome, Outcome::Error) << c.name;
        EXPECT_TRUE(line.text.contains(QLatin1String(c.named))) << c.name << ": " << line.text.toStdString();
        // Every error also points to --help, which the named pieces alone do not check.
        EXPECT_TRUE(line.text.contains(QLatin1String("--help"))) << c.name;
    }
}

// The help and the messages are printed before the application and its translator exist; they
// are in the language --lang names or, without a valid one, the locale's.
TEST(CommandLine, HelpAndMessagesFollowTheInterfaceLanguage) {
    const QStringList chineseLocale{QStringLiteral("zh-CN")};
    const QStringList englishLocale{QStringLiteral("en-US"), QStringLiteral("en")};
    // english marks rows whose whole text must hold no Chinese characters. expected is a piece of
    // the text in the chosen language.
    const struct {
        const char* name;
        QStringList arguments;
        QStringList uiLanguages;
        Outcome outcome;
        bool english;
        const char* expected; // a part of the text in that language
    } cases[] = {
        {"help_english_locale",
         {"--help"},
         englishLocale,
         Outcome::ShowHelp,
         true,
         "Show this help and exit."},
        {"help_chinese_locale", {"-h"}, chineseLocale, Outcome::ShowHelp, false, "显示本帮助并退出。"},
        {"help_other_locale",
         {"--help"},
         {"de-DE"},
         Outcome::ShowHelp,
         true,
         "--lang <zh|en>  Interface language"},
        {"help_lang_en_over_chinese",
         {"--help", "--lang", "en"},
         chineseLocale,
         Outcome::ShowHelp,
         true,
         "The baud rate"},
        {"help_lang_zh_over_english",
         {"--lang=zh", "--help"},
         englishLocale,
         Outcome::ShowHelp,
         false,
         "波特率"},
        {"help_single_dash_lang",
         {"-lang", "en", "-h"},
         chineseLocale,
         Outcome::ShowHelp,
         true,
         "Show the version"},
        {"mistake_english",
         {"--open"},
         englishLocale,
         Outcome::Error,
         true,
         "serialterm: --baud and --open must be used with --port.\nRun serialterm --help"},
        {"mistake_lang_en",
         {"--lang", "en", "--port", "ttyS0", "--baud", "x"},
         chineseLocale,
         Outcome::Error,
         true,
         "The baud rate must be a positive integer: x"},
        {"mistake_chinese",
         {"stray"},
         chineseLocale,
         Outcome::Error,
         false,
         "多余的参数：stray\n用 serialterm --help"},
        // A language it cannot name leaves the choice to the locale, which tells the mistake.
        {"unknown_lang_english_locale",
         {"--lang", "fr"},
         englishLocale,
         Outcome::Error,
         true,
         "Unsupported interface language: fr (zh or en)"},
        {"unknown_lang_chinese_locale",
         {"--lang", "fr"},
         chineseLocale,
         Outcome::Error,
         false,
         "不支持的界面语言：fr"},
        {"qt_mistake_english_hint",
         {"--lang", "en", "--bogus"},
         chineseLocale,
         Outcome::Error,
         true,
         "Run serialterm --help"},
    };
    // Matches CJK symbols and punctuation, the common ideographs and the fullwidth forms, so a
    // stray fullwidth colon in an English text is caught as well.
    const QRegularExpression chinese(
        QStringLiteral("[\\x{3000}-\\x{303f}\\x{4e00}-\\x{9fff}\\x{ff00}-\\x{ffef}]"));
    for (const auto& c : cases) {
        QStringList arguments = c.arguments;
        arguments.prepend(QStringLiteral("serialterm"));
        // Unlike Parse, this passes uiLanguages, so each row fixes the locale instead of relying
        // on the default.
        const app::CommandLine line = app::ParseCommandLine(arguments, c.uiLanguages);
        EXPECT_EQ(line.outcome, c.outcome) << c.name;
        EXPECT_TRUE(line.text.contains(QString::fromUtf8(c.expected)))
            << c.name << ": " << line.text.toStdString();
        // In English nothing is left in Chinese.
        if (c.english) {
            // The "de-DE" row expects English, so a locale that is neither Chinese nor English
            // falls to English.
            EXPECT_FALSE(line.text.contains(chinese)) << c.name << ": " << line.text.toStdString();
        }
    }
}

} // namespace
