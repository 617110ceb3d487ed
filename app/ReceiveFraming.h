#pragma once
// The receive path's framing: chunks rendered as text and cut into frames.
#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace app {

// Pending text of newline splitting is completed as a frame before it grows past this.
inline constexpr qsizetype kDataBuffLimit = 64 * 1024;

enum class FrameSplitting { Newline = 0, Interval = 1 };

struct ReceiveOptions {
    bool hexMode = true;
    int rxEncoding = 0; // 0 the locale's character set, 1 UTF-16LE
    FrameSplitting splitting = FrameSplitting::Interval;
    bool hexDump = false; // HEX frames shown as hex dump rows (logged as they are)
};

// A chunk as text: HEX gives two digits and a space per byte; TXT decodes it on its own and
// turns "&#183;", "&#8220;" and "&#8221;" into ".".
QString RenderChunk(QByteArrayView chunk, const ReceiveOptions& options);

// Cuts chunks into frames. Under interval splitting each chunk is one frame. Under newline
// splitting the first line feed of a chunk (in HEX mode the byte 0A, its text ending in
// "0A ") completes the pending text as a frame; what follows waits (DataBuffStr).
class FrameAssembler {
public:
    explicit FrameAssembler(qsizetype pendingLimit = kDataBuffLimit) : m_limit(pendingLimit) {}

    // The frames this chunk completes, in order (none, one, or two when the pending text had
    // to be completed because of its bound).
    QStringList AddChunk(QByteArrayView chunk, const ReceiveOptions& options);

    const QString& DataBuffStr() const { return m_dataBuffStr; }

private:
    qsizetype m_limit;
    QString m_dataBuffStr;
};

} // namespace app
