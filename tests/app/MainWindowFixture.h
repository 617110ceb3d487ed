#pragma once
// A main window in a temporary working folder, with its settings file there, an empty port
// list, a fixed clock, scripted message boxes and a pseudo-terminal as port and device.
#include "app/Main.h"
#include "comm/SerialDevice.h"
#include "tests/support/MessageScript.h"
#include "tests/support/PtyPair.h"

#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

namespace apptest {

// Wraps the platform's devices and records the size of every write request and every byte
// the reader took from the port; a test may shorten the time after which a write that takes
// nothing counts as stalled.
class RecordingDeviceFactory : public comm::SerialDeviceFactory {
public:
    std::unique_ptr<comm::SerialDevice> create() override;
    int created() const { return m_created; } // devices made so far: one per StartComm
    std::vector<std::size_t> writeSizes() const;
    QByteArray readBytes() const;
    void clear();
    void setStallAfter(std::chrono::milliseconds stallAfter);

private:
    friend class RecordingDevice;
    void record(std::size_t size);
    std::optional<std::chrono::milliseconds> stallAfter() const;
    void recordRead(std::span<const char> bytes);
    int m_created = 0; // create() runs on the window's thread
    mutable std::mutex m_mutex;
    std::vector<std::size_t> m_sizes;
    std::optional<std::chrono::milliseconds> m_stallAfter;
    QByteArray m_read;
    std::shared_ptr<comm::SerialDeviceFactory> m_platform = comm::PlatformDeviceFactory();
};

// Runs the event loop until the condition holds or the timeout passed.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 5000);
// Runs the event loop for a while.
void Pump(int ms);

inline const QString kFixedStamp = QStringLiteral("2021-03-02 00:30:05:123");

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the window (the settings and log files as they stand now).
    app::TForm1& CreateWindow();
    app::TForm1& Window() { return m_window ? *m_window : CreateWindow(); }
    void DestroyWindow() { m_window.reset(); }

    template <typename T> T* Find(const char* name) {
        T* found = Window().findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    void Click(const char* buttonName);
    void SetText(const char* controlName, const QString& text); // combo, line or plain edit
    void SetItemIndex(const char* groupName, int index);
    void StartPort(); // on the pseudo-terminal; expects the running state
    void SetSendPane(const QString& text);
    QString SendPane();         // as typed, no-break spaces included
    QStringList LoggedFrames(); // the log's frames, oldest first
    QString SettingsPath() const { return m_dir.filePath(QStringLiteral("vorfi.dll")); }
    QString SysfsRoot() const { return m_dir.filePath(QStringLiteral("sysfs")); }
    QString DeviceFolder() const { return m_dir.filePath(QStringLiteral("dev")); }
    QString LogPath() const { return m_dir.filePath(QStringLiteral("vorsoc.dll")); }
    QString MonitorText() { return Window().Monitor().PaneText(); }

    QTemporaryDir m_dir;
    QString m_previousFolder;
    testsupport::MessageScript m_messages;
    testsupport::PtyPair m_pty;
    std::shared_ptr<RecordingDeviceFactory> m_devices = std::make_shared<RecordingDeviceFactory>();
    monitor::MonitorLimits m_monitorLimits; // of the window CreateWindow makes
    std::function<std::chrono::steady_clock::time_point()> m_fileSendClock; // empty: the steady clock
    int m_quitCalls = 0;
    std::unique_ptr<app::TForm1> m_window;
    // Changes CreateWindow's options last (a test's own addresses, for example).
    std::function<void(app::MainWindowOptions&)> m_adjustOptions;
};

} // namespace apptest
