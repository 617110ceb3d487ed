#include "comm/CommMessages.h"

#include <QCoreApplication>
#include <new>

namespace comm {

CommMessageEvent::CommMessageEvent(CommMessage message, std::uint32_t count, std::uint32_t value,
                                   std::unique_ptr<char[]> block)
    : QEvent(eventType()), m_message(message), m_count(count), m_value(value), m_block(std::move(block)) {}

QEvent::Type CommMessageEvent::eventType() {
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

bool PostCommMessage(QObject* receiver, CommMessage message, std::uint32_t count, std::uint32_t value,
                     std::unique_ptr<char[]> block) noexcept {
    try {
        auto event = std::make_unique<CommMessageEvent>(message, count, value, std::move(block));
        // postEvent takes ownership; events to one receiver keep their posting order.
        QCoreApplication::postEvent(receiver, event.release());
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

} // namespace comm
