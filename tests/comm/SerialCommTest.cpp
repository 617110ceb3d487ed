// TComm over a pseudo-terminal pair: the component opens the slave, the test plays the
// device on the master.
#include "comm/SerialComm.h"
#include "comm/ChunkCredit.h"
#include "comm/CommMessages.h"
#include "comm/CommThreads.h"
#include "comm/SerialDevice.h"
#include "comm/TermiosSettings.h"
#include "core/UniqueFd.h"
#include "tests/comm/CommTestHelpers.h"
#include "tests/comm/PortFixture.h"
#include "tests/support/PtyPair.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace std::chrono_literals;
using comm::kChunkOverheadBytes;
using comm::kMaxUndeliveredBytes;
using comm::TComm;
using commtest::DeviceFlood;
using commtest::EventRecorder;
using commtest::LongFlood;
using commtest::Pattern;
using commtest::PortTest;
using commtest::TerminalView;
using commtest::WaitUntil;

namespace {

// One request per byte, as the main window sends hexadecimal commands.
QList<QByteArray> OneRequestPerByte(const QByteArray& bytes) {
    QList<QByteArray> requests;
    for (char byte : bytes)
        requests.append(QByteArray(1, byte));
    return requests;
}

bool WriterBlocked(testsupport::PtyPair& pty) {
    int waiting = 0;
    return ::ioctl(pty.masterFd(), FIONREAD, &waiting) == 0 && waiting > 0;
}

QList<qsizetype> ChunkSizes(const QList<QByteArray>& chunks) {
    QList<qsizetype> sizes;
    for (const QByteArray& chunk : chunks)
        sizes.append(chunk.size());
    return sizes;
}

} // namespace

// ---- reception ----

TEST_F(PortTest, BurstIsCutAtTheChunkSizeAndTheRestEndsAfterTheInterval) {
    open(50);
    const QByteArray burst = Pattern(2500);
    pty.deviceWrite(burst);
    ASSERT_TRUE(waitForReceived(burst.size()));
    EXPECT_EQ(ChunkSizes(recorder.chunks), (QList<qsizetype>{1024, 1024, 452}));
    EXPECT_EQ(recorder.received(), burst);
}

TEST_F(PortTest, BytesSeparatedByAQuietLineArriveAsSeparateChunks) {
    open(20);
    pty.deviceWrite("abc");
    ASSERT_TRUE(WaitUntil([&] { return recorder.chunks.size() == 1; }));
    pty.deviceWrite("defg");
    ASSERT_TRUE(WaitUntil([&] { return recorder.chunks.size() == 2; }));
    EXPECT_EQ(recorder.chunks, (QList<QByteArray>{"abc", "defg"}));
}

TEST_F(PortTest, IntervalZeroCompletesChunksOnlyAtTheChunkSize) {
    TerminalView view(pty.slavePath());
    open(0);
    // Every look at the device's clock finds an hour gone: a rule of time would end a chunk
    // the moment the reader looked.
    commtest::TestClock& clock = devices->clock();
    clock.advanceOnEveryLook(1h);
    const int looked = clock.looks();
    pty.deviceWrite(Pattern(1000));
    // Read: the terminal holds none of it, and the reader has timed what it read.
    ASSERT_TRUE(WaitUntil([&] { return view.inputWaiting() == 0 && clock.looks() > looked; }));
    commtest::DeliverPosted();
    EXPECT_TRUE(recorder.chunks.isEmpty());
    pty.deviceWrite(Pattern(1048, 1000));
    ASSERT_TRUE(waitForReceived(2048));
    EXPECT_EQ(ChunkSizes(recorder.chunks), (QList<qsizetype>{1024, 1024}));
    EXPECT_EQ(recorder.received(), Pattern(2048));
}

TEST_F(PortTest, FloodKeepsItsOrderAndLosesNothing) {
    open(10);
    const QByteArray flood = Pattern(4 * 1024 * 1024 + 17);
    std::thread device([&] { pty.deviceWrite(flood); });
    const bool complete = waitForReceived(flood.size(), 60s);
    device.join();
    ASSERT_TRUE(complete);
    EXPECT_EQ(recorder.received(), flood);
    for (const QByteArray& chunk : recorder.chunks)
        ASSERT_TRUE(chunk.size() >= 1 && chunk.size() <= 1024) << chunk.size();
}

// ---- back-pressure: a user-interface thread that falls behind ----

namespace {
// The bound is reached, and passed by less than one full chunk's charge.
void ExpectAtTheBound(int undelivered) {
    EXPECT_GE(undelivered, kMaxUndeliveredBytes);
    EXPECT_LT(undelivered, kMaxUndeliveredBytes + comm::ChunkCharge(comm::kReadChunkSize));
}
} // namespace

// A real adapter without flow control overruns in its driver once the port is not read: a
// receiving thread held up for a moment must not stop the reader.
TEST_F(PortTest, ReaderGoesOnReadingWhileNoEventsRunUntilTheByteBound) {
    TerminalView view(pty.slavePath());
    open(10);
    const QByteArray flood = Pattern(4 * 1024 * 1024 + 333); // a third of a second at 12 Mbaud
    DeviceFlood device(pty.masterFd(), flood);
    ASSERT_TRUE(commtest::WaitWithoutEvents([&] {
        return device.finished() && view.inputWaiting() == 0 && port.UndeliveredBytes() >= flood.size();
    })) << port.UndeliveredBytes()
        << " bytes undelivered";
    EXPECT_FALSE(devices->readerWaitsForWake());
    EXPECT_TRUE(recorder.chunks.isEmpty());

    ASSERT_TRUE(waitForReceived(flood.size()));
    EXPECT_TRUE(recorder.received() == flood); // (not EXPECT_EQ: no 4 MiB printout)
    EXPECT_EQ(port.UndeliveredBytes(), 0);
}

TEST_F(PortTest, ReaderStopsAtTheBoundWhileNoEventsRunAndEverythingArrivesInOrderLater) {
    open(10);
    DeviceFlood device(pty.masterFd(), LongFlood());
    // The reader waits to be woken, and takes no bytes meanwhile.
    ASSERT_TRUE(commtest::WaitWithoutEvents([&] { return devices->readerWaitsForWake(); }, 60s));
    ExpectAtTheBound(port.UndeliveredBytes());
    EXPECT_FALSE(device.finished()); // the device is held up: the rest waits in the terminal

    // One turn of the event loop dispatches a share of the queue, never more, so that other
    // events get their turn in between.
    commtest::DeliverOneTurn();
    EXPECT_GT(recorder.chunks.size(), 0);
    EXPECT_LE(recorder.chunks.size(), comm::kMessagesPerTurn);

    ASSERT_TRUE(waitForReceived(LongFlood().size(), 60s));
    EXPECT_TRUE(recorder.received() == LongFlood()); // (not EXPECT_EQ: no 20 MiB printout)
    EXPECT_TRUE(WaitUntil([&] { return device.finished(); }));
    ExpectAtTheBound(port.UndeliveredBytesPeak());
    EXPECT_EQ(port.UndeliveredBytes(), 0);
    EXPECT_EQ(recorder.hangups, 0);
}

TEST_F(PortTest, StopCommWhileTheReaderWaitsForDeliveryIsPromptAndPostedChunksStillArrive) {
    open(10);
    DeviceFlood device(pty.masterFd(), LongFlood());
    ASSERT_TRUE(commtest::WaitWithoutEvents([&] { return devices->readerWaitsForWake(); }, 60s));
    const int undelivered = port.UndeliveredBytes();
    const auto started = std::chrono::steady_clock::now();
    port.StopComm();
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1s);
    EXPECT_FALSE(port.Connected());
    device.stop();

    // The reader is gone; its chunks are delivered all the same.
    EXPECT_TRUE(WaitUntil([&] { return port.UndeliveredBytes() == 0; }, 60s));
    EXPECT_EQ(recorder.receivedSize() + recorder.chunks.size() * kChunkOverheadBytes, qsizetype{undelivered});
    EXPECT_TRUE(recorder.received() == LongFlood().left(recorder.receivedSize()));
    EXPECT_EQ(recorder.hangups, 0);

    // Reopened, the port receives again.
    open(10);
    pty.deviceWrite("again");
    EXPECT_TRUE(WaitUntil([&] { return recorder.chunks.last().endsWith("again"); }));
}

TEST_F(PortTest, IgnoreNullCharDropsZeroBytes) {
    port.SetIgnoreNullChar(true);
    open(20);
    pty.deviceWrite(QByteArray("a\0b\0\0c", 6));
    ASSERT_TRUE(waitForReceived(3));
    EXPECT_EQ(recorder.received(), "abc");
}

// ---- writing ----

TEST_F(PortTest, WritesGoOutInOrderIncludingRequestsLargerThanThePtyBuffer) {
    open(10);
    QByteArray expected;
    std::vector<char> buffer(60000);
    for (int i = 0; i < 4; ++i) {
        const QByteArray request = Pattern(60000, i);
        std::copy(request.begin(), request.end(), buffer.begin());
        ASSERT_TRUE(port.WriteCommAnsiCharData(buffer.data(), 60000));
        expected.append(request);
        std::fill(buffer.begin(), buffer.end(), '\x55'); // the component took a copy
        ASSERT_TRUE(write("small"));
        expected.append("small");
    }
    char16_t wide[] = u"wide";
    ASSERT_TRUE(port.WriteCommData(wide, 8));
    expected.append(reinterpret_cast<const char*>(wide), 8);

    const QByteArray got = pty.deviceRead(static_cast<int>(expected.size()), 30s);
    EXPECT_EQ(got.size(), expected.size());
    EXPECT_TRUE(got == expected);
    EXPECT_TRUE(WaitUntil([&] { return port.PendingWriteCount() == 0 && port.SendDataEmpty(); }));
    EXPECT_EQ(recorder.hangups, 0);
}

TEST_F(PortTest, WriteIsRefusedWhenClosedOrEmpty) {
    EXPECT_FALSE(write("x")); // closed
    open(10);
    EXPECT_FALSE(port.WriteCommAnsiCharData("x", 0));
    EXPECT_FALSE(port.WriteCommAnsiCharData(nullptr, 3));
    EXPECT_EQ(port.PendingWriteCount(), 0);
    port.StopComm();
    EXPECT_FALSE(write("x"));
}

TEST_F(PortTest, SendDataEmptyOnceAfterOpeningAndOnceWhenBackToBackRequestsDrain) {
    TerminalView view(pty.slavePath());
    open(10);
    ASSERT_TRUE(WaitUntil([&] { return recorder.sendDataEmpty == 1; }));

    // Output stopped, so the three requests are all queued before the first is out.
    ASSERT_EQ(::tcflow(view.fd(), TCOOFF), 0);
    ASSERT_TRUE(write("one"));
    ASSERT_TRUE(write("two"));
    ASSERT_TRUE(write("three"));
    EXPECT_FALSE(port.SendDataEmpty());
    EXPECT_GE(port.PendingWriteCount(), 1);
    ASSERT_EQ(::tcflow(view.fd(), TCOON), 0);
    EXPECT_EQ(pty.deviceRead(11), "onetwothree");
    ASSERT_TRUE(WaitUntil([&] { return recorder.sendDataEmpty >= 2; }));
    EXPECT_EQ(port.PendingWriteCount(), 0);

    // Any surplus report from the first batch was posted before this request's report.
    ASSERT_TRUE(write("four"));
    EXPECT_EQ(pty.deviceRead(4), "four");
    ASSERT_TRUE(WaitUntil([&] { return recorder.sendDataEmpty >= 3; }));
    EXPECT_EQ(recorder.sendDataEmpty, 3);
}

// Senders on a timer skip a tick while their own request is outstanding: the numbers must
// say which requests are still queued, and a stop finishes them all.
TEST_F(PortTest, RequestNumbersTellWhichRequestsAreOutstanding) {
    EXPECT_FALSE(write("x"));
    EXPECT_EQ(port.LastQueuedRequest(), 0u); // a refused request gets no number
    TerminalView view(pty.slavePath());
    open(10);
    ASSERT_EQ(::tcflow(view.fd(), TCOOFF), 0);
    ASSERT_TRUE(write("one"));
    const std::uint64_t first = port.LastQueuedRequest();
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(write(Pattern(65535))); // more than the pty holds: the device reads little
    ASSERT_TRUE(write("last"));
    const std::uint64_t third = port.LastQueuedRequest();
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(third, 5u);
    EXPECT_FALSE(port.RequestFinished(third));
    ASSERT_EQ(::tcflow(view.fd(), TCOON), 0);
    EXPECT_TRUE(pty.deviceRead(3).startsWith("one"));
    EXPECT_TRUE(WaitUntil([&] { return port.RequestFinished(first); }));
    EXPECT_FALSE(port.RequestFinished(third)); // the device reads no further
    port.StopComm();
    EXPECT_TRUE(port.RequestFinished(third));
    EXPECT_TRUE(port.RequestFinished(0));
}

TEST_F(PortTest, StopCommWhileAWriteIsBlockedReturnsPromptlyWithoutHangup) {
    open(10);
    const QByteArray big = Pattern(65535);
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(write(big)); // far more than the pty holds; the device reads nothing
    ASSERT_TRUE(WaitUntil([&] { return WriterBlocked(pty); }));
    const auto started = std::chrono::steady_clock::now();
    port.StopComm();
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_LT(took, 1s);
    EXPECT_FALSE(port.Connected());
    EXPECT_EQ(port.PendingWriteCount(), 0);
    EXPECT_TRUE(port.SendDataEmpty());
    commtest::DeliverPosted(); // the threads have ended: all they posted is queued
    EXPECT_EQ(recorder.hangups, 0);
}

TEST_F(PortTest, TheWritersQueueIsBoundedAndRefusesWholeCallsPastItUntilTheDeviceReads) {
    using comm::WriteQueueStatus;
    TerminalView view(pty.slavePath());
    open(10);
    ASSERT_EQ(::tcflow(view.fd(), TCOOFF), 0); // nothing leaves the port
    QByteArray expected;
    const int largestFit = static_cast<int>(comm::kMaxQueuedWriteBytes / 65535);
    for (int i = 0; i < largestFit; ++i) {
        ASSERT_TRUE(write(Pattern(65535, i))) << i;
        expected.append(Pattern(65535, i));
    }
    EXPECT_FALSE(write(Pattern(65535)));
    const qsizetype room = static_cast<qsizetype>(comm::kMaxQueuedWriteBytes) - expected.size();
    EXPECT_EQ(port.WriteCommRequests(OneRequestPerByte(Pattern(room + 1))), WriteQueueStatus::Full);
    EXPECT_EQ(port.LastQueuedRequest(), static_cast<std::uint64_t>(largestFit)); // none of it queued
    EXPECT_EQ(port.WriteCommRequests(OneRequestPerByte(Pattern(room, 7))), WriteQueueStatus::Queued);
    expected.append(Pattern(room, 7));
    EXPECT_EQ(port.WriteCommRequests({"x"}), WriteQueueStatus::Full);
    EXPECT_EQ(port.WriteCommRequests(
                  OneRequestPerByte(Pattern(static_cast<qsizetype>(comm::kMaxQueuedWriteRequests) + 1))),
              WriteQueueStatus::TooLarge);
    EXPECT_EQ(port.WriteCommRequests({"ok", ""}), WriteQueueStatus::Invalid);

    // The device reads: what was queued arrives whole and in order, and there is room again.
    ASSERT_EQ(::tcflow(view.fd(), TCOON), 0);
    const QByteArray got = pty.deviceRead(static_cast<int>(expected.size()), 60s);
    EXPECT_EQ(got.size(), expected.size());
    EXPECT_TRUE(got == expected);
    EXPECT_EQ(port.WriteCommRequests({"after"}), WriteQueueStatus::Queued);
    EXPECT_EQ(pty.deviceRead(5), "after");
    EXPECT_EQ(recorder.hangups, 0);
}

TEST_F(PortTest, AWriteThatTakesNoByteForTheStallTimeIsToldOnceAndSoIsMovingAgain) {
    TerminalView view(pty.slavePath());
    open(10);
    commtest::TestClock& clock = devices->clock();
    // Output stopped, the driver takes nothing; and every look at the device's clock finds
    // the stall time gone, so the first wait with nothing taken is a stall.
    ASSERT_EQ(::tcflow(view.fd(), TCOOFF), 0);
    clock.advanceOnEveryLook(comm::kWriteStallTimeout);
    ASSERT_TRUE(write("first"));
    ASSERT_TRUE(WaitUntil([&] { return !recorder.writeStalls.isEmpty(); }));
    EXPECT_EQ(recorder.writeStalls, QList<bool>{true});

    ASSERT_EQ(::tcflow(view.fd(), TCOON), 0);
    EXPECT_EQ(pty.deviceRead(5), "first");
    ASSERT_TRUE(WaitUntil([&] { return port.PendingWriteCount() == 0; }));
    commtest::DeliverPosted();
    EXPECT_EQ(recorder.writeStalls, (QList<bool>{true, false}));

    // Stalled again: StopComm ends the write at once, and nothing more is told.
    ASSERT_EQ(::tcflow(view.fd(), TCOOFF), 0);
    ASSERT_TRUE(write("second"));
    ASSERT_TRUE(WaitUntil([&] { return recorder.writeStalls.size() >= 3; }));
    const auto started = std::chrono::steady_clock::now();
    port.StopComm();
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1s);
    commtest::DeliverPosted();
    EXPECT_EQ(recorder.writeStalls, (QList<bool>{true, false, true}));
    EXPECT_EQ(recorder.hangups, 0);
}

// ---- hang-up ----

TEST_F(PortTest, UnplugWhileAWriteIsBlockedEndsTheWriterAndLaterWritesAreRefusedAsSuch) {
    using comm::WriteQueueStatus;
    open(10);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(write(Pattern(65535))); // the device reads nothing
    ASSERT_TRUE(WaitUntil([&] { return WriterBlocked(pty); }));
    pty.closeMaster();
    // The blocked write fails: the writer reports a hang-up and drops what is queued.
    ASSERT_TRUE(WaitUntil([&] { return recorder.hangups == 2 && port.PendingWriteCount() == 0; }));
    EXPECT_TRUE(port.SendDataEmpty());
    EXPECT_EQ(port.WriteCommRequests({"x"}), WriteQueueStatus::PortFailed);
    EXPECT_FALSE(write("y"));
    EXPECT_TRUE(port.Connected());
    port.StopComm();
    EXPECT_EQ(port.WriteCommRequests({"x"}), WriteQueueStatus::PortClosed);
}

TEST_F(PortTest, OtherEndClosingRaisesHangupAndThePortStaysConnectedUntilStopComm) {
    open(10);
    pty.deviceWrite("last words");
    ASSERT_TRUE(waitForReceived(10));
    pty.closeMaster();
    ASSERT_TRUE(WaitUntil([&] { return recorder.hangups == 1; }));
    EXPECT_TRUE(port.Connected());
    EXPECT_NE(port.ComHandle(), 0);
    EXPECT_EQ(recorder.received(), "last words");

    // The device is gone: a write could only fail, so none is queued from now on.
    EXPECT_EQ(port.WriteCommRequests({"x"}), comm::WriteQueueStatus::PortFailed);
    EXPECT_FALSE(write("y"));
    EXPECT_EQ(port.LastQueuedRequest(), 0u);
    EXPECT_TRUE(port.Connected());

    port.StopComm();
    EXPECT_FALSE(port.Connected());
    EXPECT_EQ(port.ComHandle(), 0);
    commtest::DeliverPosted();
    EXPECT_EQ(recorder.hangups, 1);
}

// ---- modem lines and the break ----

TEST_F(PortTest, APseudoTerminalCannotReportModemLinesAndThatIsNotAllLinesOff) {
    EXPECT_EQ(port.ModemLines(), std::nullopt); // closed
    open(10);
    EXPECT_EQ(port.ModemLines(), std::nullopt);
    EXPECT_EQ(port.GetModemState(), 0u);
    pty.deviceWrite("data");
    ASSERT_TRUE(waitForReceived(4));
    EXPECT_TRUE(recorder.modemLines.isEmpty());
}

TEST_F(PortTest, ABreakIsSentWithoutWaitingAndItsEndIsReported) {
    EXPECT_FALSE(port.SendBreak(20ms)); // closed
    open(10);
    ASSERT_TRUE(port.SendBreak(20ms));
    ASSERT_TRUE(WaitUntil([&] { return !recorder.breaksSent.isEmpty(); }));
    // A pseudo-terminal takes the break (and has no line to hold low).
    EXPECT_EQ(recorder.breaksSent, QList<bool>{true});
    EXPECT_FALSE(port.BreakUnderWay());

    // One at a time; StopComm ends a long one at once.
    ASSERT_TRUE(port.SendBreak(1h));
    EXPECT_TRUE(port.BreakUnderWay());
    EXPECT_FALSE(port.SendBreak(20ms));
    const auto started = std::chrono::steady_clock::now();
    port.StopComm();
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1s);
    EXPECT_FALSE(port.BreakUnderWay());
    commtest::DeliverPosted();
    EXPECT_EQ(recorder.breaksSent, (QList<bool>{true, true}));
    open(10); // and the port opens again
    EXPECT_TRUE(write("x"));
}
