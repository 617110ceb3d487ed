#pragma once
// How a file send paces itself through the port's write queue, and what its progress dialog
// says: rules apart from the sender, so tests check them as tables.
#include "core/TranslatedText.h"

#include <QString>
#include <QtGlobal>
#include <chrono>
#include <cstdint>

namespace app {

enum class FileSendEnd {
    Done,       // every byte written
    Cancelled,  // the bytes queued before the cancel still go out
    PortClosed, // the port closed (stopped, or its device went away)
    PortFailed, // the port refused the bytes for a fault of its own
    ReadFailed, // the file could not be read on
};

// The bytes a file send keeps queued in the port (its window). A queued request cannot be
// taken back, so a cancel takes effect once the window has gone out: about kFileSendLatency of
// line time. The window also bounds how much of the file is in memory.
inline constexpr std::chrono::milliseconds kFileSendLatency{250};
inline constexpr qint64 kMinFileSendWindow = 256; // one request of the least size
// Half the writer's queue bound (comm/WriteQueue.h): room is left for the other senders.
inline constexpr qint64 kMaxFileSendWindow = 512 * 1024;
// How often the sender collects finished requests and queues more.
inline constexpr std::chrono::milliseconds kFileSendFeedInterval{10};

// kFileSendLatency of line time at the baud rate (ten bits a byte), within the bounds.
qint64 InitialFileSendWindow(std::uint32_t baudRate);
// The window for the next feed. drained: every byte queued before had gone by this feed, so
// the line may have idled and is faster than the window allows: doubled. Otherwise the line
// was busy all along and bytesPerSecond is its rate: kFileSendLatency of it. Within the bounds.
qint64 NextFileSendWindow(qint64 window, bool drained, double bytesPerSecond);
// The size of each request: a quarter of the window, so several are in flight, from 256
// bytes to the largest request the port takes (65535).
int FileSendChunkSize(qint64 window);

// "512 B", "1.5 KB", "12.3 MB", "1.20 GB" (units of 1024).
QString ByteCountText(qint64 bytes);
// The progress line: bytes sent of the total, the mean rate since the start and the time
// left at that rate ("--" for both until a rate can be told).
QString FileSendProgressText(qint64 sent, qint64 total, std::chrono::milliseconds elapsed);

// The send's echo in the monitor pane (after "TX: "): the file's name and size.
QString FileEchoText(const QString& fileName, qint64 bytes);
// The system pane's line when a send ends, with the bytes that go out of the total: those
// queued, except when the port closed or failed, which drops what it had not written.
QString FileSendEndText(FileSendEnd end, const QString& fileName, qint64 queued, qint64 written,
                        qint64 total);

inline constexpr core::TranslatedText kSendFileItem{"app::FileSendRules",
                                                    QT_TRANSLATE_NOOP("app::FileSendRules", "发送文件…")};
inline constexpr core::TranslatedText kUnreadableFileMessage{
    "app::FileSendRules", QT_TRANSLATE_NOOP("app::FileSendRules", "无法读取文件“%1”，文件未发送！")};

} // namespace app
