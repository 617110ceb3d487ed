/*
 * Computes how a file send paces itself and formats the texts that report it. The window starts at
 * 250 ms of line time at the baud rate. At each feed it is either doubled or reset to 250 ms at
 * the measured rate, and it is always bounded to 256..524288 bytes. Each request is a quarter of
 * the window. Byte counts are shown in units of 1024 and times as hh:mm:ss.
 */
#include "app/FileSendRules.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace app {
namespace {

constexpr int kMinChunk = 256;
constexpr int kMaxChunk = 65535; // the port's largest write request
// A mean over less than this says more about the first feed than about the line.
constexpr std::chrono::milliseconds kShortestRateSpan{500};

// Clamps a window to 256..524288 bytes and truncates fractions: 2400.7 gives 2400.
qint64 Bounded(double window) {
    if (!(window >= kMinFileSendWindow)) // also NaN
        return kMinFileSendWindow;
    return window >= kMaxFileSendWindow ? kMaxFileSendWindow : static_cast<qint64>(window);
}

QString DurationText(qint64 seconds) {
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

qint64 InitialFileSendWindow(std::uint32_t baudRate) {
    // The line carries ten bits per byte. 9600 baud gives 960 bytes/s; times 0.25 s that is 240,
    // raised to 256. 115200 baud gives 2880.
    const double bytesPerSecond = baudRate / 10.0;
    return Bounded(bytesPerSecond * std::chrono::duration<double>(kFileSendLatency).count());
}

qint64 NextFileSendWindow(qint64 window, bool drained, double bytesPerSecond) {
    if (drained)
        return Bounded(2.0 * static_cast<double>(window));
    return Bounded(bytesPerSecond * std::chrono::duration<double>(kFileSendLatency).count());
}

int FileSendChunkSize(qint64 window) {
    // A window of 2880 gives 720; 256 gives 64, raised to 256; 524288 gives 131072, lowered to
    // 65535.
    return static_cast<int>(std::clamp<qint64>(window / 4, kMinChunk, kMaxChunk));
}

QString ByteCountText(qint64 bytes) {
    if (bytes < 1024)
        return QStringLiteral("%1 B").arg(bytes);
    static const char* const kUnits[] = {"KB", "MB", "GB", "TB"};
    double value = static_cast<double>(bytes);
    int unit = -1;
    // Divides by 1024 until the value is below 1024 or TB is reached, so unit 0 is KB: 1536 gives
    // 1.5 KB.
    while (value >= 1024.0 && unit < 3) {
        value /= 1024.0;
        ++unit;
    }
    // KB and MB get one decimal, GB and TB two: 1288490189 bytes gives "1.20 GB".
    return QStringLiteral("%1 %2").arg(value, 0, 'f', unit >= 2 ? 2 : 1).arg(QLatin1String(kUnits[unit]));
}

QString FileSendProgressText(qint64 sent, qint64 total, std::chrono::milliseconds elapsed) {
    QString rate = QStringLiteral("--");
    QString left = QStringLiteral("--:--:--");
    // Before 500 ms, or before any byte is sent, rate and time left stay "--". Example: 48000
    // bytes in 2 s is 24000 B/s, shown as "23.4 KB/s"; 96000 bytes left then take "00:00:04".
    if (elapsed >= kShortestRateSpan && sent > 0) {
        const double bytesPerSecond =
            static_cast<double>(sent) / std::chrono::duration<double>(elapsed).count();
        rate = ByteCountText(std::llround(bytesPerSecond)) + QStringLiteral("/s");
        // Sent above total counts as nothing left rather than a negative time.
        const qint64 remaining = std::max<qint64>(total - sent, 0);
        left = DurationText(static_cast<qint64>(std::ceil(static_cast<double>(remaining) / bytesPerSecond)));
    }
    return QCoreApplication::translate("app::FileSendRules", "已发送 %1 / %2，速率 %3，剩余时间 %4")
        .arg(ByteCountText(sent), ByteCountText(total), rate, left);
}

QString FileEchoText(const QString& fileName, qint64 bytes) {
    return QCoreApplication::translate("app::FileSendRules", "[文件] %1（%2 字节）").arg(fileName).arg(bytes);
}

QString FileSendEndText(FileSendEnd end, const QString& fileName, qint64 queued, qint64 written,
                        qint64 total) {
    // A closed or failed port drops what it had queued, so only written bytes count; otherwise the
    // queued bytes, which still go out, are counted.
    const bool dropped = end == FileSendEnd::PortClosed || end == FileSendEnd::PortFailed;
    const QString counts = QCoreApplication::translate("app::FileSendRules", "%1，已发送 %2 / %3 字节。")
                               .arg(fileName)
                               .arg(dropped ? written : queued)
                               .arg(total);
    switch (end) {
    case FileSendEnd::Done:
        return QCoreApplication::translate("app::FileSendRules", "文件发送完成：%1，%2 字节。")
            .arg(fileName)
            .arg(queued);
    case FileSendEnd::Cancelled:
        return QCoreApplication::translate("app::FileSendRules", "文件发送已取消：") + counts;
    case FileSendEnd::PortClosed:
        return QCoreApplication::translate("app::FileSendRules", "文件发送中断，串口已关闭：") + counts;
    case FileSendEnd::PortFailed:
        return QCoreApplication::translate("app::FileSendRules", "文件发送中断，串口出错或设备已断开：") +
               counts;
    // ReadFailed leaves the switch and takes the final return.
    case FileSendEnd::ReadFailed:
        break;
    }
    return QCoreApplication::translate("app::FileSendRules", "文件发送中断，读取文件出错：") + counts;
}

} // namespace app
