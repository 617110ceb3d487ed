/*
 * Provides the main-window test fixture and a device factory that records port traffic.
 * RecordingDeviceFactory wraps the platform's factory, and each device it creates is a
 * RecordingDevice. That device forwards every call to the real device while reporting write sizes
 * and received bytes back to the factory under the factory's mutex. MainWindowTest::SetUp moves
 * into a temporary folder, points the settings file there and fixes the clock. CreateWindow then
 * builds TForm1 from those paths and the recording factory. TearDown destroys the window before
 * restoring the clock and the folder. WaitUntil and Pump drive the event loop so queued signals
 * can run during a test.
 */
#include "tests/app/MainWindowFixture.h"

#include "app/Controls.h"
#include "core/SettingsLocation.h"
#include "core/TimeStamp.h"
#include "tests/support/ForwardingDevice.h"
#include "ui/PlainTextEdits.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>

namespace apptest {

// A device that forwards to the platform device and reports what passes through it to the factory
// that made it.
class RecordingDevice : public testsupport::ForwardingDevice {
public:
    RecordingDevice(std::unique_ptr<comm::SerialDevice> inner, RecordingDeviceFactory& owner)
        : ForwardingDevice(std::move(inner)), m_owner(owner) {}
    comm::WriteStatus write(const char* data, std::size_t size, const comm::WriteWatch& watch) override {
        m_owner.record(size);
        // The caller's watch is copied, so a stall time set by the test only affects this
        // forwarded request.
        comm::WriteWatch shortened = watch;
        if (const std::optional<std::chrono::milliseconds> stallAfter = m_owner.stallAfter())
            shortened.stallAfter = *stallAfter;
        return ForwardingDevice::write(data, size, shortened);
    }
    comm::ReadResult readChunk(std::size_t chunkSize) override {
        const comm::ReadResult result = ForwardingDevice::readChunk(chunkSize);
        // Only Data results carry bytes, so results with any other status add nothing to the
        // record.
        if (result.status == comm::ReadStatus::Data)
            m_owner.recordRead(result.data);
        return result;
    }

private:
    // A plain reference: the factory must outlive every device it created. The fixture keeps the
    // factory in a shared_ptr for its whole life.
    RecordingDeviceFactory& m_owner;
};

// Counts each creation and wraps a new platform device, so every StartComm gives a fresh recording
// device.
std::unique_ptr<comm::SerialDevice> RecordingDeviceFactory::create() {
    ++m_created;
    return std::make_unique<RecordingDevice>(m_platform->create(), *this);
}

// Returns copies taken under the mutex, so a test can read them while devices are still adding
// entries.
std::vector<std::size_t> RecordingDeviceFactory::writeSizes() const {
    std::lock_guard lock(m_mutex);
    return m_sizes;
}

QByteArray RecordingDeviceFactory::readBytes() const {
    std::lock_guard lock(m_mutex);
    return m_read;
}

// Empties both records under one lock, so a test can measure only what happens after this call.
void RecordingDeviceFactory::clear() {
    std::lock_guard lock(m_mutex);
    m_sizes.clear();
    m_read.clear();
}

void RecordingDeviceFactory::recordRead(std::span<const char> bytes) {
    std::lock_guard lock(m_mutex);
    m_read.append(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

void RecordingDeviceFactory::setStallAfter(std::chrono::milliseconds stallAfter) {
    std::lock_guard lock(m_mutex);
    m_stallAfter = stallAfter;
}

std::optional<std::chrono::milliseconds> RecordingDeviceFactory::stallAfter() const {
    std::lock_guard lock(m_mutex);
    return m_stallAfter;
}

void RecordingDeviceFactory::record(std::size_t size) {
    std::lock_guard lock(m_mutex);
    m_sizes.push_back(size);
}

// Checks the condition before each round, so a condition already true returns at once without
// processing events. Otherwise each round processes events for up to 5 ms and sleeps 1 ms. It
// returns false once more than timeoutMs has passed with the condition still false.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

// Unlike WaitUntil, this keeps processing events for the whole period, whatever happens.
void Pump(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
}

// Working in a temporary folder keeps settings and log files out of the real folders. The empty
// sysfs and dev folders give the window an empty port list. The clock source returns a fixed UTC
// instant, so stamps do not depend on the wall clock.
void MainWindowTest::SetUp() {
    ASSERT_TRUE(m_dir.isValid());
    m_previousFolder = QDir::currentPath();
    QDir::setCurrent(m_dir.path());
    QDir(m_dir.path()).mkdir(QStringLiteral("sysfs"));
    QDir(m_dir.path()).mkdir(QStringLiteral("dev"));
    core::SetSettingsFilePath(SettingsPath());
    const auto utc = std::chrono::sys_days{std::chrono::year{2021} / 3 / 1} + std::chrono::hours(16) +
                     std::chrono::minutes(30) + std::chrono::seconds(5) + std::chrono::milliseconds(123);
    core::Clock::SetSourceForTesting([utc] { return core::SystemTime(utc); });
}

// The window is destroyed first, while the clock and the current folder are still what it was
// built with. Only then are both restored.
void MainWindowTest::TearDown() {
    m_window.reset();
    core::Clock::SetSourceForTesting({});
    QDir::setCurrent(m_previousFolder);
}

// The window is built from the files as they stand on disk when this runs. fileSendClock is
// replaced only if a test set it. m_adjustOptions runs last, so its changes override every option
// set above.
app::TForm1& MainWindowTest::CreateWindow() {
    app::MainWindowOptions options;
    options.sysfsRoot = SysfsRoot();
    options.deviceFolder = DeviceFolder();
    options.logFileName = LogPath();
    options.monitorLimits = m_monitorLimits;
    options.quitApplication = [this] { ++m_quitCalls; };
    options.deviceFactory = m_devices;
    if (m_fileSendClock)
        options.fileSendClock = m_fileSendClock;
    if (m_adjustOptions)
        m_adjustOptions(options);
    m_window = std::make_unique<app::TForm1>(options);
    return *m_window;
}

void MainWindowTest::Click(const char* buttonName) {
    auto* button = Find<QAbstractButton>(buttonName);
    ASSERT_NE(button, nullptr);
    button->click();
}

// Chooses how to set text by the control's actual type: combo box edit text, line edit or plain
// text pane. Any other control type fails the test.
void MainWindowTest::SetText(const char* controlName, const QString& text) {
    QWidget* control = Find<QWidget>(controlName);
    if (auto* combo = qobject_cast<QComboBox*>(control))
        combo->setEditText(text);
    else if (auto* line = qobject_cast<QLineEdit*>(control))
        line->setText(text);
    else if (auto* pane = qobject_cast<QPlainTextEdit*>(control))
        pane->setPlainText(text);
    else
        ADD_FAILURE() << "no text control " << controlName;
}

void MainWindowTest::SetItemIndex(const char* groupName, int index) {
    Find<app::RadioGroup>(groupName)->SetItemIndex(index);
}

// If the port fails to start, the assertion shows the last scripted message box text, which
// usually names the reason.
void MainWindowTest::StartPort() {
    SetText("CmbPortName", m_pty.slavePath());
    Click("BitBtn1");
    ASSERT_TRUE(Window().Connected()) << m_messages.lastText().toStdString();
    ASSERT_TRUE(Window().RunningShown());
}

void MainWindowTest::SetSendPane(const QString& text) {
    SetText("RichEdit2", text);
}

// Reads the SCMD column of Products2 through the window's own log connection. Ordering by SID
// returns the frames oldest first.
QStringList MainWindowTest::LoggedFrames() {
    QStringList frames;
    QSqlQuery query(QSqlDatabase::database(Window().LogConnectionName()));
    EXPECT_TRUE(query.exec("SELECT SCMD FROM Products2 ORDER BY SID"));
    while (query.next())
        frames.append(query.value(0).toString());
    return frames;
}

QString MainWindowTest::SendPane() {
    return ui::RawPlainText(*Find<QPlainTextEdit>("RichEdit2"));
}

} // namespace apptest
