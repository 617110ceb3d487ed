/*
 * Each chunk goes through FrameAssembler, and every frame it completes goes to AcceptFrame in
 * order. AcceptFrame stamps the frame, counts it, shows it through the window's callback and tells
 * the listener. It then logs the frame when an open log is set. A failing log is reported through
 * the other callback only once until RearmLogFailureReport clears the flag.
 */
#include "app/ReceivePath.h"

#include "app/SendLogic.h"
#include "crc/HexText.h"
#include "datalog/LogDatabase.h"
#include "monitor/HexDump.h"

#include <exception>

namespace app {

ReceivePath::ReceivePath(core::StampCache& stamps, ShowEntry showEntry, ReportLogFailure reportLogFailure)
    : m_stamps(stamps), m_showEntry(std::move(showEntry)), m_reportLogFailure(std::move(reportLogFailure)) {}

int ReceivePath::Receive(QByteArrayView chunk, const ReceiveOptions& options, bool timeStamps) {
    // Under newline splitting, a chunk without a line feed completes nothing: this returns 0 and
    // its text waits in DataBuffStr.
    const QStringList frames = m_frames.AddChunk(chunk, options);
    for (const QString& frame : frames)
        AcceptFrame(frame, options, timeStamps);
    return static_cast<int>(frames.size());
}

void ReceivePath::AcceptFrame(const QString& frameText, const ReceiveOptions& options, bool timeStamps) {
    // One stamp per frame, taken before anything else, so the shown entry and the logged row carry
    // the same time.
    const QString stamp = timeStamps ? m_stamps.Now() : QString();
    // Counted first: the status panel follows when the monitor shows its batch, and under a
    // flood that batch may be shown within showEntry itself.
    ++m_frameCount;
    if (options.hexMode && options.hexDump)
        m_showEntry(kRxPrefix + stamp + QLatin1Char('\n') +
                    monitor::HexDumpRows(crc::HexStrToByteStr(frameText)));
    else
        m_showEntry(EchoEntry(kRxPrefix, frameText, stamp));
    if (m_frameListener)
        m_frameListener(frameText, options.hexMode);
    // A missing or closed log ends the frame here, after it has been shown and counted.
    if (m_log == nullptr || !m_log->IsOpen())
        return;
    try {
        m_log->LogFrame(frameText, stamp);
    } catch (const std::exception& error) {
        // A flag set on the first failure keeps a log that fails on every frame from raising a
        // report per frame.
        if (m_logFailureReported)
            return;
        m_logFailureReported = true;
        m_reportLogFailure(QString::fromUtf8(error.what()));
    }
}

} // namespace app
