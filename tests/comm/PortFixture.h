#pragma once
// The component on a pseudo-terminal, as the main window configures it, with every event it
// raises recorded: the fixture of the component's tests that use a real port.
#include "comm/ChunkCredit.h"
#include "comm/SerialComm.h"
#include "tests/comm/CommTestHelpers.h"
#include "tests/support/PtyPair.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <chrono>
#include <memory>
#include <string>

namespace commtest {

using namespace std::chrono_literals;

// Far more than the bound, the reader's staging and the terminal's buffers together hold.
inline const QByteArray& LongFlood() {
    static const QByteArray flood = Pattern(comm::kMaxUndeliveredBytes + 4 * 1024 * 1024 + 333);
    return flood;
}

class PortTest : public ::testing::Test {
protected:
    void SetUp() override {
        port.SetCommName(pty.slavePath());
        // The main window's configuration: no flow control of any kind.
        port.SetOutx_CtsFlow(false);
        port.SetOutx_DsrFlow(false);
    }

    void TearDown() override {
        port.StopComm();
        commtest::DeliverPosted();
        EXPECT_EQ(recorder.eventsOffThread, 0);
    }

    void open(std::uint32_t interval) {
        port.SetReadIntervalTimeout(interval);
        port.StartComm();
        ASSERT_TRUE(port.Connected());
    }

    bool write(const QByteArray& bytes) {
        return port.WriteCommAnsiCharData(bytes.constData(), static_cast<std::uint16_t>(bytes.size()));
    }

    bool waitForReceived(qsizetype size, std::chrono::milliseconds timeout = 10s) {
        return WaitUntil([&] { return recorder.receivedSize() >= size; }, timeout);
    }

    testsupport::PtyPair pty;
    const std::shared_ptr<commtest::WatchedPlatformDevices> devices =
        std::make_shared<commtest::WatchedPlatformDevices>();
    comm::TComm port{nullptr, devices};
    EventRecorder recorder{port};
};

// What StartComm throws, or "no error".
inline std::string StartError(comm::TComm& port) {
    try {
        port.StartComm();
    } catch (const comm::ECommsError& error) {
        return error.what();
    }
    return "no error";
}

} // namespace commtest
