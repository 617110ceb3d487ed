#include "comm/CommThreads.h"

#include "comm/ChunkCredit.h"
#include "comm/CommMessages.h"
#include "comm/SerialDevice.h"
#include "comm/ThreadPriority.h"

#include <cstring>
#include <new>

namespace comm {

namespace {

void PostHangup(MessageMailbox& mailbox) noexcept {
    mailbox.post(CommMessage::RequestHangup); // nothing more to do if even this fails
}

void PostStall(MessageMailbox& mailbox, bool stalled) noexcept {
    mailbox.post(CommMessage::WriteStalled, 0, stalled ? 1 : 0); // only told: the write goes on regardless
}

// The bound holds a stall of kStallRiddenOut on the fastest line, in full chunks.
static_assert(std::int64_t{kMaxUndeliveredBytes} / ChunkCharge(kReadChunkSize) * kReadChunkSize >=
              std::int64_t{kFastestLineBytesPerSecond} * kStallRiddenOut.count());

// Line errors go with how far each counter moved, as a block the receiver copies out.
bool PostLineErrors(MessageMailbox& mailbox, const ReadResult& result) noexcept {
    std::unique_ptr<char[]> counts;
    try {
        counts = std::make_unique_for_overwrite<char[]>(sizeof(LineErrorCounters));
    } catch (const std::bad_alloc&) {
        return false;
    }
    std::memcpy(counts.get(), &result.errorCounts, sizeof(LineErrorCounters));
    return mailbox.post(CommMessage::ReceiveError, sizeof(LineErrorCounters), result.errors,
                        std::move(counts));
}

// Every kind of line event the result carries, in this order; false when one could not be
// posted.
bool PostLineEvents(MessageMailbox& mailbox, const ReadResult& result) noexcept {
    if (result.errors != 0 && !PostLineErrors(mailbox, result))
        return false;
    if (result.modemEvents != 0 && !mailbox.post(CommMessage::ModemStateChange, 0, result.modemEvents))
        return false;
    if (result.modemLines && !mailbox.post(CommMessage::ModemLinesChange, 0, *result.modemLines))
        return false;
    return true;
}

} // namespace

// ---- reader ----

TReadThread::TReadThread(SerialDevice& device, MessageMailbox& mailbox, std::shared_ptr<ChunkCredit> credit,
                         std::atomic<bool>& deviceGone)
    : m_device(device), m_mailbox(mailbox), m_credit(std::move(credit)), m_deviceGone(deviceGone),
      m_thread([this] { run(); }) {}

TReadThread::~TReadThread() {
    stop();
}

void TReadThread::stop() {
    if (!m_thread.joinable())
        return;
    m_device.signalClose();
    m_device.purge(PurgeReceive);
    m_thread.join();
}

void TReadThread::run() noexcept {
    RaiseCurrentThreadPriority(WorkerRole::Reader);
    bool running = true;
    while (running) {
        const ReadResult result = m_device.readChunk(kReadChunkSize);
        switch (result.status) {
        case ReadStatus::Data:
            running = handOn(result.data.data(), result.data.size());
            break;
        case ReadStatus::LineEvents:
            if (!PostLineEvents(m_mailbox, result)) {
                PostHangup(m_mailbox);
                running = false;
            }
            break;
        case ReadStatus::HungUp:
            m_deviceGone.store(true);
            PostHangup(m_mailbox);
            running = false;
            break;
        case ReadStatus::Connected:
            if (!m_mailbox.post(CommMessage::Connected)) {
                PostHangup(m_mailbox);
                running = false;
            }
            break;
        case ReadStatus::Stopped:
        case ReadStatus::Gone:
            running = false;
            break;
        }
    }
    m_device.purge(PurgeReceive);
}

TReadThread::Credit TReadThread::takeCredit(int charge) noexcept {
    if (m_credit->tryTake(charge))
        return Credit::Taken;
    // The receiver is behind by the whole bound: leave the bytes in the driver until it has
    // delivered a batch of them. The chunk in hand is complete, and the next one starts only
    // when this returns, so the wait cuts no chunk short (see ChunkAssembler.h).
    for (;;) {
        m_credit->wakeEvent().clear(); // before the test, so no give-back between them is missed
        if (m_credit->mayResume() && m_credit->tryTake(charge))
            return Credit::Taken;
        switch (m_device.waitForWake(m_credit->wakeEvent())) {
        case WakeStatus::Woken:
            break;
        case WakeStatus::Stopped:
            return Credit::Stopped;
        case WakeStatus::Failed:
            return Credit::Failed;
        }
    }
}

bool TReadThread::handOn(const char* data, std::size_t size) noexcept {
    if (size == 0 || size > kReadChunkSize)
        return false;
    const int charge = ChunkCharge(size);
    switch (takeCredit(charge)) {
    case Credit::Taken:
        break;
    case Credit::Stopped:
        return false; // closing: the chunk goes with the rest of the unread input
    case Credit::Failed:
        PostHangup(m_mailbox);
        return false;
    }
    ChunkCreditToken credit(m_credit, charge); // given back if the chunk is not posted after all
    std::unique_ptr<char[]> block;
    try {
        block = std::make_unique_for_overwrite<char[]>(size + 1);
    } catch (const std::bad_alloc&) {
        PostHangup(m_mailbox);
        return false;
    }
    std::memcpy(block.get(), data, size);
    block[size] = '\0'; // handlers may treat the chunk as a C string
    if (!m_mailbox.post(CommMessage::ReceiveData, static_cast<std::uint32_t>(size), 0, std::move(block),
                        std::move(credit))) {
        PostHangup(m_mailbox);
        return false;
    }
    return true;
}

// ---- writer ----

TWriteThread::TWriteThread(SerialDevice& device, MessageMailbox& mailbox, std::atomic<bool>& sendDataEmpty)
    : m_device(device), m_mailbox(mailbox),
      m_sendDataEmpty(sendDataEmpty), m_watch{kWriteStallTimeout,
                                              [&mailbox](bool stalled) { PostStall(mailbox, stalled); }},
      m_thread([this] { run(); }) {}

TWriteThread::~TWriteThread() {
    stop();
}

void TWriteThread::stop() {
    if (!m_thread.joinable())
        return;
    m_device.signalClose(); // interrupts a write blocked on a full output buffer
    m_queue.close();
    m_device.purge(PurgeTransmit);
    m_sendDataEmpty.store(true);
    m_thread.join();
}

void TWriteThread::run() noexcept {
    RaiseCurrentThreadPriority(WorkerRole::Writer);
    try {
        loop();
    } catch (...) {
        PostHangup(m_mailbox); // no memory: the writer cannot go on
    }
    m_queue.discard();
    m_device.purge(PurgeTransmit);
    m_sendDataEmpty.store(true);
}

void TWriteThread::loop() {
    bool reportDue = true; // the first idle moment after opening is reported too
    for (;;) {
        std::optional<WriteRequest> request = m_queue.tryTake();
        if (!request) {
            m_sendDataEmpty.store(true);
            if (reportDue && !m_mailbox.post(CommMessage::SendDataEmpty)) {
                PostHangup(m_mailbox);
                return;
            }
            reportDue = false;
            if (!m_queue.waitForRequest())
                return; // closing
            continue;
        }
        if (m_queue.closed()) {
            m_queue.requestDone();
            return;
        }
        const WriteStatus status = m_device.write(request->block.get(), request->size, m_watch);
        request.reset();
        m_queue.requestDone();
        switch (status) {
        case WriteStatus::Written:
            break;
        case WriteStatus::Failed:
            PostHangup(m_mailbox);
            return;
        case WriteStatus::Stopped:
        case WriteStatus::Gone:
            return;
        }
        reportDue = true;
        m_sendDataEmpty.store(true);
    }
}

} // namespace comm
