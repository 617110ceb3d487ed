#include "app/WriteReports.h"

#include "comm/WriteStall.h"

#include <QCoreApplication>

namespace app {

QString RefusedSendText(comm::WriteQueueStatus status) {
    switch (status) {
    case comm::WriteQueueStatus::PortClosed:
        return QCoreApplication::translate("app::WriteReports", "发送失败：串口未打开，指令未发出。");
    case comm::WriteQueueStatus::PortFailed:
        return QCoreApplication::translate(
            "app::WriteReports", "发送失败：串口出错或设备已断开，指令未发出。请停止后重新启动串口。");
    case comm::WriteQueueStatus::Full:
        return QCoreApplication::translate("app::WriteReports",
                                           "发送失败：发送队列已满，串口来不及发出，指令未发出。");
    case comm::WriteQueueStatus::TooLarge:
        return QCoreApplication::translate(
                   "app::WriteReports",
                   "发送失败：指令过长，超过发送队列的上限（%1 KB 或 %2 个请求），未发出。")
            .arg(comm::kMaxQueuedWriteBytes / 1024)
            .arg(comm::kMaxQueuedWriteRequests);
    case comm::WriteQueueStatus::Invalid:
    case comm::WriteQueueStatus::Queued:
        break;
    }
    return QCoreApplication::translate("app::WriteReports", "发送失败：指令无效，未发出。");
}

QString WriteStallText(bool stalled) {
    if (!stalled)
        return QCoreApplication::translate("app::WriteReports", "串口发送已恢复。");
    return QCoreApplication::translate("app::WriteReports",
                                       "串口发送阻塞：%1 秒内没有发出任何数据，请检查设备、连线和流控设置。")
        .arg(std::chrono::seconds(comm::kWriteStallTimeout).count());
}

std::optional<QString> RefusedSends::refused(comm::WriteQueueStatus status, core::Throttle::TimePoint now) {
    ++m_count;
    if (m_told != status)
        m_retell.reset();
    if (!m_retell.allow(now))
        return std::nullopt;
    m_told = status;
    return RefusedSendText(status);
}

void RefusedSends::accepted() {
    m_told.reset();
    m_retell.reset();
}

} // namespace app
