#pragma once
// The program's command line: --help, --version, --port NAME [--baud N] [--open], --lang zh|en.
// Parsed from the raw arguments before the application exists, so --help and --version work
// without a display. Qt's own options (-platform, -style, …) are accepted and left to Qt.
#include <QString>
#include <QStringList>

namespace app {

struct CommandLine {
    enum class Outcome {
        Run,         // start the program with the options below
        ShowHelp,    // print text on standard output, exit 0
        ShowVersion, // print text on standard output, exit 0
        Error        // print text on standard error, exit kBadArgumentsStatus
    };
    Outcome outcome = Outcome::Run;
    QString text;     // what to print for every outcome but Run
    QString port;     // empty: the remembered port
    QString baudRate; // empty: the remembered rate
    bool open = false;
    QString language; // "zh", "en", or empty for the locale's choice
};

inline constexpr int kBadArgumentsStatus = 2;

// arguments[0] is the program's name, as in argv. The help and the messages are in the language
// --lang names or, without a valid one, the language for the system locale.
CommandLine ParseCommandLine(const QStringList& arguments);
// The same with the user's preferred interface languages given (as QLocale::uiLanguages).
CommandLine ParseCommandLine(const QStringList& arguments, const QStringList& uiLanguages);

} // namespace app
