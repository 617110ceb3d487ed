#pragma once
// Sends a file's bytes unchanged through the port component, a piece at a time: the file is
// read as the port takes it, never whole, and each piece is queued as a write request of its
// own. The sender keeps a window of bytes queued (app/FileSendRules.h) and, every feed
// interval, collects the requests the port has finished (by their numbers, so other senders'
// requests in between do not confuse it) and queues more. A full queue only delays it.
//
// Threading: the creating thread only (the port component's).
#include "app/FileSendRules.h"

#include <QFile>
#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>

namespace comm {
class TComm;
}

namespace app {

class FileSender : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    explicit FileSender(comm::TComm& port, Clock clock = std::chrono::steady_clock::now,
                        QObject* parent = nullptr);
    ~FileSender() override;

    // Opens the file and queues the first pieces; false (nothing sent) when it is no regular
    // file or cannot be opened for reading. A file of no bytes ends Done at once.
    bool Start(const QString& fileName);
    // Ends the send (ended(Cancelled)) unless it has ended already.
    void Cancel();

    bool Active() const { return m_active; }
    QString FileName() const { return m_file.fileName(); }
    qint64 Total() const { return m_total; }     // the file's size at the start
    qint64 Queued() const { return m_queued; }   // handed to the port
    qint64 Written() const { return m_written; } // of those, finished by the port
    std::chrono::milliseconds Elapsed() const;
    qint64 Window() const { return m_window; }

    // One feed, as the sender's timer runs it.
    void Feed();

signals:
    void progressed();
    void ended(app::FileSendEnd end);

private:
    qint64 CollectFinished();
    void AdjustWindow(qint64 finished, std::chrono::steady_clock::time_point now);
    bool TopUp(); // false when the send ended
    void End(FileSendEnd end);

    struct InFlight {
        std::uint64_t request;
        qint64 size;
    };

    comm::TComm& m_port;
    Clock m_clock;
    QFile m_file;
    QTimer m_feedTimer;
    bool m_active = false;
    bool m_atEnd = false;
    qint64 m_total = 0;
    qint64 m_queued = 0;
    qint64 m_written = 0;
    qint64 m_window = 0;
    double m_rate = 0; // bytes per second while the line was busy
    std::deque<InFlight> m_inFlight;
    qint64 m_inFlightBytes = 0;
    QByteArray m_held; // read, but the queue had no room for it yet
    std::chrono::steady_clock::time_point m_started;
    std::chrono::steady_clock::time_point m_lastFeed;
    std::chrono::steady_clock::time_point m_ended;
};

} // namespace app
