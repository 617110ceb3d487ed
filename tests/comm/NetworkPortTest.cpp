// Network ports against a real ser2net on 127.0.0.1 with a pseudo-terminal behind it, and
// the connect's timeout and cancel against a listening socket that never accepts.
#include "comm/DeviceMakers.h"
#include "comm/RoutedDevice.h"
#include "comm/SerialComm.h"
#include "tests/comm/CommTestHelpers.h"
#include "tests/support/PtyPair.h"
#include "tests/support/Ser2netServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <netinet/in.h>
#include <sys/socket.h>
#include <termios.h>

namespace {

using namespace std::chrono_literals;
using comm::TComm;
using commtest::EventRecorder;
using commtest::WaitUntil;

QByteArray EveryByteValue() {
    QByteArray all;
    for (int value = 0; value < 256; ++value)
        all.append(static_cast<char>(value));
    return all;
}

enum class Accepter { Raw, Rfc2217 };

std::string AccepterName(const ::testing::TestParamInfo<Accepter>& info) {
    return info.param == Accepter::Raw ? "raw" : "rfc2217";
}

class Ser2netTest : public ::testing::TestWithParam<Accepter> {
protected:
    void SetUp() override {
        ASSERT_TRUE(testsupport::Ser2netServer::installed())
            << "ser2net is not installed (scripts/install-deps.sh)";
        server = std::make_unique<testsupport::Ser2netServer>(pty.slavePath());
        port.SetOutx_CtsFlow(false);
        port.SetOutx_DsrFlow(false);
    }

    QString name() const { return GetParam() == Accepter::Raw ? server->rawName() : server->rfc2217Name(); }

    void startConnected() {
        port.SetCommName(name());
        port.StartComm();
        ASSERT_TRUE(WaitUntil([&] { return recorder.connects == 1; }))
            << recorder.lostReasons.join(' ').toStdString();
    }

    bool write(const QByteArray& bytes) {
        return port.WriteCommAnsiCharData(bytes.constData(), static_cast<std::uint16_t>(bytes.size()));
    }

    // The pseudo-terminal as ser2net holds it (the master reads the slave's settings).
    termios held() const {
        termios t{};
        ::tcgetattr(pty.masterFd(), &t);
        return t;
    }

    testsupport::PtyPair pty;
    std::unique_ptr<testsupport::Ser2netServer> server;
    TComm port;
    EventRecorder recorder{port};
};

// Written before the connection is made, so the writer's wait for it is tried too; the
// device answers once the program's bytes reached it, so ser2net has the terminal open.
TEST_P(Ser2netTest, EveryByteValuePassesBothWays) {
    const QByteArray all = EveryByteValue();
    port.SetCommName(name());
    port.StartComm();
    ASSERT_TRUE(write(all + all));
    EXPECT_EQ(pty.deviceRead(512), all + all);
    EXPECT_TRUE(WaitUntil([&] { return recorder.connects == 1; }));
    pty.deviceWrite(all);
    ASSERT_TRUE(WaitUntil([&] { return recorder.receivedSize() >= 256; }));
    EXPECT_EQ(recorder.received(), all);
    EXPECT_EQ(recorder.hangups, 0);
    EXPECT_EQ(recorder.eventsOffThread, 0);
}

TEST_P(Ser2netTest, ModemLinesAreReportedOnlyThroughTheComPortOption) {
    startConnected();
    if (GetParam() == Accepter::Raw) {
        EXPECT_FALSE(port.ModemLines());
        return;
    }
    // ser2net tells the lines once the option is agreed; a pseudo-terminal's are all off.
    ASSERT_TRUE(WaitUntil([&] { return port.ModemLines().has_value(); }));
    EXPECT_EQ(*port.ModemLines(), 0u);
}

TEST_P(Ser2netTest, ABreakIsSentOnlyThroughTheComPortOption) {
    startConnected();
    ASSERT_TRUE(port.SendBreak(20ms));
    ASSERT_TRUE(WaitUntil([&] { return !recorder.breaksSent.isEmpty(); }));
    // ser2net confirms it; a raw stream has no way to send one.
    EXPECT_EQ(recorder.breaksSent.front(), GetParam() == Accepter::Rfc2217);
}

TEST_P(Ser2netTest, ServerKilledMidStreamIsAHangUpWithItsReasonAndTheServerBackIsReachedAgain) {
    startConnected();
    ASSERT_TRUE(write("x"));
    ASSERT_EQ(pty.deviceRead(1), QByteArray("x"));
    commtest::DeviceFlood flood(pty.masterFd(), commtest::Pattern(1 << 20));
    ASSERT_TRUE(WaitUntil([&] { return recorder.receivedSize() > 0; }));
    server->kill();
    ASSERT_TRUE(WaitUntil([&] { return recorder.hangups == 1; }));
    flood.stop();
    EXPECT_TRUE(port.Connected()); // until the owner stops it, as for a local port
    EXPECT_TRUE(recorder.lostReasons.front().contains(QStringLiteral("127.0.0.1")))
        << recorder.lostReasons.front().toStdString();
    // What arrived before the end is intact.
    EXPECT_EQ(recorder.received(), commtest::Pattern(recorder.receivedSize()));
    EXPECT_FALSE(write("y"));
    port.StopComm();

    pty.deviceReadUntilQuiet(50ms);
    server->start();
    port.StartComm();
    ASSERT_TRUE(WaitUntil([&] { return recorder.connects == 2; }));
    ASSERT_TRUE(write("again"));
    EXPECT_EQ(pty.deviceRead(5), QByteArray("again"));
    EXPECT_EQ(recorder.hangups, 1);
}

INSTANTIATE_TEST_SUITE_P(Accepters, Ser2netTest, ::testing::Values(Accepter::Raw, Accepter::Rfc2217),
                         AccepterName);

class Rfc2217Test : public Ser2netTest {};

// The settings go to the server at the start and with every change, and ser2net puts them
// on the terminal. (A pseudo-terminal drops PARENB whatever it is asked; PARODD stays.)
TEST_F(Rfc2217Test, LineSettingsReachTheTerminalAtTheStartAndAtEveryChange) {
    port.SetBaudRate(38400);
    port.SetCommName(server->rfc2217Name());
    port.StartComm();
    ASSERT_TRUE(WaitUntil([&] {
        return [&] {
            const termios t = held();
            return cfgetospeed(&t) == B38400;
        }();
    }));
    EXPECT_EQ(held().c_cflag & (PARODD | CSTOPB), 0u);

    port.SetParity(comm::TParity::Odd); // stored; goes out with the next change
    port.SetStopBits(comm::TStopBits::_2);
    port.SetBaudRate(19200);
    ASSERT_TRUE(WaitUntil([&] {
        const termios t = held();
        return cfgetospeed(&t) == B19200 && (t.c_cflag & PARODD) && (t.c_cflag & CSTOPB);
    })) << std::oct
        << held().c_cflag;
}

// While a write of nothing but 0xFF goes out piecemeal (the device reads slowly), settings
// changed on the component's thread go out between the pieces and corrupt none of the data.
// (Where a command may go is EndsInsideEscapedByte's; the kernel cuts loopback sends at even
// sizes, so this rarely meets a cut inside an escaped byte.)
TEST_F(Rfc2217Test, SettingsChangedDuringAnEscapedFloodCorruptNoData) {
    port.SetCommName(server->rfc2217Name());
    port.StartComm();
    ASSERT_TRUE(write("!"));
    ASSERT_EQ(pty.deviceRead(1), QByteArray("!"));
    const QByteArray piece(60000, '\xff');
    const QList<QByteArray> pieces(10, piece); // 1.2 MB escaped: more than the sockets hold
    ASSERT_EQ(port.WriteCommRequests(pieces), comm::WriteQueueStatus::Queued);
    const QByteArray flood = pieces.join();
    QByteArray got;
    for (int round = 0; got.size() < flood.size() && round < 3000; ++round) {
        port.SetBaudRate(round % 2 == 0 ? 19200 : 38400);
        got += pty.deviceRead(100, 5ms);
    }
    got += pty.deviceRead(static_cast<int>(flood.size() - got.size()));
    EXPECT_EQ(got.size(), flood.size());
    EXPECT_EQ(got.count('\xff'), flood.size());
    EXPECT_EQ(recorder.hangups, 0);
}

// A device server at a reachable address that never completes a connection: a listening
// socket whose backlog is full.
class UnansweredListener {
public:
    UnansweredListener() {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        m_listener.reset(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
        if (::bind(m_listener.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(m_listener.get(), 0) != 0 ||
            ::getsockname(m_listener.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("no listener");
        m_port = ntohs(address.sin_port);
        // A backlog of 0 holds one connection; the second waits in the SYN queue for good.
        for (core::UniqueFd& filler : m_fillers) {
            filler.reset(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
            ::connect(filler.get(), reinterpret_cast<sockaddr*>(&address), sizeof address);
        }
    }
    QString name() const { return QStringLiteral("tcp://127.0.0.1:%1").arg(m_port); }

private:
    core::UniqueFd m_listener;
    core::UniqueFd m_fillers[2];
    std::uint16_t m_port = 0;
};

std::shared_ptr<comm::SerialDeviceFactory> NetworkDevices(std::chrono::milliseconds connectTimeout) {
    comm::DeviceRoutes routes;
    routes[comm::PortKind::Tcp] = [connectTimeout] { return comm::MakeTcpDevice(nullptr, connectTimeout); };
    routes[comm::PortKind::Rfc2217] = [connectTimeout] {
        return comm::MakeRfc2217Device(nullptr, connectTimeout);
    };
    return comm::RoutingDeviceFactory(std::move(routes));
}

using Clock = std::chrono::steady_clock;

TEST(NetworkConnectTest, AConnectThatIsNeverAnsweredEndsAtTheTimeoutAsAHangUpWithItsReason) {
    UnansweredListener listener;
    TComm port(nullptr, NetworkDevices(300ms));
    EventRecorder recorder(port);
    port.SetCommName(listener.name());
    const auto start = Clock::now();
    port.StartComm(); // returns at once: the window is never held by the connect
    EXPECT_LT(Clock::now() - start, 200ms);
    EXPECT_TRUE(port.WriteCommAnsiCharData("q", 1)); // waits for the connection, then gives up
    ASSERT_TRUE(WaitUntil([&] { return recorder.hangups == 1; }));
    EXPECT_GE(Clock::now() - start, 300ms);
    EXPECT_EQ(recorder.connects, 0);
    EXPECT_TRUE(recorder.lostReasons.front().contains(QStringLiteral("超时")))
        << recorder.lostReasons.front().toStdString();
    port.StopComm();
}

TEST(NetworkConnectTest, StopCommEndsAConnectUnderWayAtOnceAndTellsNothing) {
    UnansweredListener listener;
    TComm port(nullptr, NetworkDevices(comm::kConnectTimeout));
    EventRecorder recorder(port);
    port.SetCommName(listener.name());
    port.StartComm();
    EXPECT_TRUE(port.WriteCommAnsiCharData("q", 1));
    commtest::WaitUntil([] { return false; }, 100ms);
    const auto stopping = Clock::now();
    port.StopComm();
    EXPECT_LT(Clock::now() - stopping, 1s);
    EXPECT_FALSE(port.Connected());
    commtest::DeliverPosted();
    EXPECT_EQ(recorder.hangups, 0);
    EXPECT_EQ(recorder.connects, 0);
}

struct UnreachableCase {
    const char* rowName;
    QString portName;
    const char* reasonMentions;
};

class UnreachableTest : public ::testing::TestWithParam<UnreachableCase> {};

TEST_P(UnreachableTest, TheHangUpSaysWhy) {
    TComm port;
    EventRecorder recorder(port);
    port.SetCommName(GetParam().portName);
    port.StartComm();
    ASSERT_TRUE(WaitUntil([&] { return recorder.hangups == 1; }));
    EXPECT_TRUE(recorder.lostReasons.front().contains(QString::fromUtf8(GetParam().reasonMentions)))
        << recorder.lostReasons.front().toStdString();
    port.StopComm();
}

INSTANTIATE_TEST_SUITE_P(
    Servers, UnreachableTest,
    ::testing::Values(UnreachableCase{"host_not_found", QStringLiteral("tcp://nohost.invalid:1"),
                                      "找不到主机 nohost.invalid"},
                      UnreachableCase{
                          "nothing_listens",
                          QStringLiteral("rfc2217://127.0.0.1:%1").arg(testsupport::FreeLocalPort()),
                          "无法连接"}),
    [](const auto& info) { return std::string(info.param.rowName); });

TEST(NetworkConnectTest, AMalformedNameCannotBeOpened) {
    TComm port;
    port.SetCommName(QStringLiteral("tcp://127.0.0.1:99999"));
    EXPECT_THROW(port.StartComm(), comm::ECommsError);
    EXPECT_FALSE(port.Connected());
}

} // namespace
