#include "app/ReceiveFraming.h"

#include "crc/HexText.h"
#include "crc/TextCodec.h"

namespace app {
namespace {

QString DecodeChunk(QByteArrayView chunk, int rxEncoding) {
    QString text = crc::DecodeText(chunk, rxEncoding);
    // These three entities are what the Windows program's rich-text pane made of some
    // characters; received text shows a full stop in their place.
    static const QString kEntities[] = {QStringLiteral("&#183;"), QStringLiteral("&#8220;"),
                                        QStringLiteral("&#8221;")};
    if (text.contains(QLatin1String("&#"))) {
        for (const QString& entity : kEntities)
            text.replace(entity, QStringLiteral("."));
    }
    return text;
}

// Length of the rendered text up to and including the first line feed; -1 when none.
qsizetype FirstFrameEnd(QByteArrayView chunk, const QString& rendered, bool hexMode) {
    if (hexMode) {
        const qsizetype byteIndex = chunk.indexOf('\n');
        return byteIndex < 0 ? -1 : 3 * (byteIndex + 1);
    }
    const qsizetype lineFeed = rendered.indexOf(QLatin1Char('\n'));
    return lineFeed < 0 ? -1 : lineFeed + 1;
}

} // namespace

QString RenderChunk(QByteArrayView chunk, const ReceiveOptions& options) {
    return options.hexMode ? crc::BytesToHexStr(chunk) : DecodeChunk(chunk, options.rxEncoding);
}

QStringList FrameAssembler::AddChunk(QByteArrayView chunk, const ReceiveOptions& options) {
    const QString rendered = RenderChunk(chunk, options);
    if (options.splitting == FrameSplitting::Interval)
        return {rendered};

    QStringList frames;
    if (!m_dataBuffStr.isEmpty() && m_dataBuffStr.size() + rendered.size() > m_limit) {
        frames.append(m_dataBuffStr);
        m_dataBuffStr.clear();
    }
    const qsizetype frameEnd = FirstFrameEnd(chunk, rendered, options.hexMode);
    if (frameEnd < 0) {
        m_dataBuffStr += rendered;
        return frames;
    }
    frames.append(m_dataBuffStr + rendered.left(frameEnd));
    m_dataBuffStr = rendered.mid(frameEnd);
    return frames;
}

} // namespace app
