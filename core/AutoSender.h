#pragma once
// Sending on a timer: the main window's automatic sending, each command row and each wave
// generator. A tick is skipped while this sender's own newest request is still queued or being
// written, so a period shorter than the line needs never lets the writer's queue grow, and
// senders that tick together never starve one another: each has at most one tick's requests
// outstanding. A tick whose send the port refuses stops the sender and says so
// (sendRefused), so its window shows it stopped.
//
// Threading: the creating thread only (the timer's).
#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>

namespace core {

class MainWindowAccess;

class AutoSender : public QObject {
    Q_OBJECT
public:
    // send runs for every tick that is not skipped and sends through port (or sends nothing);
    // it must not throw: windows hand in a guarded body. The timer carries timerName as its
    // object name.
    AutoSender(MainWindowAccess& port, std::function<void()> send, const QString& timerName,
               QObject* parent = nullptr);

    // A period of 0 or less stops the timer: a zero interval would fire on every pass of the
    // event loop.
    void start(int periodMs);
    void stop();
    bool isActive() const { return m_timer.isActive(); }
    QTimer& timer() { return m_timer; }

    // One tick, as the timer runs it.
    void tick();
    // Ticks skipped because this sender's own request was still outstanding.
    qint64 skippedTicks() const { return m_skippedTicks; }

signals:
    // A tick's send was refused; the timer is stopped already.
    void sendRefused();

private:
    MainWindowAccess& m_port;
    std::function<void()> m_send;
    QTimer m_timer;
    std::uint64_t m_ownRequest = 0; // the newest request of this sender's last sending tick
    qint64 m_skippedTicks = 0;
};

} // namespace core
