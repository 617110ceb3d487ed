#pragma once
// What happens to every received chunk, in one place: cut into frames; each frame stamped,
// shown as an "RX: " entry (in the hex dump view: "RX: " and the stamp, then the frame's dump
// rows), written to the log (one insert per frame, in order) and counted.
// The window hands in where entries go and how a log failure is told, so the path runs and is
// tested without a window or a port.
#include "app/ReceiveFraming.h"
#include "core/TimeStamp.h"

#include <QByteArrayView>
#include <QString>
#include <functional>

namespace datalog {
class LogDatabase;
}

namespace app {

class ReceivePath {
public:
    using ShowEntry = std::function<void(const QString& entry)>;
    using ReportLogFailure = std::function<void(const QString& message)>;
    // Told every frame after it is shown (HEX frames as their hexadecimal text), e.g. the plot.
    using FrameListener = std::function<void(const QString& frameText, bool hexMode)>;

    // stamps is shared with the send path's echo, so both read one cache.
    ReceivePath(core::StampCache& stamps, ShowEntry showEntry, ReportLogFailure reportLogFailure);

    // nullptr or a closed log: frames are shown and counted, not logged.
    void SetLog(datalog::LogDatabase* log) { m_log = log; }
    void SetFrameListener(FrameListener listener) { m_frameListener = std::move(listener); }

    // One chunk as the port delivered it; returns how many frames it completed.
    int Receive(QByteArrayView chunk, const ReceiveOptions& options, bool timeStamps);

    qint64 FrameCount() const { return m_frameCount; }
    void ResetFrameCount() { m_frameCount = 0; }
    // A failing log is told once, then again only after this (each time the port starts).
    void RearmLogFailureReport() { m_logFailureReported = false; }
    const QString& DataBuffStr() const { return m_frames.DataBuffStr(); }

private:
    void AcceptFrame(const QString& frameText, const ReceiveOptions& options, bool timeStamps);

    core::StampCache& m_stamps;
    ShowEntry m_showEntry;
    ReportLogFailure m_reportLogFailure;
    FrameListener m_frameListener;
    datalog::LogDatabase* m_log = nullptr;
    FrameAssembler m_frames;
    qint64 m_frameCount = 0;
    bool m_logFailureReported = false;
};

} // namespace app
