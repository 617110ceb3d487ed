#pragma once
// An X server of the benchmark's own, so that the window is painted and put on a screen the
// way the xcb platform does it, on a machine without a display.
#include <QString>
#include <memory>
#include <sys/types.h>

namespace bench {

// Xvfb on a display number it picks itself, with one screen of the given size; stopped by
// its process id when this goes. Exits the benchmark with a message when Xvfb does not start.
class XvfbServer {
public:
    explicit XvfbServer(const QString& screen = QStringLiteral("1920x1080x24"));
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    const QString& display() const { return m_display; } // ":N"
    // CPU time the server has used so far (user and system), in seconds.
    double cpuSeconds() const;

private:
    void Stop();

    pid_t m_pid = -1;
    QString m_display;
};

// When the first argument is "--xvfb": starts the server, points DISPLAY and the xcb platform
// at it and takes the argument out of argv. Null otherwise (the platform the caller chose).
// Call before the application is made; the server must outlive it.
std::unique_ptr<XvfbServer> StartXvfbIfAsked(int& argc, char** argv);

} // namespace bench
