// The component's life: opening and closing, what a refused open says, destruction with its
// threads running, and the thread its events arrive on.
#include "comm/ChunkCredit.h"
#include "comm/SerialComm.h"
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
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;
using comm::kMaxUndeliveredBytes;
using comm::TComm;
using commtest::DeviceFlood;
using commtest::EventRecorder;
using commtest::LongFlood;
using commtest::PortTest;
using commtest::StartError;
using commtest::WaitUntil;

// ---- opening and closing ----

TEST_F(PortTest, StartAndStopChangeTheStateAndStopCommOnAClosedPortDoesNothing) {
    // A closed port reports handle 0, and stopping it first must not throw or change that.
    EXPECT_FALSE(port.Connected());
    EXPECT_EQ(port.ComHandle(), 0);
    port.StopComm();
    open(10);
    EXPECT_GT(port.ComHandle(), 0);
    // While open, both accessors give the same descriptor.
    EXPECT_EQ(port.Handle(), port.ComHandle());
    port.StopComm();
    EXPECT_FALSE(port.Connected());
    EXPECT_EQ(port.ComHandle(), 0);
    // Reopening after a stop must work and receive again.
    open(10); // and it opens again
    pty.deviceWrite("again");
    EXPECT_TRUE(waitForReceived(5));
}

TEST_F(PortTest, StartCommOnAnOpenPortFailsAndLeavesItOpen) {
    open(10);
    // The second StartComm throws but must not disturb the open port, which still receives.
    EXPECT_EQ(StartError(port), "This serial port already opened");
    EXPECT_TRUE(port.Connected());
    pty.deviceWrite("still here");
    EXPECT_TRUE(waitForReceived(10));
}

TEST_F(PortTest, PortHeldByAnotherOpenCannotBeOpened) {
    {
        // Opened non-blocking so the open does not wait on the terminal; the exclusive lock taken
        // below is what the component and ProbePort must respect.
        const core::UniqueFd holder(
            ::open(pty.slavePath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK));
        ASSERT_TRUE(holder.valid());
        ASSERT_EQ(::flock(holder.get(), LOCK_EX | LOCK_NB), 0);
        EXPECT_FALSE(comm::ProbePort(pty.slavePath()));
        EXPECT_EQ(StartError(port), "Error opening serial port");
        EXPECT_FALSE(port.Connected());
    }
    // This component holding it: a second component is refused as well.
    open(10);
    TComm second;
    second.SetCommName(pty.slavePath());
    EXPECT_FALSE(comm::ProbePort(pty.slavePath()));
    EXPECT_EQ(StartError(second), "Error opening serial port");
    EXPECT_FALSE(second.Connected());
    port.StopComm();
    // StopComm releases the lock, so the port can be probed again.
    EXPECT_TRUE(comm::ProbePort(pty.slavePath()));
}

TEST(PortErrors, StartCommReportsWhyAPortCannotBeOpened) {
    struct Case {
        const char* name;
        const char* message;
    };
    // A missing path, a Windows-style name and an empty name all fail at the open with one
    // message; /dev/null opens but is no terminal, so it fails later with its own message,
    // trailing space included.
    const Case cases[] = {
        {"/dev/no-such-serial-port", "Error opening serial port"},
        {"COM9999", "Error opening serial port"},
        {"", "Error opening serial port"},
        {"/dev/null", "File handle is not a comm handle "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TComm port;
        port.SetCommName(QString::fromLatin1(c.name));
        EXPECT_EQ(StartError(port), c.message);
        EXPECT_FALSE(port.Connected());
        EXPECT_EQ(port.ComHandle(), 0);
        // A refused open leaves the component closed, so writes are refused too.
        EXPECT_FALSE(port.WriteCommAnsiCharData("x", 1));
    }
}

// The component is destroyed with a write queued and unread data waiting.
TEST(PortLifetime, DestroyingAnOpenComponentStopsItsThreads) {
    testsupport::PtyPair pty;
    {
        TComm port;
        port.SetCommName(pty.slavePath());
        port.StartComm();
        port.WriteCommAnsiCharData("bye", 3);
        pty.deviceWrite("data nobody reads");
    } // must neither hang nor leak what was posted
    // The successful probe shows the destructor released the port.
    EXPECT_TRUE(comm::ProbePort(pty.slavePath()));
}

TEST(PortLifetime, DestroyingAComponentWhoseReaderWaitsForDeliveryFreesTheQueuedChunks) {
    testsupport::PtyPair pty;
    // Declared outside the block so the flood keeps writing while the component is destroyed and
    // its reader is still blocked.
    std::unique_ptr<DeviceFlood> device;
    {
        TComm port;
        port.SetCommName(pty.slavePath());
        port.StartComm();
        device = std::make_unique<DeviceFlood>(pty.masterFd(), LongFlood());
        // Waiting without running events delivers nothing, so undelivered bytes climb to the bound
        // and the reader stops for credit; LongFlood holds more than enough to get there.
        ASSERT_TRUE(commtest::WaitWithoutEvents(
            [&] { return port.UndeliveredBytes() >= kMaxUndeliveredBytes; }, 60s));
    } // the reader ends; the queued chunks go with the hidden receiver and give back their credit
    device->stop();
    EXPECT_TRUE(comm::ProbePort(pty.slavePath()));
}

TEST(PortThreads, EventsArriveOnTheThreadThatCreatedTheComponent) {
    testsupport::PtyPair pty;
    int onCreatingThread = 0;
    int elsewhere = 0;
    QByteArray received;
    // A thread of its own with its own event loop, while the main thread runs no events.
    std::thread worker([&] {
        QThread* const creatingThread = QThread::currentThread();
        TComm port;
        port.SetCommName(pty.slavePath());
        QEventLoop loop;
        port.OnReceiveData = [&](TComm*, const char* buffer, std::uint16_t length) {
            ++(QThread::currentThread() == creatingThread ? onCreatingThread : elsewhere);
            received.append(buffer, length);
            // Thirteen is the length of "to the worker"; the data may arrive in several calls, so
            // the loop ends only once it all has.
            if (received.size() >= 13)
                loop.quit();
        };
        // Ends the loop if the data never arrives, so the test fails instead of hanging.
        QTimer::singleShot(10s, &loop, &QEventLoop::quit);
        port.StartComm();
        pty.deviceWrite("to the worker");
        loop.exec();
        // Stopped on the creating thread before the component is destroyed there.
        port.StopComm();
    });
    worker.join();
    EXPECT_EQ(received, "to the worker");
    EXPECT_GE(onCreatingThread, 1);
    EXPECT_EQ(elsewhere, 0);
}
