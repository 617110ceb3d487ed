// A long hexadecimal line pasted with Ctrl+V into the main window's send pane and into a command
// row of the command window: the GUI thread's CPU time until the pasted text is laid out and
// painted, the longest the event loop was held up, the cost of one key typed after it, and the
// send button on the pasted text (HEX mode, on a pseudo-terminal, until the device end has read
// every byte).
// Usage: QT_QPA_PLATFORM=offscreen bench_paste [sizes in KiB, comma separated (64,256,1024)]
//        bench_paste --xvfb [the same argument]
//        (on the xcb platform: starts Xvfb with a 1920x1080 screen and shows the windows
//        maximised, so that painting costs what it costs on a desktop; the X server's CPU is
//        printed apart)
#include "app/Controls.h"
#include "app/WindowSet.h"
#include "bench/app/ProcStat.h"
#include "bench/app/XvfbServer.h"
#include "commands/CommandWindow.h"
#include "core/SettingsLocation.h"
#include "crc/HexText.h"
#include "tests/support/PtyPair.h"
#include "ui/MessageSeam.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace {

bench::XvfbServer* g_xvfb = nullptr;

// Hexadecimal pairs "000102…" (or "00 01 02 …") up to the given number of characters.
QString HexLine(qsizetype characters, bool blanks) {
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    QString text;
    text.reserve(characters + 3);
    for (unsigned value = 0; text.size() < characters; ++value) {
        text += QChar(kDigits[(value >> 4) & 15]);
        text += QChar(kDigits[value & 15]);
        if (blanks)
            text += QLatin1Char(' ');
    }
    text.truncate(characters);
    if (text.size() % (blanks ? 3 : 2) == 1) // no lone digit at the end
        text.chop(1);
    return text;
}

struct Phase {
    double cpuSeconds = 0; // on the GUI thread
    double xSeconds = 0;   // the X server's, under --xvfb
    qint64 longestMs = 0;  // the longest single pass of the event loop, the event included
};

// Runs the event loop until the condition holds or the time is up, calling tick every 5 ms (a
// tick comes late while an event holds the loop up).
void RunEventLoop(qint64 forMs, const std::function<bool()>& done, const std::function<void()>& tick = {}) {
    QEventLoop loop;
    QElapsedTimer since;
    since.start();
    QTimer heartbeat;
    QObject::connect(&heartbeat, &QTimer::timeout, &loop, [&] {
        if (tick)
            tick();
        if (since.elapsed() >= forMs || (done && done()))
            loop.quit();
    });
    heartbeat.start(5);
    loop.exec();
}

// Sends the event, then runs the event loop for a quiet half second (painting included).
Phase Measure(QWidget& target, QEvent& event) {
    const double cpuBefore = bench::ThreadCpuSeconds();
    const double xBefore = g_xvfb ? g_xvfb->cpuSeconds() : 0;
    QElapsedTimer pass;
    pass.start();
    QCoreApplication::sendEvent(&target, &event);
    Phase phase;
    RunEventLoop(500, {}, [&] {
        phase.longestMs = std::max(phase.longestMs, pass.elapsed());
        pass.start();
    });
    phase.cpuSeconds = bench::ThreadCpuSeconds() - cpuBefore;
    phase.xSeconds = g_xvfb ? g_xvfb->cpuSeconds() - xBefore : 0;
    return phase;
}

void Clear(QWidget& edit) {
    if (auto* line = qobject_cast<QLineEdit*>(&edit))
        line->clear();
    else
        static_cast<QPlainTextEdit&>(edit).clear();
    QCoreApplication::processEvents();
}

qsizetype HeldCharacters(QWidget& edit) {
    if (auto* line = qobject_cast<QLineEdit*>(&edit))
        return line->text().size();
    return static_cast<QPlainTextEdit&>(edit).document()->characterCount() - 1;
}

void PrintPhase(const char* name, const Phase& phase) {
    std::printf("  %-6s %8.3f s CPU, longest pass %6lld ms", name, phase.cpuSeconds,
                static_cast<long long>(phase.longestMs));
    if (g_xvfb)
        std::printf(", X server %.3f s", phase.xSeconds);
    std::printf("\n");
}

// Pastes into the edit, types one more key at its end, and (for the send pane) sends it.
void PasteInto(QWidget& edit, const char* name, qsizetype characters, bool blanks,
               const std::function<void()>& send) {
    const QString text = HexLine(characters, blanks);
    QGuiApplication::clipboard()->setText(text);
    Clear(edit);
    edit.activateWindow();
    edit.setFocus();
    std::printf("%s, %lld KiB %s blanks:\n", name, static_cast<long long>(characters / 1024),
                blanks ? "with" : "without");
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    PrintPhase("paste", Measure(edit, paste));
    const qsizetype held = HeldCharacters(edit);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_0, Qt::NoModifier, QStringLiteral("0"));
    PrintPhase("key", Measure(edit, key));
    if (held != text.size())
        std::printf("  holds %lld of %lld characters\n", static_cast<long long>(held),
                    static_cast<long long>(text.size()));
    QKeyEvent erase(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QCoreApplication::sendEvent(&edit, &erase);
    if (send)
        send();
}

// The send button on the pane's text, until the device end of the pseudo-terminal has read
// every byte.
void SendPane(app::TForm1& window, testsupport::PtyPair& pty, qsizetype expectedBytes) {
    std::atomic<qint64> read{0};
    std::atomic<bool> stop{false};
    std::thread reader([&] {
        while (!stop && read < expectedBytes)
            read += pty.deviceRead(65536, std::chrono::milliseconds(50)).size();
    });
    const double cpuBefore = bench::ThreadCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    window.Button5Click();
    const double clickCpu = bench::ThreadCpuSeconds() - cpuBefore;
    const qint64 clickMs = wall.elapsed();
    RunEventLoop(120000, [&] { return read >= expectedBytes; });
    stop = true;
    reader.join();
    std::printf(
        "  send   %8.3f s CPU in the click (%lld ms), %lld of %lld bytes at the device after %lld ms\n",
        clickCpu, static_cast<long long>(clickMs), static_cast<long long>(read.load()),
        static_cast<long long>(expectedBytes), static_cast<long long>(wall.elapsed()));
}

void ShowMaximised(QWidget& window) {
    window.showMaximized();
    QElapsedTimer wait;
    wait.start();
    while (!(window.windowHandle() && window.windowHandle()->isExposed()) && wait.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

} // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    const std::unique_ptr<bench::XvfbServer> xvfb = bench::StartXvfbIfAsked(argc, argv);
    g_xvfb = xvfb.get();
    QApplication application(argc, argv);
    ui::SetMessageHandler([](const ui::MessageRequest& request) {
        std::fprintf(stderr, "message: %s\n", qPrintable(request.text));
        return ui::MessageAnswer::Ok;
    });
    const QStringList sizes =
        QString::fromLocal8Bit(argc > 1 ? argv[1] : "64,256,1024").split(QLatin1Char(','));

    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("sysfs"));
    core::SetSettingsFilePath(dir.filePath(QStringLiteral("vorfi.dll")));
    app::MainWindowOptions options;
    options.sysfsRoot = dir.filePath(QStringLiteral("sysfs"));
    options.logFileName = dir.filePath(QStringLiteral("vorsoc.dll"));
    options.quitApplication = [] {};
    app::WindowSet windows(options);
    app::TForm1& main = windows.Form1();
    testsupport::PtyPair pty;
    main.findChild<QComboBox*>(QStringLiteral("CmbPortName"))->setEditText(pty.slavePath());
    main.findChild<app::RadioGroup*>(QStringLiteral("RadioGroup1"))->SetItemIndex(1); // HEX
    ShowMaximised(main);
    main.BitBtn1Click();
    if (!main.Connected())
        qFatal("the port did not open");
    auto* sendPane = main.findChild<QPlainTextEdit*>(QStringLiteral("RichEdit2"));
    QWidget& commands = windows.Form9();
    ShowMaximised(commands);
    auto* row = commands.findChild<QLineEdit*>(QStringLiteral("Edit1"));

    for (const QString& size : sizes) {
        const qsizetype characters = size.toLongLong() * 1024;
        for (const bool blanks : {false, true}) {
            main.activateWindow();
            const qsizetype bytes = crc::HexStrToByteStr(HexLine(characters, blanks)).size();
            PasteInto(*sendPane, "send pane", characters, blanks, [&] {
                main.Monitor().ClearPane();
                SendPane(main, pty, bytes);
            });
            commands.activateWindow();
            PasteInto(*row, "command row", characters, blanks, {});
        }
    }
    main.BitBtn1Click();
    return 0;
}
