// The demo Modbus device against an independent client: pymodbus talks to it through a
// pseudo-terminal, with a small bridge here passing bytes between the terminal's master and
// the device's reader and writer threads (as TComm drives them).
#include "comm/DeviceMakers.h"
#include "comm/ModbusSlave.h"
#include "comm/SerialDevice.h"
#include "core/UniqueFd.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/PtyPair.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <array>
#include <atomic>
#include <chrono>
#include <poll.h>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// The demo device behind a pseudo-terminal: what a program writes to the slave reaches the
// device, what the device sends comes out of the slave.
class PtyBridge {
public:
    PtyBridge() {
        if (m_device->open(QStringLiteral("demo:modbus")) != comm::OpenStatus::Opened ||
            !m_device->createCloseEvent())
            throw std::runtime_error("demo device did not open");
        comm::LineSettings settings;
        settings.baudRate = 19200;
        m_device->applySettings(settings);
        m_device->applyTimeouts(comm::CommTimeouts{2, 0, 0, 0, 0});
        m_reader = std::thread([this] { toProgram(); });
        m_writer = std::thread([this] { toDevice(); });
    }
    ~PtyBridge() {
        m_device->signalClose();
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(m_stop.get(), &one, sizeof one);
        m_reader.join();
        m_writer.join();
        m_device->close();
    }
    PtyBridge(const PtyBridge&) = delete;
    PtyBridge& operator=(const PtyBridge&) = delete;

    const QString& path() const { return m_pty.slavePath(); }

private:
    void toProgram() {
        for (;;) {
            const comm::ReadResult result = m_device->readChunk(4096);
            if (result.status == comm::ReadStatus::Data)
                m_pty.deviceWrite(QByteArray(result.data.data(), static_cast<qsizetype>(result.data.size())));
            else if (result.status != comm::ReadStatus::LineEvents)
                return;
        }
    }
    void toDevice() {
        std::array<char, 512> buffer{};
        for (;;) {
            std::array<pollfd, 2> fds{pollfd{m_pty.masterFd(), POLLIN, 0}, pollfd{m_stop.get(), POLLIN, 0}};
            if (::poll(fds.data(), fds.size(), -1) < 0 || fds[1].revents != 0)
                return;
            const ssize_t count = ::read(m_pty.masterFd(), buffer.data(), buffer.size());
            if (count < 0 && errno == EIO) {
                std::this_thread::sleep_for(10ms); // the slave is closed between the client's opens
                continue;
            }
            if (count > 0 && m_device->write(buffer.data(), static_cast<std::size_t>(count),
                                             comm::WriteWatch{}) != comm::WriteStatus::Written)
                return;
        }
    }

    testsupport::PtyPair m_pty;
    std::unique_ptr<comm::SerialDevice> m_device = comm::MakeDemoDevice(nullptr, nullptr);
    core::UniqueFd m_stop{::eventfd(0, EFD_CLOEXEC)};
    std::thread m_reader;
    std::thread m_writer;
};

QJsonArray Numbers(std::initializer_list<int> values) {
    QJsonArray array;
    for (int value : values)
        array.append(value);
    return array;
}

} // namespace

TEST(ModbusClient, PymodbusReadsAndWritesTheDemoDevicesRegisters) {
    PtyBridge bridge;
    const auto started = std::chrono::steady_clock::now();
    testsupport::ChildProcess client(
        QStringLiteral("/usr/bin/python3"),
        {qEnvironmentVariable("SERIALTERM_SOURCE_DIR") + QStringLiteral("/tests/comm/modbus_client.py"),
         bridge.path()});
    const QByteArray line = client.readLine(30s);
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started);
    ASSERT_EQ(client.finish(), 0) << line.toStdString();
    const QJsonObject got = QJsonDocument::fromJson(line).object();
    ASSERT_FALSE(got.isEmpty()) << line.toStdString();

    EXPECT_EQ(got["write_multiple"].toArray(), Numbers({2, 3}));
    EXPECT_EQ(got["read_back"].toArray(), Numbers({0x1234, 0xBEEF, 7}));
    EXPECT_EQ(got["write_single"].toArray(), Numbers({9, 4242}));
    EXPECT_EQ(got["read_single"].toArray(), Numbers({4242}));
    EXPECT_EQ(got["missing"].toObject()["exception"].toInt(), comm::modbus::kIllegalAddress);
    EXPECT_EQ(got["read_only"].toObject()["exception"].toInt(), comm::modbus::kIllegalAddress);
    EXPECT_EQ(got["other_unit"].toString(), "error");

    const QJsonArray input = got["input"].toArray();
    ASSERT_EQ(input.size(), 4) << line.toStdString();
    const int counter = input[0].toInt();
    EXPECT_LE(counter, seconds.count());
    // The sine is read in the same answer as the counter, within a second of it.
    const int sineLow = comm::modbus::SineAt(std::chrono::seconds(counter));
    const int sineHigh = comm::modbus::SineAt(std::chrono::seconds(counter + 1));
    EXPECT_GE(input[1].toInt(), std::min(sineLow, sineHigh)) << counter;
    EXPECT_LE(input[1].toInt(), std::max(sineLow, sineHigh)) << counter;
    EXPECT_EQ(input[2].toInt(), 6); // the six requests to unit 1 before this one
    EXPECT_EQ(input[3].toInt(), 0); // no frame of pymodbus failed its checksum
}
