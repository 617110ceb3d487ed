/*
 * Parses the arguments twice. A first parse only reads --lang, from which ChosenLanguage picks the
 * interface language. A second parse, whose option descriptions are translated through that
 * language's translator, decides the outcome. Parse errors, help and version return early with
 * their text; otherwise the values are checked and returned with outcome Run. Qt's own options are
 * registered hidden so that the parser accepts them.
 */
#include "app/CommandLine.h"

#include "app/BuildChoices.h"
#include "app/Translation.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>
#include <memory>

namespace app {
namespace {

// The help and the messages in the interface language. They are made before the application,
// and so any installed translator, exists: the translator is used directly.
class Texts {
public:
    // When LoadTranslator yields no translator, operator() falls back to the source text.
    explicit Texts(Language language) : m_translator(LoadTranslator(language)) {}
    // `source` is marked with QT_TRANSLATE_NOOP("CommandLine", …) where it is written.
    QString operator()(const char* source) const {
        // An empty translation means there is none for this source, so the UTF-8 source is shown
        // instead.
        const QString text = m_translator ? m_translator->translate("CommandLine", source) : QString();
        return text.isEmpty() ? QString::fromUtf8(source) : text;
    }

private:
    std::unique_ptr<QTranslator> m_translator;
};

// The same option objects given to addOption are kept so that isSet and value can query them after
// parsing.
struct Options {
    QCommandLineOption help;
    QCommandLineOption version;
    QCommandLineOption port;
    QCommandLineOption baud;
    QCommandLineOption open;
    QCommandLineOption lang;
};

// QApplication takes these from the command line itself; they are declared (and hidden) here
// only so that they are not refused as unknown.
const char* const kToolkitValueOptions[] = {"platform",
                                            "platformpluginpath",
                                            "platformtheme",
                                            "plugin",
                                            "qwindowgeometry",
                                            "qwindowicon",
                                            "qwindowtitle",
                                            "session",
                                            "style",
                                            "stylesheet",
                                            "display",
                                            "geometry",
                                            "title",
                                            "name",
                                            "visual",
                                            "ncols",
                                            "cmap",
                                            "qmljsdebugger"};
const char* const kToolkitFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

// Value options take an argument, so in "-style fusion" the word "fusion" is consumed rather than
// left as a positional argument, which would be refused as extra.
void AddToolkitOptions(QCommandLineParser& parser) {
    for (const char* name : kToolkitValueOptions) {
        QCommandLineOption option(QLatin1String(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : kToolkitFlags) {
        QCommandLineOption option{QString(QLatin1String(name))};
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

// The message follows "serialterm: ", and a hint pointing to --help comes on the next line; each
// line ends with a newline.
CommandLine Failure(const QString& message, const Texts& texts) {
    CommandLine line;
    line.outcome = CommandLine::Outcome::Error;
    line.text =
        QStringLiteral("serialterm: %1\n%2\n")
            .arg(message, texts(QT_TRANSLATE_NOOP("CommandLine", "用 serialterm --help 查看可用的选项。")));
    return line;
}

// Qt names the program in the usage line after its first argument (a path, or a test's
// name) or, before the application exists, not at all; the line is made again as Qt makes it.
QString HelpText(const QCommandLineParser& parser) {
    QString text = parser.helpText();
    const QString usage = QCoreApplication::translate("QCommandLineParser", "Usage: %1")
                              .arg(QStringLiteral("serialterm [options]"));
    // Only the first line, up to but not including its newline, is replaced; the rest of Qt's help
    // text stays.
    return text.replace(0, text.indexOf(QLatin1Char('\n')), usage);
}

// Only a whole number above zero passes: "9600" does, while "0", "-1", "9600x" and "" fail, as
// does a number too large for int.
bool IsBaudRate(const QString& text) {
    bool ok = false;
    const int rate = text.toInt(&ok);
    return ok && rate > 0;
}

// The program's options described in the texts' language, and Qt's own, added to the parser.
Options AddOptions(QCommandLineParser& parser, const Texts& texts) {
    // Single-dash words such as -port or -platform are read as long options rather than as
    // clusters of one-letter options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions); // as Qt's -platform
    parser.setApplicationDescription(texts(QT_TRANSLATE_NOOP(
        "CommandLine", "串口调试终端：打开串口，发送文本或十六进制命令，显示并记录设备返回的数据。")));
    const Options options{
        QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")},
                           texts(QT_TRANSLATE_NOOP("CommandLine", "显示本帮助并退出。"))),
        QCommandLineOption({QStringLiteral("v"), QStringLiteral("version")},
                           texts(QT_TRANSLATE_NOOP("CommandLine", "显示版本并退出。"))),
        QCommandLineOption(
            QStringLiteral("port"),
            texts(QT_TRANSLATE_NOOP("CommandLine", "启动时选择的串口，例如 ttyUSB0、/dev/ttyACM0 或 COM1。")),
            QStringLiteral("name")),
        QCommandLineOption(QStringLiteral("baud"),
                           texts(QT_TRANSLATE_NOOP("CommandLine", "波特率（正整数），与 --port 一起使用。")),
                           QStringLiteral("N")),
        QCommandLineOption(
            QStringLiteral("open"),
            texts(QT_TRANSLATE_NOOP("CommandLine", "窗口显示后立即启动串口，与 --port 一起使用。"))),
        QCommandLineOption(QStringLiteral("lang"),
                           texts(QT_TRANSLATE_NOOP(
                               "CommandLine", "界面语言：zh（中文）或 en（英文）；默认随系统区域设置。")),
                           QStringLiteral("zh|en")),
    };
    for (const QCommandLineOption& option :
         {options.help, options.version, options.port, options.baud, options.open, options.lang})
        parser.addOption(option);
    AddToolkitOptions(parser);
    return options;
}

// --lang's value, from a first parse whose texts do not matter; its mistakes are told by the
// second parse, in the language chosen.
QString LanguageArgument(const QStringList& arguments) {
    // The parse result is not checked: whatever this parser found for --lang, or an empty string,
    // goes to ChosenLanguage. The Chinese texts here are never shown.
    QCommandLineParser parser;
    const Options options = AddOptions(parser, Texts(Language::Chinese));
    parser.parse(arguments);
    return parser.value(options.lang);
}

} // namespace

CommandLine ParseCommandLine(const QStringList& arguments) {
    return ParseCommandLine(arguments, QLocale::system().uiLanguages());
}

CommandLine ParseCommandLine(const QStringList& arguments, const QStringList& uiLanguages) {
    // The language must be known before AddOptions, because the descriptions are translated as the
    // options are made.
    const Texts texts(ChosenLanguage(LanguageArgument(arguments), uiLanguages));
    QCommandLineParser parser;
    const Options options = AddOptions(parser, texts);
    const auto& [help, version, port, baud, open, lang] = options;

    // Unknown options and options missing their value end here, with Qt's own error text.
    if (!parser.parse(arguments))
        return Failure(parser.errorText(), texts);
    // Any extra word is refused: "serialterm ttyUSB0" gives "多余的参数：ttyUSB0".
    if (!parser.positionalArguments().isEmpty())
        return Failure(texts(QT_TRANSLATE_NOOP("CommandLine", "多余的参数：%1"))
                           .arg(parser.positionalArguments().join(QLatin1Char(' '))),
                       texts);

    CommandLine line;
    // Help is checked before version, so "-h -v" prints help; both win over the checks of port,
    // baud, open and lang below.
    if (parser.isSet(help)) {
        line.outcome = CommandLine::Outcome::ShowHelp;
        line.text = HelpText(parser);
        return line;
    }
    if (parser.isSet(version)) {
        line.outcome = CommandLine::Outcome::ShowVersion;
        line.text = QStringLiteral("serialterm %1\n").arg(ProgramVersion());
        return line;
    }
    line.port = parser.value(port);
    line.baudRate = parser.value(baud);
    line.open = parser.isSet(open);
    line.language = parser.value(lang);
    // A blank value such as "  " is refused. An absent --port stays empty, which means the
    // remembered port.
    if (parser.isSet(port) && line.port.trimmed().isEmpty())
        return Failure(texts(QT_TRANSLATE_NOOP("CommandLine", "--port 需要一个串口名。")), texts);
    if (parser.isSet(baud) && !IsBaudRate(line.baudRate))
        return Failure(texts(QT_TRANSLATE_NOOP("CommandLine", "波特率须为正整数：%1")).arg(line.baudRate),
                       texts);
    // "--baud 9600" or "--open" without --port fails here, even when the rate itself passed
    // IsBaudRate.
    if ((parser.isSet(baud) || line.open) && !parser.isSet(port))
        return Failure(texts(QT_TRANSLATE_NOOP("CommandLine", "--baud 和 --open 须与 --port 一起使用。")),
                       texts);
    // The error for a bad value such as "fr" is written in the language that was chosen without
    // it.
    if (parser.isSet(lang) && line.language != QLatin1String("zh") && line.language != QLatin1String("en"))
        return Failure(texts(QT_TRANSLATE_NOOP("CommandLine", "不支持的界面语言：%1（可选 zh 或 en）"))
                           .arg(line.language),
                       texts);
    return line;
}

} // namespace app
