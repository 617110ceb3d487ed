// The component's rules that need no port: the read-timeout rule, line events from driver
// snapshots, line settings read back, port names, the property defaults and setters.
#include "comm/ChunkTimer.h"
#include "comm/LineEvents.h"
#include "comm/LineReadBack.h"
#include "comm/SerialComm.h"
#include "comm/SerialDevice.h"
#include "comm/TermiosSettings.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/PortHolder.h"
#include "tests/support/PtyPair.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

using namespace std::chrono_literals;
using comm::ChunkTimer;

// ---- read-timeout rule ----

namespace {

// One row of the read-timeout table: the timeouts given to a ChunkTimer of 1024-byte chunks, and
// the deadline expected before any byte and after one byte; std::nullopt means the chunk has no
// deadline at all.
struct TimerCase {
    const char* name;
    comm::CommTimeouts timeouts;
    // Deadline, relative to the chunk's start, with no byte yet and with a byte at +5 ms.
    std::optional<std::chrono::milliseconds> empty;
    std::optional<std::chrono::milliseconds> afterByte;
};

// Lets gtest print a failing row by its name rather than as raw bytes.
void PrintTo(const TimerCase& c, std::ostream* out) {
    *out << c.name;
}

class ChunkTimerTest : public ::testing::TestWithParam<TimerCase> {};

} // namespace

// Checks three moments: a fresh chunk, the same chunk after one byte at +5 ms, and the chunk
// restarted at +100 ms, whose deadline must equal the fresh one shifted by 100 ms because a
// restart forgets the byte.
TEST_P(ChunkTimerTest, DeadlineFollowsTheTimeouts) {
    const TimerCase& c = GetParam();
    const auto start = ChunkTimer::Clock::time_point{} + 1h;
    ChunkTimer timer(c.timeouts, 1024, start);
    // Turns an absolute deadline into milliseconds after the chunk's start, keeping "no deadline"
    // as std::nullopt so it compares directly with the row.
    const auto relative =
        [&](std::optional<ChunkTimer::Clock::time_point> at) -> std::optional<std::chrono::milliseconds> {
        if (!at)
            return std::nullopt;
        return std::chrono::duration_cast<std::chrono::milliseconds>(*at - start);
    };
    EXPECT_EQ(relative(timer.deadline()), c.empty);
    timer.bytesArrived(start + 5ms);
    EXPECT_EQ(relative(timer.deadline()), c.afterByte);
    timer.restart(start + 100ms); // a restarted chunk has no byte again
    const auto shifted = c.empty ? std::optional(*c.empty + 100ms) : std::nullopt;
    EXPECT_EQ(relative(timer.deadline()), shifted);
}

// The fields read as interval, total multiplier and total constant. total_only gives 2 ms × 1024
// bytes + 100 ms = 2148 ms, before and after a byte. interval_only gives 5 + 10 = 15 ms, counted
// from the byte. In interval_and_total_earliest_wins, the 20 ms total beats 5 + 50 = 55 ms. An
// interval of 0xFFFFFFFF ends the chunk at the byte's own arrival, 5 ms. With the multiplier also
// 0xFFFFFFFF, an empty chunk waits only the 300 ms constant.
INSTANTIATE_TEST_SUITE_P(
    Table, ChunkTimerTest,
    ::testing::Values(TimerCase{"interval_only", {10, 0, 0, 0, 0}, std::nullopt, 15ms},
                      TimerCase{"interval_zero_means_size_only", {0, 0, 0, 0, 0}, std::nullopt, std::nullopt},
                      TimerCase{"total_only", {0, 2, 100, 0, 0}, 2148ms, 2148ms},
                      TimerCase{"interval_and_total_earliest_wins", {50, 0, 20, 0, 0}, 20ms, 20ms},
                      TimerCase{"interval_before_total", {10, 0, 1000, 0, 0}, 1000ms, 15ms},
                      TimerCase{"at_once_when_data", {0xFFFFFFFFu, 0, 0, 0, 0}, std::nullopt, 5ms},
                      TimerCase{"at_once_or_constant", {0xFFFFFFFFu, 0xFFFFFFFFu, 300, 0, 0}, 300ms, 5ms}),
    [](const ::testing::TestParamInfo<TimerCase>& info) { return std::string(info.param.name); });

// The interval runs from the latest byte, not the first: bytes at 1 ms and 8 ms with a 10 ms
// interval give 8 + 10 = 18 ms.
TEST(ChunkTimer, LaterBytesMoveTheIntervalDeadline) {
    const auto start = ChunkTimer::Clock::time_point{} + 1h;
    ChunkTimer timer(comm::CommTimeouts{10, 0, 0, 0, 0}, 1024, start);
    timer.bytesArrived(start + 1ms);
    timer.bytesArrived(start + 8ms);
    EXPECT_EQ(timer.deadline(), start + 18ms);
}

// ---- line events ----

TEST(LineEvents, EachMovedCounterSetsItsFlag) {
    // The single-step rows show the five counters map in order to CE_FRAME, CE_RXPARITY,
    // CE_OVERRUN, CE_BREAK and CE_RXOVER. The last row moves only the first four, so CE_RXOVER
    // stays clear.
    const comm::LineErrorCounters before{5, 6, 7, 8, 9};
    struct Case {
        comm::LineErrorCounters after;
        std::uint32_t flags;
    };
    const Case cases[] = {
        {{5, 6, 7, 8, 9}, 0},
        {{6, 6, 7, 8, 9}, comm::CE_FRAME},
        {{5, 7, 7, 8, 9}, comm::CE_RXPARITY},
        {{5, 6, 8, 8, 9}, comm::CE_OVERRUN},
        {{5, 6, 7, 9, 9}, comm::CE_BREAK},
        {{5, 6, 7, 8, 10}, comm::CE_RXOVER},
        {{9, 9, 9, 9, 9}, comm::CE_FRAME | comm::CE_RXPARITY | comm::CE_OVERRUN | comm::CE_BREAK},
    };
    for (const Case& c : cases)
        EXPECT_EQ(comm::LineErrorsBetween(before, c.after), c.flags) << c.flags;
}

// Only the last two fields, ring and carrier, are set here. The masks show a carrier change either
// way gives 8, ring gives 4 only on its falling edge, and both together give 12.
TEST(LineEvents, CarrierChangesAndTheTrailingEdgeOfRing) {
    const auto lines = [](bool ring, bool carrier) { return comm::ModemLines{false, false, ring, carrier}; };
    EXPECT_EQ(comm::ModemEventsBetween(lines(false, false), lines(false, true)), 8u);
    EXPECT_EQ(comm::ModemEventsBetween(lines(false, true), lines(false, false)), 8u);
    EXPECT_EQ(comm::ModemEventsBetween(lines(false, false), lines(true, false)), 0u); // ring starts: not yet
    EXPECT_EQ(comm::ModemEventsBetween(lines(true, false), lines(false, false)), 4u);
    EXPECT_EQ(comm::ModemEventsBetween(lines(true, false), lines(false, true)), 12u);
    EXPECT_EQ(comm::ModemEventsBetween(lines(true, true), lines(true, true)), 0u);
    EXPECT_EQ(comm::ModemStatusBits({true, true, true, true}), 0xF0u);
    EXPECT_EQ(comm::ModemStatusBits({false, true, false, true}), comm::MS_DSR_ON | comm::MS_RLSD_ON);
}

// Counts, not only kinds: "overrun 3 times" is what a user acts on.
TEST(LineEvents, ErrorCountsAreHowFarEachCounterMovedAndAtLeastOneForEachFlaggedKind) {
    // A wrapped counter still counts forward in unsigned arithmetic: going from 0xFFFFFFFE to 1
    // passes 0xFFFFFFFF, 0 and 1, which is three overruns.
    const comm::LineErrorCounters before{5, 6, 0xFFFFFFFEu, 8, 9};
    const comm::LineErrorCounters after{5, 8, 1, 8, 9}; // the overrun counter wrapped round
    EXPECT_EQ(comm::CounterMoves(before, after), (comm::LineErrorCounters{0, 2, 3, 0, 0}));
    // A device that tells the kinds without counting them: each flagged kind counts once.
    EXPECT_EQ(comm::ReportedErrorCounts(comm::CE_FRAME | comm::CE_BREAK | comm::CE_RXOVER, {}),
              (comm::LineErrorCounters{1, 0, 0, 1, 1}));
    // Counts that are given are kept as they are, not cut down to one per flag.
    EXPECT_EQ(comm::ReportedErrorCounts(comm::CE_RXPARITY | comm::CE_OVERRUN, {0, 2, 3, 0, 0}),
              (comm::LineErrorCounters{0, 2, 3, 0, 0}));
    // Counts add field by field, for example 1 + 10 = 11 frame errors.
    EXPECT_EQ(comm::AddErrorCounts({1, 2, 3, 4, 5}, {10, 0, 1, 0, 2}),
              (comm::LineErrorCounters{11, 2, 4, 4, 7}));
}

// ---- line settings read back ----

namespace {

// driverChanges edits the termios built from AskedFor to mimic what a driver stored. heldBaud is
// the rate the driver reports. notTaken lists, in FieldsNotTaken's order, the fields it must name.
struct ReadBackCase {
    const char* name;
    void (*driverChanges)(termios&); // what the driver made of the flags it was asked for
    std::uint32_t heldBaud;
    std::vector<comm::LineField> notTaken;
};

void PrintTo(const ReadBackCase& c, std::ostream* out) {
    *out << c.name;
}

class ReadBackTest : public ::testing::TestWithParam<ReadBackCase> {};

// These settings touch every checked field: a nonstandard rate, seven bits, mark parity (lost
// without CMSPAR), 1.5 stop bits (held as CSTOPB), RTS handshake (CRTSCTS), outgoing XON/XOFF
// (IXON) and a parity check (INPCK), as the rows below show.
comm::LineSettings AskedFor() {
    comm::LineSettings s;
    s.baudRate = 1382400;
    s.byteSize = comm::TByteSize::_7;
    s.parity = comm::TParity::Mark;
    s.stopBits = comm::TStopBits::_1_5;
    s.outxCtsFlow = false;
    s.rtsControl = comm::TRtsControl::RtsHandshake;
    s.outxXonXoffFlow = true;
    s.parityCheck = true;
    return s;
}

} // namespace

// Builds the termios from a zeroed one, lets the row alter it, and reads it back against a fresh
// copy of what was asked for.
TEST_P(ReadBackTest, TheSettingsTheDriverDidNotTake) {
    const ReadBackCase& c = GetParam();
    termios held = comm::LineTermios(termios{}, AskedFor());
    c.driverChanges(held);
    EXPECT_EQ(comm::FieldsNotTaken(AskedFor(), comm::HeldFromTermios(held, c.heldBaud)), c.notTaken);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReadBackTest,
    ::testing::Values(ReadBackCase{"everything_taken", [](termios&) {}, 1382400, {}},
                      ReadBackCase{"baud_rate_refused", [](termios&) {}, 9600, {comm::LineField::BaudRate}},
                      // A pseudo-terminal: always eight data bits, never parity.
                      ReadBackCase{"pseudo_terminal",
                                   [](termios& t) { t.c_cflag = (t.c_cflag & ~(CSIZE | PARENB)) | CS8; },
                                   1382400,
                                   {comm::LineField::ByteSize, comm::LineField::Parity}},
                      ReadBackCase{"stick_parity_refused",
                                   [](termios& t) { t.c_cflag &= ~CMSPAR; },
                                   1382400,
                                   {comm::LineField::Parity}},
                      ReadBackCase{"one_stop_bit_only",
                                   [](termios& t) { t.c_cflag &= ~CSTOPB; },
                                   1382400,
                                   {comm::LineField::StopBits}},
                      ReadBackCase{"no_handshake_and_no_xon_xoff",
                                   [](termios& t) {
                                       // Clearing CRTSCTS and IXON drops flow control that was
                                       // asked for. Setting IXOFF, which was not asked for, shows
                                       // that a flag turned on unasked also counts as not taken.
                                       t.c_cflag &= ~CRTSCTS;
                                       t.c_iflag &= ~IXON;
                                       t.c_iflag |= IXOFF;
                                   },
                                   1382400,
                                   {comm::LineField::HardwareFlow, comm::LineField::OutxXonXoffFlow,
                                    comm::LineField::InxXonXoffFlow}},
                      ReadBackCase{"no_parity_check",
                                   [](termios& t) { t.c_iflag &= ~INPCK; },
                                   1382400,
                                   {comm::LineField::ParityCheck}}),
    [](const ::testing::TestParamInfo<ReadBackCase>& info) { return std::string(info.param.name); });

// ---- port names ----

TEST(PortNames, NormalizeCommName) {
    // Only COM names lose their colons, so COM:1:2 becomes COM12. A name that already holds the
    // device prefix is kept as it is, trailing colon too. Other bare names get the prefix as they
    // stand. Names with a scheme are only trimmed of blanks.
    const std::pair<const char*, const char*> cases[] = {
        {"COM3", "\\\\.\\COM3"},
        {"COM3:", "\\\\.\\COM3"},
        {"COM:1:2", "\\\\.\\COM12"},
        {"\\\\.\\COM12", "\\\\.\\COM12"},
        {"x\\\\.\\y:", "x\\\\.\\y:"},
        {"ttyUSB0", "\\\\.\\ttyUSB0"},
        {"/dev/serial/by-path/pci-0000:00:14.0-usb-0:2:1.0-port0",
         "\\\\.\\/dev/serial/by-path/pci-0000:00:14.0-usb-0:2:1.0-port0"},
        // The other kinds keep their colons and get no device prefix.
        {" tcp://127.0.0.1:4001 ", "tcp://127.0.0.1:4001"},
        {"RFC2217://bench:7000", "RFC2217://bench:7000"},
        {"demo:modbus", "demo:modbus"},
    };
    for (const auto& [name, normalized] : cases)
        EXPECT_EQ(comm::NormalizeCommName(QString::fromLatin1(name)), QString::fromLatin1(normalized))
            << name;
}

// COMn maps to /dev/ttyS(n-1) in any letter case, so com12 becomes /dev/ttyS11; COM0 has no such
// node and becomes /dev/COM0. Both slash forms of the prefix are accepted, a path after it is
// taken as given, and a network name passes through unchanged.
TEST(PortNames, ResolveDevicePath) {
    const std::pair<const char*, const char*> cases[] = {
        {"\\\\.\\COM1", "/dev/ttyS0"},
        {"\\\\.\\com12", "/dev/ttyS11"},
        {"\\\\.\\COM0", "/dev/COM0"},
        {"\\\\.\\ttyUSB0", "/dev/ttyUSB0"},
        {"\\\\.\\/dev/pts/3", "/dev/pts/3"},
        {"//./ttyACM1", "/dev/ttyACM1"},
        {"//./COM2", "/dev/ttyS1"},
        {"\\\\.\\/dev/serial/by-id/usb-FTDI:1", "/dev/serial/by-id/usb-FTDI:1"},
        {"tcp://127.0.0.1:4001", "tcp://127.0.0.1:4001"},
    };
    for (const auto& [name, path] : cases)
        EXPECT_EQ(comm::ResolveDevicePath(QString::fromLatin1(name)), QString::fromLatin1(path)) << name;
}

// A value equal to the current text is ignored before any normalising. So setting COM2 keeps the
// unprefixed initial text, COM12 gets the prefix, and setting the prefixed form again changes
// nothing.
TEST(PortNames, CommNamePropertyNormalisesAndIgnoresTheSameValue) {
    comm::TComm port;
    EXPECT_EQ(port.CommName(), "COM2"); // the initial text is not normalised
    port.SetCommName("COM2");
    EXPECT_EQ(port.CommName(), "COM2");
    port.SetCommName("COM12");
    EXPECT_EQ(port.CommName(), "\\\\.\\COM12");
    port.SetCommName("\\\\.\\COM12");
    EXPECT_EQ(port.CommName(), "\\\\.\\COM12");
}

// Builds a fake device tree in which each entry is a directory, with a device subdirectory for
// hardware and an optional type file. Only entries with device are listed, and here ttyS entries
// survive only with a nonzero type, so ttyS1 and ttyS3 drop out. Names sort by prefix and then by
// number, so ttyUSB2 comes before ttyUSB10.
TEST(PortNames, EnumeratesSerialDevicesInNaturalOrder) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const auto entry = [&](const QString& name, bool device, const char* type = nullptr) {
        QDir dir(root.path());
        ASSERT_TRUE(dir.mkpath(name + (device ? "/device" : "")));
        if (type) {
            QFile file(root.filePath(name + "/type"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(type);
        }
    };
    entry("ttyUSB10", true);
    entry("ttyUSB2", true);
    entry("ttyACM0", true);
    entry("ttyS0", true, "4\n");
    entry("ttyS1", true, "0\n"); // a slot without a UART
    entry("ttyS3", true);        // no type to tell
    entry("ttyS12", true, "4\n");
    entry("ttyAMA0", true);
    entry("tty1", false); // a virtual console
    entry("console", false);
    entry("ptmx", false);
    EXPECT_EQ(comm::EnumSerialPortNames(root.path()),
              (QStringList{"ttyACM0", "ttyAMA0", "ttyS0", "ttyS12", "ttyUSB2", "ttyUSB10"}));
    // A missing root gives an empty list rather than an error.
    EXPECT_TRUE(comm::EnumSerialPortNames(root.filePath("missing")).isEmpty());
}

// Three pseudo-terminals: one free, one held open by a PortHolder, and one whose closed master
// takes its slave node with it.
TEST(PortNames, ProbeTellsWhyAPortCannotBeOpened) {
    testsupport::PtyPair free;
    testsupport::PtyPair held;
    const testsupport::PortHolder holder(held.slavePath());
    ASSERT_TRUE(holder.holding());
    testsupport::PtyPair gone;
    gone.closeMaster();
    struct Case {
        const char* name;
        QString port;
        comm::PortAccess access;
        int error;
    };
    // The free port is probed twice to show that a probe releases what it opened. COM9999 resolves
    // to a ttyS node that does not exist. A directory fails with EISDIR and counts as Failed, not
    // Absent.
    const Case cases[] = {
        {"free", free.slavePath(), comm::PortAccess::Available, 0},
        {"free again: the probe let go of it", free.slavePath(), comm::PortAccess::Available, 0},
        {"no such path", "/dev/no-such-serial-port", comm::PortAccess::Absent, ENOENT},
        {"no such COM port", "COM9999", comm::PortAccess::Absent, ENOENT},
        {"held by another process", held.slavePath(), comm::PortAccess::Busy, EWOULDBLOCK},
        {"its device went away: the node goes with it", gone.slavePath(), comm::PortAccess::Absent, ENOENT},
        {"not a file of a device", QDir::tempPath(), comm::PortAccess::Failed, EISDIR},
    };
    for (const Case& c : cases) {
        const comm::PortProbe probe = comm::ProbePort(c.port);
        EXPECT_EQ(probe.access, c.access) << c.name;
        EXPECT_EQ(probe.systemError, c.error) << c.name;
        EXPECT_EQ(static_cast<bool>(probe), c.access == comm::PortAccess::Available) << c.name;
    }
}

// Root opens what it likes, so the probe runs in a process of an unprivileged user, on a
// file that has no permission bits at all.
TEST(PortNames, ProbeTellsMissingRights) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Others may search the directory, so the unprivileged child can reach the file; the file
    // itself has no permission bits, so opening it fails with EACCES rather than ENOENT.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                          QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup |
                                          QFile::ExeGroup);
    const QString port = dir.filePath("ttyUSB0");
    testsupport::WriteFileBytes(port, "");
    ASSERT_TRUE(QFile::setPermissions(port, {}));
    // The helper prints one line, the access value and the errno separated by a space. A nonzero
    // exit means it never ran unprivileged, so its answer says nothing.
    testsupport::ChildProcess probe(COMM_PROBE_HELPER, {port}, testsupport::ChildProcess::User::Unprivileged);
    const QByteArray answer = probe.readLine();
    ASSERT_EQ(probe.finish(), 0) << "the helper could not run as an unprivileged user";
    EXPECT_EQ(answer, QByteArray::number(static_cast<int>(comm::PortAccess::Denied)) + ' ' +
                          QByteArray::number(EACCES));
}

// Missing nodes, devices and path parts are Absent, permission errors are Denied, and a port in
// use or locked is Busy. EIO and EISDIR are Failed.
TEST(PortNames, OpenErrorsByKind) {
    struct Case {
        int error;
        comm::PortAccess access;
    };
    const Case cases[] = {
        {ENOENT, comm::PortAccess::Absent}, {ENODEV, comm::PortAccess::Absent},
        {ENXIO, comm::PortAccess::Absent},  {ENOTDIR, comm::PortAccess::Absent},
        {EACCES, comm::PortAccess::Denied}, {EPERM, comm::PortAccess::Denied},
        {EBUSY, comm::PortAccess::Busy},    {EWOULDBLOCK, comm::PortAccess::Busy},
        {EIO, comm::PortAccess::Failed},    {EISDIR, comm::PortAccess::Failed},
    };
    for (const Case& c : cases)
        EXPECT_EQ(comm::ClassifyOpenErrno(c.error), c.access) << std::strerror(c.error);
}

// ---- properties ----

TEST(Properties, NewComponentDefaults) {
    const comm::TComm port;
    EXPECT_EQ(port.BaudRate(), 9600u);
    EXPECT_FALSE(port.ParityCheck());
    EXPECT_TRUE(port.Outx_CtsFlow());
    EXPECT_TRUE(port.Outx_DsrFlow());
    EXPECT_EQ(port.DtrControl(), comm::TDtrControl::DtrEnable);
    EXPECT_FALSE(port.DsrSensitivity());
    EXPECT_TRUE(port.TxContinueOnXoff());
    EXPECT_FALSE(port.Outx_XonXoffFlow());
    EXPECT_FALSE(port.Inx_XonXoffFlow());
    EXPECT_FALSE(port.ReplaceWhenParityError());
    EXPECT_FALSE(port.IgnoreNullChar());
    EXPECT_EQ(port.RtsControl(), comm::TRtsControl::RtsEnable);
    EXPECT_EQ(port.XonLimit(), 10);
    EXPECT_EQ(port.XoffLimit(), 10);
    EXPECT_EQ(port.ByteSize(), comm::TByteSize::_8);
    EXPECT_EQ(port.Parity(), comm::TParity::None);
    EXPECT_EQ(port.StopBits(), comm::TStopBits::_1);
    EXPECT_EQ(port.XonChar(), 17);
    EXPECT_EQ(port.XoffChar(), 19);
    EXPECT_EQ(port.ReplacedChar(), 0);
    EXPECT_EQ(port.ReadIntervalTimeout(), 10u);
    EXPECT_EQ(port.ReadTotalTimeoutMultiplier(), 0u);
    EXPECT_EQ(port.ReadTotalTimeoutConstant(), 0u);
    EXPECT_EQ(port.WriteTotalTimeoutMultiplier(), 0u);
    EXPECT_EQ(port.WriteTotalTimeoutConstant(), 0u);
    EXPECT_TRUE(port.SendDataEmpty());
    EXPECT_EQ(port.PendingWriteCount(), 0);
    EXPECT_EQ(port.GetModemState(), 0u);
}
