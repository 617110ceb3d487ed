// The component's logic over a double of the operating-system side: line errors and modem
// events, which a pseudo-terminal cannot produce, and the fate of messages at StopComm.
#include "comm/ChunkCredit.h"
#include "comm/CommMessages.h"
#include "comm/CommThreads.h"
#include "comm/SerialComm.h"
#include "comm/SerialDevice.h"
#include "core/UniqueFd.h"
#include "tests/comm/CommTestHelpers.h"

#include <gtest/gtest.h>

#include <array>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <poll.h>
#include <string>
#include <sys/eventfd.h>
#include <utility>
#include <vector>

using comm::kMaxUndeliveredBytes;
using comm::ReadResult;
using comm::ReadStatus;
using commtest::EventRecorder;
using commtest::WaitUntil;

namespace {

// Plays back scripted reader results, then waits for the close event.
class ScriptedDevice final : public comm::SerialDevice {
public:
    // This state is shared by the test thread and the component's reader and writer threads, and
    // the mutex guards it. changed is notified at each read or write call and at close, so either
    // side can wait on the other.
    struct Script {
        std::mutex mutex;
        std::condition_variable changed;
        std::deque<ReadResult> results;
        std::string chunkStore; // keeps scripted chunk bytes alive
        int readCalls = 0;      // readChunk calls so far
        bool waitingForWake = false;
        bool closeSignalled = false;
        // An eventfd, so waitForWake can poll close and wake together.
        core::UniqueFd closeEvent{::eventfd(0, EFD_CLOEXEC)}; // for waitForWake
        std::string written;
        int writeCalls = 0;
        bool holdWrites = false; // a write waits while this holds (or until the close event)
        comm::WriteStatus writeResult = comm::WriteStatus::Written;
        std::vector<std::pair<comm::OutputLine, bool>> outputs; // setOutputLine calls
        std::vector<std::chrono::milliseconds> breaks;          // sendBreak calls
        bool breakResult = true;
    };

    explicit ScriptedDevice(std::shared_ptr<Script> script) : m_script(std::move(script)) {}

    comm::OpenStatus open(const QString&) override { return comm::OpenStatus::Opened; }
    void applySettings(const comm::LineSettings&) override {}
    void applyTimeouts(const comm::CommTimeouts&) override {}
    void purge(unsigned) override {}
    bool createCloseEvent() override { return true; }
    // Sets the flag under the lock and notifies threads in readChunk or write, then writes the
    // eventfd for a thread polling in waitForWake. Both are needed because the two kinds of wait
    // differ.
    void signalClose() override {
        const std::lock_guard lock(m_script->mutex);
        m_script->closeSignalled = true;
        m_script->changed.notify_all();
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(m_script->closeEvent.get(), &one, sizeof one);
    }
    void close() override {}
    std::uint32_t modemStatus() override { return comm::MS_CTS_ON | comm::MS_RLSD_ON; }
    comm::PortHandle handle() const override { return comm::PortHandle{42}; }
    bool setOutputLine(comm::OutputLine line, bool on) override {
        const std::lock_guard lock(m_script->mutex);
        m_script->outputs.emplace_back(line, on);
        return true;
    }
    bool sendBreak(std::chrono::milliseconds length) override {
        const std::lock_guard lock(m_script->mutex);
        m_script->breaks.push_back(length);
        return m_script->breakResult;
    }

    // Counts and notifies before waiting, so the test sees that the reader has asked for its next
    // result even while none is queued. A close ends the wait with Stopped even when results
    // remain.
    ReadResult readChunk(std::size_t) override {
        std::unique_lock lock(m_script->mutex);
        ++m_script->readCalls;
        m_script->changed.notify_all();
        m_script->changed.wait(lock, [&] { return m_script->closeSignalled || !m_script->results.empty(); });
        if (m_script->closeSignalled)
            return ReadResult{ReadStatus::Stopped, {}, 0, 0, {}, std::nullopt};
        // Copies the front result out before popping it. Its data span still points into the
        // script's chunk store.
        const ReadResult next = m_script->results.front();
        m_script->results.pop_front();
        return next;
    }

    // Marks itself as waiting around the poll, so tests can see that the reader held back.
    comm::WakeStatus waitForWake(const comm::WakeEvent& wakeEvent) override {
        setWaitingForWake(true);
        std::array<pollfd, 2> fds{pollfd{m_script->closeEvent.get(), POLLIN, 0},
                                  pollfd{wakeEvent.handle(), POLLIN, 0}};
        // A failing poll, as on a signal, is simply retried.
        while (::poll(fds.data(), fds.size(), -1) < 0) {
            // interrupted: wait again
        }
        setWaitingForWake(false);
        // The close descriptor is checked first, so when both are ready the close wins.
        return fds[0].revents != 0 ? comm::WakeStatus::Stopped : comm::WakeStatus::Woken;
    }

    comm::WriteStatus write(const char* data, std::size_t size, const comm::WriteWatch&) override {
        std::unique_lock lock(m_script->mutex);
        ++m_script->writeCalls;
        m_script->changed.notify_all();
        // Holds while holdWrites is set. A close ends the hold with Stopped and nothing written.
        m_script->changed.wait(lock, [&] { return m_script->closeSignalled || !m_script->holdWrites; });
        if (m_script->closeSignalled)
            return comm::WriteStatus::Stopped;
        m_script->written.append(data, size);
        // Otherwise the bytes count as written and the scripted result is returned, which may be
        // Failed.
        return m_script->writeResult;
    }

private:
    void setWaitingForWake(bool waiting) {
        const std::lock_guard lock(m_script->mutex);
        m_script->waitingForWake = waiting;
    }

    std::shared_ptr<Script> m_script;
};

// The result only points at the bytes, and the caller keeps them alive.
ReadResult Chunk(std::span<const char> bytes) {
    ReadResult result;
    result.status = ReadStatus::Data;
    result.data = bytes;
    return result;
}

class ScriptedFactory final : public comm::SerialDeviceFactory {
public:
    explicit ScriptedFactory(std::shared_ptr<ScriptedDevice::Script> script) : m_script(std::move(script)) {}
    std::unique_ptr<comm::SerialDevice> create() override {
        return std::make_unique<ScriptedDevice>(m_script);
    }

private:
    std::shared_ptr<ScriptedDevice::Script> m_script;
};

class FakeDeviceTest : public ::testing::Test {
protected:
    // Appends under the lock and wakes a reader waiting in readChunk.
    void play(std::initializer_list<ReadResult> results) {
        const std::lock_guard lock(script->mutex);
        script->results.insert(script->results.end(), results);
        script->changed.notify_all();
    }

    // Spans stay valid only while the store keeps within the 4096 bytes reserved in SetUp. Beyond
    // that, an append could move earlier chunks.
    ReadResult data(const char* text) {
        // Chunks live in the script's store; reserve keeps earlier spans valid.
        const std::size_t at = script->chunkStore.size();
        script->chunkStore.append(text);
        return Chunk(std::span<const char>(script->chunkStore.data() + at, std::strlen(text)));
    }

    static ReadResult lineEvents(std::uint32_t errors, std::uint32_t modemEvents,
                                 comm::LineErrorCounters counts = {},
                                 std::optional<std::uint32_t> modemLines = std::nullopt) {
        return ReadResult{ReadStatus::LineEvents, {}, errors, modemEvents, counts, modemLines};
    }

    void SetUp() override { script->chunkStore.reserve(4096); }

    int readCalls() {
        const std::lock_guard lock(script->mutex);
        return script->readCalls;
    }

    bool waitingForWake() {
        const std::lock_guard lock(script->mutex);
        return script->waitingForWake;
    }

    bool write(const char* text) {
        return port.WriteCommAnsiCharData(text, static_cast<std::uint16_t>(std::strlen(text)));
    }

    void TearDown() override {
        port.StopComm();
        commtest::DeliverPosted();
        EXPECT_EQ(recorder.eventsOffThread, 0);
    }

    // Declared before port, which holds a factory built on it.
    std::shared_ptr<ScriptedDevice::Script> script = std::make_shared<ScriptedDevice::Script>();
    comm::TComm port{nullptr, std::make_shared<ScriptedFactory>(script)};
    EventRecorder recorder{port};
};

} // namespace

// Chunks keep their boundaries and both error reports arrive in order, with reception going on
// after each.
TEST_F(FakeDeviceTest, LineErrorsAreReportedAndReceptionGoesOn) {
    port.StartComm();
    play({data("ab"), lineEvents(comm::CE_FRAME | comm::CE_RXPARITY, 0), data("cd"),
          lineEvents(comm::CE_OVERRUN | comm::CE_RXOVER | comm::CE_BREAK, 0), data("ef")});
    ASSERT_TRUE(WaitUntil([&] { return recorder.receivedSize() == 6; }));
    EXPECT_EQ(recorder.chunks, (QList<QByteArray>{"ab", "cd", "ef"}));
    EXPECT_EQ(recorder.errors, (QList<std::uint32_t>{comm::CE_FRAME | comm::CE_RXPARITY,
                                                     comm::CE_OVERRUN | comm::CE_RXOVER | comm::CE_BREAK}));
    EXPECT_EQ(recorder.hangups, 0);
}

TEST_F(FakeDeviceTest, ModemEventsArriveAsCarrierRingOrBoth) {
    port.StartComm();
    play({lineEvents(0, comm::MODEM_EVENT_RLSD), lineEvents(0, comm::MODEM_EVENT_RING),
          lineEvents(0, comm::MODEM_EVENT_RLSD | comm::MODEM_EVENT_RING),
          lineEvents(comm::CE_FRAME, comm::MODEM_EVENT_RLSD)});
    ASSERT_TRUE(WaitUntil([&] { return recorder.modemEvents.size() == 4; }));
    // The test pins carrier to 8, ring to 4 and both to 12. A report with errors and a modem event
    // gives one of each.
    EXPECT_EQ(recorder.modemEvents, (QList<std::uint32_t>{8, 4, 12, 8}));
    EXPECT_EQ(recorder.errors, (QList<std::uint32_t>{comm::CE_FRAME}));
    // The modem state comes from the device's modemStatus, which here is CTS and carrier.
    EXPECT_EQ(port.GetModemState(), comm::MS_CTS_ON | comm::MS_RLSD_ON);
}

TEST_F(FakeDeviceTest, DeviceFailureRaisesOneHangupAndEndsReception) {
    port.StartComm();
    // After the hang-up the reader asks for no more, so "never" stays queued. The hang-up does not
    // close the port.
    play({data("x"), ReadResult{ReadStatus::HungUp, {}, 0, 0, {}, std::nullopt}, data("never")});
    ASSERT_TRUE(WaitUntil([&] { return recorder.hangups == 1; }));
    EXPECT_EQ(recorder.chunks, (QList<QByteArray>{"x"}));
    EXPECT_TRUE(port.Connected());
}

TEST_F(FakeDeviceTest, DescriptorClosedUnderTheReaderEndsItSilently) {
    port.StartComm();
    // Gone ends the reader with no event at all: no hang-up and no data.
    play({ReadResult{ReadStatus::Gone, {}, 0, 0, {}, std::nullopt}, data("never")});
    // The reader asks once and, having ended, never again.
    ASSERT_TRUE(WaitUntil([&] {
        const std::lock_guard lock(script->mutex);
        return script->results.size() == 1;
    }));
    port.StopComm();
    commtest::DeliverPosted();
    EXPECT_EQ(recorder.hangups, 0);
    EXPECT_TRUE(recorder.chunks.isEmpty());
}

TEST_F(FakeDeviceTest, MessagesPostedBeforeStopCommAreDeliveredAfterIt) {
    port.StartComm();
    play({data("late"), lineEvents(comm::CE_BREAK, 0)});
    {
        // The reader posts each result before it asks for the next one.
        std::unique_lock lock(script->mutex);
        // Three calls mean two results taken and a third ask waiting, so both were already posted.
        // The test thread has delivered nothing meanwhile.
        ASSERT_TRUE(
            script->changed.wait_for(lock, std::chrono::seconds(10), [&] { return script->readCalls >= 3; }));
    }
    EXPECT_TRUE(recorder.chunks.isEmpty()); // nothing delivered yet: no event was processed
    port.StopComm();
    // Connected is false at once, before the queued messages are delivered.
    EXPECT_FALSE(port.Connected());
    commtest::DeliverPosted();
    EXPECT_EQ(recorder.chunks, (QList<QByteArray>{"late"}));
    EXPECT_EQ(recorder.errors, (QList<std::uint32_t>{comm::CE_BREAK}));
}

TEST_F(FakeDeviceTest, HandlerReplacedDuringItsOwnCallKeepsRunningSafely) {
    int calls = 0;
    port.OnReceiveData = [&](comm::TComm* sender, const char*, std::uint16_t) {
        ++calls;
        sender->OnReceiveData = nullptr; // the component calls a copy, so this is safe
    };
    port.StartComm();
    play({data("a"), data("b")});
    // Three reads mean both chunks were posted before anything is delivered.
    ASSERT_TRUE(WaitUntil([&] {
        const std::lock_guard lock(script->mutex);
        return script->readCalls >= 3;
    }));
    commtest::DeliverPosted();
    // The second chunk finds no handler. The recorder's own handler was replaced before StartComm,
    // so it saw neither chunk.
    EXPECT_EQ(calls, 1);
}

TEST_F(FakeDeviceTest, ReaderHoldsBackAtTheByteBoundAndGoesOnAsChunksAreDelivered) {
    // Full chunks, each numbered in its first bytes, half as many again as reach the bound.
    constexpr int kCharge = comm::ChunkCharge(comm::kReadChunkSize);
    // This rounds up. With a bound of 1000 and a charge of 300 it gives 4, the fourth chunk taking
    // the total to 1200, past the bound, and kChunks is then 4 + 2 = 6.
    constexpr int kToTheBound = (kMaxUndeliveredBytes + kCharge - 1) / kCharge; // the last one passes it
    constexpr int kChunks = kToTheBound + kToTheBound / 2;
    // assign replaces whatever the store held. The spans pushed below point into this one buffer,
    // which is not appended to afterwards.
    script->chunkStore.assign(std::size_t{kChunks} * comm::kReadChunkSize, '.');
    {
        const std::lock_guard lock(script->mutex);
        for (int i = 0; i < kChunks; ++i) {
            char* chunk = script->chunkStore.data() + std::size_t(i) * comm::kReadChunkSize;
            // Each chunk's first bytes hold its index, which is checked after delivery to prove
            // the order and that nothing was lost or repeated.
            std::memcpy(chunk, &i, sizeof i);
            script->results.push_back(Chunk(std::span<const char>(chunk, comm::kReadChunkSize)));
        }
    }
    port.StartComm();
    // Bound reached: the reader holds the next chunk and, waiting to be woken, asks the device
    // for nothing more.
    ASSERT_TRUE(commtest::WaitWithoutEvents([&] { return waitingForWake(); }, std::chrono::seconds(60)));
    // This counts the bound-crossing chunks plus one more read whose chunk is held, not counted.
    EXPECT_EQ(readCalls(), kToTheBound + 1);
    // Only the chunks counted so far are charged, exactly kToTheBound of them.
    EXPECT_EQ(port.UndeliveredBytes(), kToTheBound * kCharge);

    // A single pass hands out at most kMessagesPerTurn messages, and at least one.
    commtest::DeliverOneTurn();
    EXPECT_GT(recorder.chunks.size(), 0); // one turn's share
    EXPECT_LE(recorder.chunks.size(), comm::kMessagesPerTurn);
    ASSERT_TRUE(WaitUntil([&] { return recorder.chunks.size() == kChunks; }, std::chrono::seconds(60)));
    for (int i = 0; i < kChunks; ++i) {
        int number = -1;
        std::memcpy(&number, recorder.chunks[i].constData(), sizeof number);
        // ASSERT stops at the first out-of-place chunk instead of reporting every later one.
        ASSERT_EQ(number, i);
    }
    // The peak never went past the total at which the reader held back.
    EXPECT_EQ(port.UndeliveredBytesPeak(), kToTheBound * kCharge);
    EXPECT_EQ(port.UndeliveredBytes(), 0);
}

// ---- modem lines, line error counts, output lines and the break ----

TEST_F(FakeDeviceTest, AllFourModemLinesArriveWhenAnyOfThemChanged) {
    port.StartComm();
    // The first report carries lines alone, the second carries lines with a carrier event, and the
    // third carries neither.
    play({lineEvents(0, 0, {}, comm::MS_CTS_ON | comm::MS_DSR_ON),
          lineEvents(0, comm::MODEM_EVENT_RLSD, {}, comm::MS_CTS_ON | comm::MS_DSR_ON | comm::MS_RLSD_ON),
          lineEvents(comm::CE_FRAME, 0)});
    ASSERT_TRUE(WaitUntil([&] { return recorder.errors.size() == 1; }));
    // The third report carries no lines, so only two line entries appear.
    EXPECT_EQ(recorder.modemLines, (QList<std::uint32_t>{0x30, 0xB0}));
    EXPECT_EQ(recorder.modemEvents, (QList<std::uint32_t>{comm::MODEM_EVENT_RLSD}));
}

TEST_F(FakeDeviceTest, ErrorTotalsHoldWhatEachReportCountedBeforeItsHandlerRuns) {
    QList<comm::LineErrorCounters> seen;
    port.OnReceiveError = [&](comm::TComm* sender, std::uint32_t) {
        seen.append(sender->ReceiveErrorTotals());
    };
    port.StartComm();
    play({lineEvents(comm::CE_OVERRUN | comm::CE_FRAME, 0, {2, 0, 3, 0, 0}),
          lineEvents(comm::CE_BREAK, 0)}); // kinds without counts: once each
    ASSERT_TRUE(WaitUntil([&] { return seen.size() == 2; }));
    // The first handler already sees its own report's counts added.
    EXPECT_EQ(seen[0], (comm::LineErrorCounters{2, 0, 3, 0, 0}));
    // The break report carries no counts and adds one to the fourth total, while the earlier
    // totals stay.
    EXPECT_EQ(seen[1], (comm::LineErrorCounters{2, 0, 3, 1, 0}));
}

TEST_F(FakeDeviceTest, OutputLinesFollowDtrAndRtsControlAtStartAndAtOnceWhileOpen) {
    using comm::OutputLine;
    using Calls = std::vector<std::pair<OutputLine, bool>>;
    // Takes and clears the recorded calls, so each check sees only what the step before it caused.
    const auto outputs = [&] {
        const std::lock_guard lock(script->mutex);
        return std::exchange(script->outputs, {});
    };
    port.SetDtrControl(comm::TDtrControl::DtrDisable); // closed: nothing reaches a device
    port.StartComm();
    // At start both lines are set: DTR off as configured, and RTS on by default.
    EXPECT_EQ(outputs(), (Calls{{OutputLine::Dtr, false}, {OutputLine::Rts, true}}));
    port.SetRtsControl(comm::TRtsControl::RtsDisable);
    // Any change while the port is open reapplies both lines at once.
    EXPECT_EQ(outputs(), (Calls{{OutputLine::Dtr, false}, {OutputLine::Rts, false}}));
    port.SetDtrControl(comm::TDtrControl::DtrEnable);
    EXPECT_EQ(outputs(), (Calls{{OutputLine::Dtr, true}, {OutputLine::Rts, false}}));
    port.SetRtsControl(comm::TRtsControl::RtsHandshake); // the driver's handshake drives RTS
    // With RTS under handshake, only DTR is set.
    EXPECT_EQ(outputs(), (Calls{{OutputLine::Dtr, true}}));
}

TEST_F(FakeDeviceTest, ABreakReachesTheDeviceWithItsLengthAndItsEndIsReported) {
    // A closed port refuses the break.
    EXPECT_FALSE(port.SendBreak(std::chrono::milliseconds(250))); // closed
    port.StartComm();
    // Accepted at once, and the device's result arrives later through OnBreakSent.
    ASSERT_TRUE(port.SendBreak(std::chrono::milliseconds(250)));
    ASSERT_TRUE(WaitUntil([&] { return recorder.breaksSent.size() == 1; }));
    {
        const std::lock_guard lock(script->mutex);
        script->breakResult = false; // a device that cannot
    }
    ASSERT_TRUE(port.SendBreak(std::chrono::milliseconds(40)));
    ASSERT_TRUE(WaitUntil([&] { return recorder.breaksSent.size() == 2; }));
    EXPECT_EQ(recorder.breaksSent, (QList<bool>{true, false}));
    const std::lock_guard lock(script->mutex);
    EXPECT_EQ(script->breaks, (std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(250),
                                                                      std::chrono::milliseconds(40)}));
}

TEST_F(FakeDeviceTest, AWriterEndedByAFailedWriteLeavesNoRequestPending) {
    script->holdWrites = true;
    script->writeResult = comm::WriteStatus::Failed;
    port.StartComm();
    ASSERT_TRUE(WaitUntil([&] { return recorder.sendDataEmpty == 1; })); // the writer is idle
    ASSERT_TRUE(write("one"));
    ASSERT_TRUE(write("two"));
    ASSERT_TRUE(write("three"));
    {
        std::unique_lock lock(script->mutex);
        // Waits until the writer is inside its first device write and held there.
        ASSERT_TRUE(script->changed.wait_for(lock, std::chrono::seconds(10),
                                             [&] { return script->writeCalls == 1; }));
        script->holdWrites = false; // "one" fails; "two" and "three" are still queued
        script->changed.notify_all();
    }
    // The writer ends with a hang-up and drops what is queued; the port stays open.
    ASSERT_TRUE(WaitUntil([&] { return recorder.hangups == 1 && port.SendDataEmpty(); }));
    EXPECT_EQ(port.PendingWriteCount(), 0);
    // A port whose writer has ended refuses further writes while still reporting itself connected.
    EXPECT_FALSE(write("four"));
    EXPECT_TRUE(port.Connected());
    const std::lock_guard lock(script->mutex);
    // Only the failed write reached the device, and the two queued writes were dropped.
    EXPECT_EQ(script->written, "one");
}
