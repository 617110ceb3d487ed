#include "app/ReceivePath.h"

#include "app/SendLogic.h"
#include "datalog/LogDatabase.h"

#include <exception>

namespace app {

ReceivePath::ReceivePath(core::StampCache& stamps, ShowEntry showEntry, ReportLogFailure reportLogFailure)
    : m_stamps(stamps), m_showEntry(std::move(showEntry)), m_reportLogFailure(std::move(reportLogFailure)) {}

int ReceivePath::Receive(QByteArrayView chunk, const ReceiveOptions& options, bool timeStamps) {
    const QStringList frames = m_frames.AddChunk(chunk, options);
    for (const QString& frame : frames)
        AcceptFrame(frame, options.hexMode, timeStamps);
    return static_cast<int>(frames.size());
}

void ReceivePath::AcceptFrame(const QString& frameText, bool hexMode, bool timeStamps) {
    const QString stamp = timeStamps ? m_stamps.Now() : QString();
    // Counted first: the status panel follows when the monitor shows its batch, and under a
    // flood that batch may be shown within showEntry itself.
    ++m_frameCount;
    m_showEntry(EchoEntry(kRxPrefix, frameText, stamp));
    if (m_frameListener)
        m_frameListener(frameText, hexMode);
    if (m_log == nullptr || !m_log->IsOpen())
        return;
    try {
        m_log->LogFrame(frameText, stamp);
    } catch (const std::exception& error) {
        if (m_logFailureReported)
            return;
        m_logFailureReported = true;
        m_reportLogFailure(QString::fromUtf8(error.what()));
    }
}

} // namespace app
