/*
 * Streams a file to the port in pieces, keeping the queued bytes under a window that adapts to how
 * fast the port finishes requests. Start opens the file and starts the feed timer. Each Feed
 * collects the finished requests from the front of the in-flight queue, feeds their byte count and
 * the time since the last feed into the window, then reads and queues pieces until the window is
 * full. End stops the timer, closes the file, emits ended and freezes Elapsed.
 */
#include "app/FileSender.h"

#include "app/FileSendRules.h"
#include "comm/SerialComm.h"

#include <QFileInfo>

namespace app {

FileSender::FileSender(comm::TComm& port, Clock clock, QObject* parent)
    : QObject(parent), m_port(port), m_clock(std::move(clock)), m_feedTimer(this) {
    m_feedTimer.setObjectName(QStringLiteral("FileSendTimer"));
    m_feedTimer.setInterval(kFileSendFeedInterval);
    connect(&m_feedTimer, &QTimer::timeout, this, &FileSender::Feed);
}

FileSender::~FileSender() = default;

bool FileSender::Start(const QString& fileName) {
    // A device or a pipe could block the window on a read, or never end.
    if (!QFileInfo(fileName).isFile())
        return false;
    m_file.setFileName(fileName);
    if (!m_file.open(QIODevice::ReadOnly))
        return false;
    m_active = true;
    m_total = m_file.size();
    m_window = InitialFileSendWindow(m_port.BaudRate());
    // Both times start at the same instant, so the first Feed just below measures from here: it
    // finds nothing queued, learns nothing, and fills the first window.
    m_started = m_lastFeed = m_clock();
    m_feedTimer.start();
    Feed();
    return true;
}

void FileSender::Cancel() {
    if (m_active)
        End(FileSendEnd::Cancelled);
}

std::chrono::milliseconds FileSender::Elapsed() const {
    // Before any Start both times hold their default value, so the result is zero.
    const auto until = m_active ? m_clock() : m_ended;
    return std::chrono::duration_cast<std::chrono::milliseconds>(until - m_started);
}

void FileSender::Feed() {
    if (!m_active)
        return;
    // A stop drops what is queued and marks it finished: those bytes never went out.
    if (!m_port.Connected()) {
        End(FileSendEnd::PortClosed);
        return;
    }
    const auto now = m_clock();
    AdjustWindow(CollectFinished(), now);
    m_lastFeed = now;
    if (!TopUp())
        return;
    emit progressed();
    if (m_atEnd && m_inFlight.empty())
        End(FileSendEnd::Done);
}

qint64 FileSender::CollectFinished() {
    qint64 finished = 0;
    // Only the front is checked: a later request that finished first is counted once all before it
    // have, so the written count grows in queue order.
    while (!m_inFlight.empty() && m_port.RequestFinished(m_inFlight.front().request)) {
        finished += m_inFlight.front().size;
        m_inFlight.pop_front();
    }
    m_inFlightBytes -= finished;
    m_written += finished;
    return finished;
}

void FileSender::AdjustWindow(qint64 finished, std::chrono::steady_clock::time_point now) {
    if (finished == 0 && m_inFlight.empty())
        return; // nothing was queued: nothing learnt
    const bool drained = m_inFlight.empty() && !m_atEnd;
    const double seconds = std::chrono::duration<double>(now - m_lastFeed).count();
    // Example: 4000 bytes finished over 0.5 s give a sample of 8000 B/s, and with an earlier rate
    // of 5000 the new rate is 0.7·5000 + 0.3·8000 = 5900. A drained queue is skipped because the
    // line sat idle part of the interval, and a zero interval would divide by zero.
    if (!drained && seconds > 0) {
        const double sample = static_cast<double>(finished) / seconds;
        m_rate = m_rate == 0 ? sample : 0.7 * m_rate + 0.3 * sample;
    }
    m_window = NextFileSendWindow(m_window, drained, m_rate);
}

bool FileSender::TopUp() {
    while (!m_atEnd && m_inFlightBytes < m_window) {
        // A piece refused as Full stays in m_held and is offered again before anything more is
        // read, so no bytes are skipped.
        if (m_held.isEmpty()) {
            m_held.resize(FileSendChunkSize(m_window));
            const qint64 read = m_file.read(m_held.data(), m_held.size());
            if (read < 0) {
                End(FileSendEnd::ReadFailed);
                return false;
            }
            m_held.truncate(read);
            if (read == 0) {
                m_atEnd = true;
                break;
            }
        }
        switch (m_port.WriteCommRequests({m_held})) {
        case comm::WriteQueueStatus::Queued:
            m_inFlight.push_back({m_port.LastQueuedRequest(), m_held.size()});
            m_inFlightBytes += m_held.size();
            m_queued += m_held.size();
            m_held.clear();
            break;
        case comm::WriteQueueStatus::Full:
            return true; // room comes as the writer goes on
        case comm::WriteQueueStatus::PortClosed:
            End(FileSendEnd::PortClosed);
            return false;
        case comm::WriteQueueStatus::PortFailed:
        case comm::WriteQueueStatus::TooLarge:
        case comm::WriteQueueStatus::Invalid:
            End(FileSendEnd::PortFailed);
            return false;
        }
    }
    return true;
}

void FileSender::End(FileSendEnd end) {
    m_active = false;
    m_ended = m_clock();
    m_feedTimer.stop();
    m_file.close();
    m_held.clear();
    emit ended(end);
}

} // namespace app
