// The demo devices: the Modbus device's answers as a table of frames, the wire's timing, and
// both devices through TComm with its real threads (the line delay, modem lines, the text
// lines and the unplug path).
#include "comm/DemoDevice.h"
#include "comm/DemoLine.h"
#include "comm/ModbusSlave.h"
#include "comm/SerialComm.h"
#include "crc/Unit_CRC.h"
#include "tests/comm/CommTestHelpers.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <array>
#include <chrono>

using namespace std::chrono_literals;
using comm::ModbusSlave;
using commtest::EventRecorder;
using commtest::WaitUntil;

namespace {

// Spaces are stripped first, so the tables below can write frames byte by byte.
QByteArray Hex(const char* text) {
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Feeds a frame byte by byte, one character apart, and returns what the device answers.
QByteArray Ask(ModbusSlave& slave, const QByteArray& frame, std::chrono::nanoseconds at = 1s) {
    // The first byte goes in at at + 1 ms and each next one a millisecond later. Answers from any
    // byte are joined, and a byte that ends no frame adds nothing.
    const std::chrono::nanoseconds character = 1ms;
    QByteArray answers;
    for (char byte : frame) {
        at += character;
        answers += slave.receive(byte, at, 5ms).value_or(QByteArray());
    }
    return answers;
}

// Appends the checksum, low byte first, as the next test shows.
QByteArray Request(const char* hexWithoutCrc) {
    return comm::modbus::WithCrc(Hex(hexWithoutCrc));
}

} // namespace

// The tables are built before CRC16ByName is asked. The loop ties Crc to that named routine over a
// frame, the usual check string and empty input.
TEST(ModbusCrc, MatchesTheProgramsModbusVariantAndGoesLowByteFirst) {
    crc::BuildCRCTables();
    const QByteArray example = Hex("01 03 00 00 00 01");
    EXPECT_EQ(comm::modbus::Crc(example), 0x0A84);
    // The checksum 0x0A84 is appended as 84 0A, low byte first.
    EXPECT_EQ(comm::modbus::WithCrc(example), Hex("01 03 00 00 00 01 84 0A"));
    for (const QByteArray& data :
         {Hex("01 10 00 02 00 02 04 12 34 56 78"), QByteArray("123456789"), QByteArray()})
        EXPECT_EQ(comm::modbus::Crc(data), crc::CRC16ByName(QStringLiteral("CRC-16 (Modbus)"), data))
            << data.toHex().toStdString();
}

// Each row is a fresh device: the requests go in order, the answers are compared with frames
// built by hand (checksums by WithCrc, which the test above ties to the program's routine).
TEST(ModbusSlave, AnswersRequestsAsTheRegisterMapSays) {
    struct Row {
        const char* name;
        std::vector<const char*> setup; // requests sent first, answers not looked at
        const char* request;            // without its checksum
        const char* answer;             // without its checksum; "" for none
    };
    const std::array rows{
        Row{"seconds and sine at 1 s", {}, "01 03 00 00 00 02", "01 03 04 00 01 04 51"},
        Row{"storage starts at zero",
            {},
            "01 03 00 02 00 08",
            "01 03 10 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
        Row{"write single is echoed", {}, "01 06 00 05 AB CD", "01 06 00 05 AB CD"},
        Row{"write single reads back", {"01 06 00 05 AB CD"}, "01 03 00 05 00 01", "01 03 02 AB CD"},
        Row{"write multiple answers address and count",
            {},
            "01 10 00 02 00 02 04 12 34 56 78",
            "01 10 00 02 00 02"},
        Row{"write multiple reads back",
            {"01 10 00 08 00 02 04 12 34 56 78"},
            "01 03 00 08 00 02",
            "01 03 04 12 34 56 78"},
        Row{"text-line switch reads back", {"01 06 00 0A 00 01"}, "01 03 00 0A 00 01", "01 03 02 00 01"},
        Row{"read past the holding registers", {}, "01 03 00 0B 00 02", "01 83 02"},
        Row{"read a missing input register", {}, "01 04 00 04 00 01", "01 84 02"},
        Row{"write a read-only register", {}, "01 06 00 00 00 07", "01 86 02"},
        Row{"write multiple over a read-only register changes nothing",
            {"01 10 00 01 00 02 04 00 09 00 09"},
            "01 03 00 02 00 01",
            "01 03 02 00 00"},
        Row{"read count zero", {}, "01 03 00 02 00 00", "01 83 03"},
        Row{"read count over 125", {}, "01 04 00 00 00 7E", "01 84 03"},
        Row{"byte count that does not fit the count", {}, "01 10 00 02 00 02 03 12 34 56", "01 90 03"},
        Row{"unknown function", {}, "01 07", "01 87 01"},
        Row{"input registers count what was answered",
            {"01 03 00 02 00 01", "01 07"},
            "01 04 00 02 00 01",
            "01 04 02 00 02"},
        Row{"another unit gets nothing", {}, "02 03 00 00 00 01", ""},
    };
    // Each row gets a fresh slave, so registers written in one row never show in the next. Setup
    // answers are dropped.
    for (const Row& row : rows) {
        ModbusSlave slave;
        for (const char* request : row.setup)
            Ask(slave, Request(request));
        // An empty answer string means the slave must stay silent, and the checksum is added only
        // to a real answer.
        const QByteArray expected = *row.answer ? Request(row.answer) : QByteArray();
        EXPECT_EQ(Ask(slave, Request(row.request)).toHex(' ').toStdString(),
                  expected.toHex(' ').toStdString())
            << row.name;
    }
}

TEST(ModbusSlave, DropsBadChecksumsAndSplitsFramesAtASilence) {
    ModbusSlave slave;
    QByteArray bad = Request("01 03 00 00 00 01");
    // Flipping the lowest bit of the last byte spoils the checksum's high byte.
    bad[bad.size() - 1] = static_cast<char>(bad.back() ^ 1);
    EXPECT_TRUE(Ask(slave, bad).isEmpty());
    // The high byte first, as "+CRC16" appends it unless told otherwise: also dropped.
    EXPECT_TRUE(Ask(slave, Hex("01 03 00 00 00 01 0A 84")).isEmpty());
    // Half a frame, a silence, then a whole one: only the whole one is answered.
    Ask(slave, Hex("01 03 00"), 2s);
    // The half frame's bytes end near 2 s and the whole frame starts at 3 s + 1 ms, leaving a
    // second-long silence between them.
    EXPECT_EQ(Ask(slave, Request("01 04 00 03 00 01"), 3s), Request("01 04 02 00 02"));
    // The counters: two dropped so far, and now this answer.
    EXPECT_EQ(slave.inputRegister(comm::modbus::kAnsweredRegister, 3s), 1);
}

TEST(ModbusSlave, RegistersFollowTimeAndTheUnplugRegisterIsOneWay) {
    ModbusSlave slave;
    // 59.999 s reads as 59, because the register holds whole seconds.
    EXPECT_EQ(slave.holdingRegister(comm::modbus::kSecondsRegister, 59999ms), 59);
    EXPECT_EQ(slave.inputRegister(comm::modbus::kSineRegister, 0s), 1000);
    // The sine values here fit a 60-second period around 1000: 0 s gives 1000, 15 s gives the top
    // of 2000, 45 s gives the bottom of 0, and 75 s in the text line gives 2000 again.
    EXPECT_EQ(slave.inputRegister(comm::modbus::kSineRegister, 15s), 2000);
    EXPECT_EQ(slave.inputRegister(comm::modbus::kSineRegister, 45s), 0);
    EXPECT_EQ(ModbusSlave::textLine(75s), QByteArray("t=75s sine=2000\r\n"));
    EXPECT_FALSE(slave.unplugAsked());
    Ask(slave, Request("01 06 00 0B 00 00"));
    // Writing 0 before any 1 asks for nothing.
    EXPECT_FALSE(slave.unplugAsked());
    EXPECT_EQ(Ask(slave, Request("01 06 00 0B 00 01")), Request("01 06 00 0B 00 01"));
    Ask(slave, Request("01 06 00 0B 00 00"));
    // Once 1 has been written, a later 0 leaves the request standing.
    EXPECT_TRUE(slave.unplugAsked());
}

TEST(DemoLine, CharacterTimeCountsEveryBitOfTheFrame) {
    struct Row {
        const char* name;
        std::uint32_t baud;
        comm::TByteSize size;
        comm::TParity parity;
        comm::TStopBits stop;
        std::chrono::nanoseconds expected;
    };
    using comm::TByteSize, comm::TParity, comm::TStopBits;
    // The expected times count the start bit, data bits, parity bit if any and stop bits, over the
    // baud rate, cut to whole nanoseconds. So 8N1 is ten bits, and 10 / 9600 s = 1041666.7 ns is
    // stored as 1041666. 5N1.5 is 7.5 bits at 1000 baud, which gives 7.5 ms.
    const std::array rows{
        Row{"9600 8N1: ten bits", 9600, TByteSize::_8, TParity::None, TStopBits::_1, 1041666ns},
        Row{"9600 8E2: twelve bits", 9600, TByteSize::_8, TParity::Even, TStopBits::_2, 1250000ns},
        Row{"1000 5N1.5: seven and a half bits", 1000, TByteSize::_5, TParity::None, TStopBits::_1_5,
            7500000ns},
        Row{"115200 7O1: ten bits", 115200, TByteSize::_7, TParity::Odd, TStopBits::_1, 86805ns},
    };
    for (const Row& row : rows) {
        comm::LineSettings settings;
        settings.baudRate = row.baud;
        settings.byteSize = row.size;
        settings.parity = row.parity;
        settings.stopBits = row.stop;
        EXPECT_EQ(comm::CharacterTime(settings), row.expected) << row.name;
    }
}

TEST(DemoLine, BytesArriveOneCharacterApartAndQueueBehindEachOther) {
    comm::DemoLine line;
    const comm::DemoLine::time_point t0{10s};
    // Each character takes 1 ms on the wire, so "abc" arrives at t0 + 1, 2 and 3 ms, and "de",
    // queued behind it, arrives at 4 and 5 ms.
    line.send("abc", t0, 1ms);
    line.send("de", t0, 1ms); // the wire is busy until "c" has arrived
    std::array<char, 16> buffer{};
    const auto takeAt = [&](std::chrono::nanoseconds after) {
        return QByteArray(buffer.data(), static_cast<qsizetype>(line.take(buffer, t0 + after)));
    };
    EXPECT_EQ(line.nextArrival(), t0 + 1ms);
    // At 999 µs nothing has arrived yet, and at 2 ms the first two have.
    EXPECT_EQ(takeAt(999us), QByteArray());
    EXPECT_EQ(takeAt(2ms), QByteArray("ab"));
    EXPECT_EQ(line.nextArrival(), t0 + 3ms);
    // The wire is busy until "e" lands, so quietFrom(t0) is t0 + 5 ms.
    EXPECT_EQ(line.quietFrom(t0), t0 + 5ms);
    EXPECT_EQ(takeAt(4ms), QByteArray("cd"));
    EXPECT_EQ(takeAt(1h), QByteArray("e"));
    EXPECT_TRUE(line.empty());
    EXPECT_EQ(line.nextArrival(), std::nullopt);
}

// ---- through TComm ----

namespace {

// Runs the platform's demo devices with their real threads. TearDown stops the port, lets queued
// messages arrive and checks that none came on another thread.
class DemoPortTest : public ::testing::Test {
protected:
    void TearDown() override {
        port.StopComm();
        commtest::DeliverPosted();
        EXPECT_EQ(recorder.eventsOffThread, 0);
    }

    // An ASSERT failing in this helper returns from the helper only, not from the calling test,
    // which goes on with a closed port.
    void open(const QString& name, std::uint32_t baud = 115200) {
        port.SetCommName(name);
        port.SetBaudRate(baud);
        port.SetOutx_CtsFlow(false);
        port.SetOutx_DsrFlow(false);
        port.StartComm();
        ASSERT_TRUE(port.Connected());
    }

    bool write(const QByteArray& bytes) {
        return port.WriteCommAnsiCharData(bytes.constData(), static_cast<std::uint16_t>(bytes.size()));
    }

    // Only ECommsError counts as a refusal, and any other exception leaves the test.
    bool opens(const QString& name) {
        port.SetCommName(name);
        try {
            port.StartComm();
        } catch (const comm::ECommsError&) {
            return false;
        }
        return port.Connected();
    }

    // A Steady clock lets the real threads see time pass, while the test can still jump it
    // forward, as with kDemoAbsence below.
    const std::shared_ptr<commtest::TestClock> clock =
        std::make_shared<commtest::TestClock>(commtest::TestClock::Base::Steady);
    comm::TComm port{nullptr, comm::PlatformDeviceFactory(clock)};
    // Declared after port, so the port exists when the recorder installs its handlers.
    EventRecorder recorder{port};
};

} // namespace

TEST_F(DemoPortTest, NamesAreKnownByCaseAndOthersAreRefused) {
    EXPECT_TRUE(comm::IsDemoName(QStringLiteral(" DEMO:Echo ")));
    EXPECT_FALSE(comm::IsDemoName(QStringLiteral("demo:nosuch")));
    EXPECT_FALSE(opens(QStringLiteral("demo:nosuch")));
    port.StopComm();
    EXPECT_TRUE(opens(QStringLiteral("Demo:Modbus")));
}

TEST_F(DemoPortTest, EchoReturnsEveryByteValueAtTheBaudRate) {
    open(comm::kDemoEchoName, 9600);
    QByteArray all;
    for (int value = 0; value < 256; ++value)
        all.append(static_cast<char>(value));
    QElapsedTimer elapsed;
    elapsed.start();
    ASSERT_TRUE(write(all));
    // Waiting on the size rather than on content lets a wrong byte show in the comparison that
    // follows instead of as a timeout.
    ASSERT_TRUE(WaitUntil([&] { return recorder.receivedSize() >= all.size(); }));
    EXPECT_EQ(recorder.received(), all);
    // 257 characters of ten bits at 9600 baud: the first goes out, then all come back.
    EXPECT_GE(elapsed.elapsed(), 257 * 10 * 1000 / 9600);
    // Bytes a character apart run on within the 10 ms read interval: a chunk per byte would
    // mean the wire's pace was lost.
    EXPECT_LT(recorder.chunks.size(), 64);
}

TEST_F(DemoPortTest, ModbusAnswersAfterRequestAndAnswerHaveCrossedTheLine) {
    open(comm::kDemoModbusName, 1200);
    QElapsedTimer elapsed;
    elapsed.start();
    // Request appends two checksum bytes, so this write is 8 characters, and its echo as a
    // write-single answer is another 8.
    ASSERT_TRUE(write(Request("01 06 00 03 12 34")));
    ASSERT_TRUE(WaitUntil([&] { return recorder.receivedSize() >= 8; }));
    // Eight characters out and eight back at 1200 baud: 133 ms at the least.
    EXPECT_GE(elapsed.elapsed(), 16 * 10 * 1000 / 1200);
    EXPECT_EQ(recorder.received(), Request("01 06 00 03 12 34"));
    // One request per byte, as the main window sends hexadecimal commands.
    for (char byte : Request("01 03 00 03 00 01"))
        ASSERT_TRUE(write(QByteArray(1, byte)));
    // The 8 bytes of the first answer plus a five-byte read answer with its two checksum bytes
    // make 15.
    ASSERT_TRUE(WaitUntil([&] { return recorder.receivedSize() >= 15; }));
    // mid(8) skips the first answer, so what remains is the register written above reading back.
    EXPECT_EQ(recorder.received().mid(8), Request("01 03 02 12 34"));
}

TEST_F(DemoPortTest, ModemLinesFollowDtrAndRtsAsThroughANullModemCable) {
    port.SetDtrControl(comm::TDtrControl::DtrDisable);
    port.SetRtsControl(comm::TRtsControl::RtsDisable);
    open(comm::kDemoEchoName);
    // With DTR and RTS off before the open, the far side shows no line at all.
    EXPECT_EQ(port.ModemLines(), 0U);
    port.SetDtrControl(comm::TDtrControl::DtrEnable);
    ASSERT_TRUE(WaitUntil([&] { return !recorder.modemLines.isEmpty(); }));
    // DTR loops back as DSR and carrier, as a null-modem cable wires it.
    EXPECT_EQ(recorder.modemLines.back(), comm::MS_DSR_ON | comm::MS_RLSD_ON);
    port.SetRtsControl(comm::TRtsControl::RtsEnable);
    ASSERT_TRUE(WaitUntil([&] { return recorder.modemLines.size() == 2; }));
    // RTS comes back as CTS, so all three inputs are now on.
    EXPECT_EQ(port.ModemLines(), comm::MS_CTS_ON | comm::MS_DSR_ON | comm::MS_RLSD_ON);
}

TEST_F(DemoPortTest, TextLinesComeOnceASecondWhileTheirRegisterIsSet) {
    open(comm::kDemoModbusName);
    // Sets the text-line register. Its 8-byte echo comes first, and mid(8) then skips it.
    ASSERT_TRUE(write(Request("01 06 00 0A 00 01")));
    ASSERT_TRUE(WaitUntil([&] { return recorder.received().contains("\r\n"); }, 3s));
    const QByteArray line = recorder.received().mid(8);
    EXPECT_TRUE(line.startsWith("t=1s sine=")) << line.toStdString();
    ASSERT_TRUE(write(Request("01 06 00 0A 00 00")));
    ASSERT_TRUE(WaitUntil([&] { return recorder.received().contains(Request("01 06 00 0A 00 00")); }));
    const qsizetype quiet = recorder.receivedSize();
    // Waits 1.5 s, longer than the once-a-second pace, to show that no further line comes.
    WaitUntil([] { return false; }, 1500ms);
    EXPECT_EQ(recorder.receivedSize(), quiet);
}

TEST_F(DemoPortTest, UnplugIsAHangUpAfterTheAnswerAndTheDeviceIsBackLater) {
    open(comm::kDemoEchoName);
    // Writing this text to the echo device makes it unplug itself, and the wait is for the hang-up
    // that follows.
    ASSERT_TRUE(write("say UNPLUGUNPLUG now"));
    ASSERT_TRUE(WaitUntil([&] { return recorder.hangups > 0; }));
    // All of the write is echoed before the hang-up: the device goes once its answer is out.
    EXPECT_EQ(recorder.received(), QByteArray("say UNPLUGUNPLUG now"));
    port.StopComm();
    // The echo device stays absent on a reopen while the clock has not moved.
    EXPECT_FALSE(opens(comm::kDemoEchoName));
    port.StopComm();
    EXPECT_TRUE(opens(comm::kDemoModbusName)); // the other demo device is still there
    port.StopComm();
    // Moving the clock by kDemoAbsence brings the echo device back without any real waiting.
    clock->advance(comm::kDemoAbsence);
    EXPECT_TRUE(opens(comm::kDemoEchoName));
    port.StopComm();

    // The Modbus device unplugs through its unplug register, and the written request's echo
    // arrives before the hang-up.
    open(comm::kDemoModbusName);
    ASSERT_TRUE(write(Request("01 06 00 0B 00 01")));
    ASSERT_TRUE(WaitUntil([&] { return recorder.hangups > 1; }));
    EXPECT_TRUE(recorder.received().endsWith(Request("01 06 00 0B 00 01")));
}
