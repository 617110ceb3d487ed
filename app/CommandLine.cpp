#include "app/CommandLine.h"

#include "app/BuildChoices.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>

namespace app {
namespace {

// The texts' translation context (lupdate finds Text::tr calls).
struct Text {
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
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

CommandLine Failure(const QString& message) {
    CommandLine line;
    line.outcome = CommandLine::Outcome::Error;
    line.text = QStringLiteral("serialterm: %1\n%2\n")
                    .arg(message, Text::tr("用 serialterm --help 查看可用的选项。"));
    return line;
}

// Qt names the program in the usage line after its first argument (a path, or a test's
// name) or, before the application exists, not at all; the line is made again as Qt makes it.
QString HelpText(const QCommandLineParser& parser) {
    QString text = parser.helpText();
    const QString usage = QCoreApplication::translate("QCommandLineParser", "Usage: %1")
                              .arg(QStringLiteral("serialterm [options]"));
    return text.replace(0, text.indexOf(QLatin1Char('\n')), usage);
}

bool IsBaudRate(const QString& text) {
    bool ok = false;
    const int rate = text.toInt(&ok);
    return ok && rate > 0;
}

} // namespace

CommandLine ParseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions); // as Qt's -platform
    parser.setApplicationDescription(
        Text::tr("串口调试终端：打开串口，发送文本或十六进制命令，显示并记录设备返回的数据。"));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  Text::tr("显示本帮助并退出。"));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     Text::tr("显示版本并退出。"));
    const QCommandLineOption port(QStringLiteral("port"),
                                  Text::tr("启动时选择的串口，例如 ttyUSB0、/dev/ttyACM0 或 COM1。"),
                                  QStringLiteral("name"));
    const QCommandLineOption baud(QStringLiteral("baud"), Text::tr("波特率（正整数），与 --port 一起使用。"),
                                  QStringLiteral("N"));
    const QCommandLineOption open(QStringLiteral("open"),
                                  Text::tr("窗口显示后立即启动串口，与 --port 一起使用。"));
    const QCommandLineOption lang(QStringLiteral("lang"),
                                  Text::tr("界面语言：zh（中文）或 en（英文）；默认随系统区域设置。"),
                                  QStringLiteral("zh|en"));
    for (const QCommandLineOption& option : {help, version, port, baud, open, lang})
        parser.addOption(option);
    AddToolkitOptions(parser);

    if (!parser.parse(arguments))
        return Failure(parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return Failure(Text::tr("多余的参数：%1").arg(parser.positionalArguments().join(QLatin1Char(' '))));

    CommandLine line;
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
    if (parser.isSet(port) && line.port.trimmed().isEmpty())
        return Failure(Text::tr("--port 需要一个串口名。"));
    if (parser.isSet(baud) && !IsBaudRate(line.baudRate))
        return Failure(Text::tr("波特率须为正整数：%1").arg(line.baudRate));
    if ((parser.isSet(baud) || line.open) && !parser.isSet(port))
        return Failure(Text::tr("--baud 和 --open 须与 --port 一起使用。"));
    if (parser.isSet(lang) && line.language != QLatin1String("zh") && line.language != QLatin1String("en"))
        return Failure(Text::tr("不支持的界面语言：%1（可选 zh 或 en）").arg(line.language));
    return line;
}

} // namespace app
