#pragma once
// What the comm tests share: waiting for a condition while the event loop runs, a record
// of every event a TComm raised, a second descriptor on the port for looking at its
// terminal settings, and a clock the test moves.
#include "comm/MonotonicClock.h"
#include "comm/SerialComm.h"
#include "comm/SerialDevice.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QThread>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <termios.h>
#include <thread>

namespace commtest {

// Runs the event loop until `condition` holds or `timeout` passes; returns the condition.
bool WaitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::seconds(10));

// Delivers everything already queued for this thread, whether a wake-up or the port's
// poll brings it.
void DeliverPosted();
// One pass over the events posted so far: one turn of the port's receiver at most.
void DeliverOneTurn();

// Waits for `condition` while this thread delivers no events at all, as a user-interface
// thread busy elsewhere; returns the condition.
bool WaitWithoutEvents(const std::function<bool()>& condition,
                       std::chrono::milliseconds timeout = std::chrono::seconds(10));

// Records the events of one TComm, and whether each arrived on the thread that created it.
class EventRecorder {
public:
    explicit EventRecorder(comm::TComm& port);

    QByteArray received() const; // all chunks, joined
    qsizetype receivedSize() const { return m_receivedSize; }

    QList<QByteArray> chunks;
    QList<std::uint32_t> errors;
    QList<std::uint32_t> modemEvents;
    QList<std::uint32_t> modemLines; // OnModemLinesChange
    QList<bool> breaksSent;          // OnBreakSent
    int hangups = 0;
    QStringList lostReasons; // TComm::LostReason() at each hang-up
    int connects = 0;        // OnConnected
    int sendDataEmpty = 0;
    QList<bool> writeStalls; // OnWriteStalled: true stalled, false moving again
    int eventsOffThread = 0; // events raised on any other thread than the creating one

private:
    void noteThread();
    QThread* m_creatingThread;
    qsizetype m_receivedSize = 0;
};

// Another descriptor on the same terminal, opened before the component takes the port
// exclusively: the test reads the line settings through it and can stop the output.
class TerminalView {
public:
    explicit TerminalView(const QString& path);
    ~TerminalView();
    TerminalView(const TerminalView&) = delete;
    TerminalView& operator=(const TerminalView&) = delete;

    termios settings() const;
    std::uint32_t outputBaud() const; // from termios2: any rate, standard or not
    int inputWaiting() const;         // bytes received that nobody has read yet
    int fd() const { return m_fd; }

private:
    int m_fd = -1;
};

// The device sending `bytes` on the master of a pseudo-terminal from a thread of its own, as
// fast as the terminal takes them. Stopping (or destruction) ends it even while the terminal
// is full.
class DeviceFlood {
public:
    DeviceFlood(int masterFd, QByteArray bytes);
    ~DeviceFlood() { stop(); }
    DeviceFlood(const DeviceFlood&) = delete;
    DeviceFlood& operator=(const DeviceFlood&) = delete;

    bool finished() const { return m_finished.load(); } // every byte written
    void stop();

private:
    void run();
    int m_master;
    int m_savedFlags;
    QByteArray m_bytes;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_finished{false};
    std::thread m_thread;
};

// A clock that moves only when the test moves it (Frozen), or that runs with the steady
// clock plus what the test adds (Steady). Either can be set to move on by a step at every
// look, so that whoever reads it sees that much time pass between any two of its looks.
class TestClock final : public comm::MonotonicClock {
public:
    enum class Base { Frozen, Steady };
    explicit TestClock(Base base = Base::Frozen) : m_base(base) {}

    time_point now() const override;
    void advance(std::chrono::nanoseconds by) { m_offset.fetch_add(by.count()); }
    void advanceOnEveryLook(std::chrono::nanoseconds by) { m_step.store(by.count()); }
    int looks() const { return m_looks.load(); } // calls of now() so far

private:
    const Base m_base;
    const time_point m_origin = time_point{} + std::chrono::hours(1);
    mutable std::atomic<std::int64_t> m_offset{0}; // nanoseconds
    std::atomic<std::int64_t> m_step{0};
    mutable std::atomic<int> m_looks{0};
};

// Makes the platform's devices, timed by a TestClock that runs with the steady clock, and
// tells whether a device's reader waits for the receiver to catch up (in waitForWake): then
// it leaves further bytes in the driver until woken.
class WatchedPlatformDevices final : public comm::SerialDeviceFactory {
public:
    std::unique_ptr<comm::SerialDevice> create() override;

    TestClock& clock() { return *m_clock; }
    bool readerWaitsForWake() const { return m_readerWaitsForWake->load(); }

private:
    const std::shared_ptr<TestClock> m_clock = std::make_shared<TestClock>(TestClock::Base::Steady);
    const std::shared_ptr<comm::SerialDeviceFactory> m_platform = comm::PlatformDeviceFactory(m_clock);
    const std::shared_ptr<std::atomic<bool>> m_readerWaitsForWake =
        std::make_shared<std::atomic<bool>>(false);
};

// Bytes 0..250 repeating from an offset: a prime period shows a lost or repeated chunk.
QByteArray Pattern(qsizetype size, int offset = 0);

} // namespace commtest
