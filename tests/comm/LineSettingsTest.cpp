// The line settings of TComm as the terminal shows them: the flags for each setting, what an
// open port shows, re-applying while open, and the settings put back at close.
#include "comm/SerialComm.h"
#include "comm/TermiosSettings.h"
#include "tests/comm/CommTestHelpers.h"
#include "tests/support/PtyPair.h"

#include <gtest/gtest.h>

#include <termios.h>

using comm::TComm;
using commtest::TerminalView;

namespace {

// One row of the table: the settings to apply, then the terminal flags they must produce. size
// holds the expected CSIZE bits and parityFlags the expected bits among PARENB, PARODD and CMSPAR.
struct SettingsCase {
    const char* name;
    std::uint32_t baud;
    comm::TByteSize byteSize;
    comm::TParity parity;
    comm::TStopBits stopBits;
    bool ctsFlow;
    bool xonXoff;
    bool parityCheck;
    // Expected terminal flags:
    tcflag_t size;
    tcflag_t parityFlags; // of PARENB | PARODD | CMSPAR
    bool twoStopBits;

    // xonXoff sets both the outgoing and incoming XON/XOFF flow. The flow characters are fixed at
    // 0x11 and 0x13, which ExpectCommonFlags looks for in VSTART and VSTOP.
    comm::LineSettings settings() const {
        comm::LineSettings s;
        s.baudRate = baud;
        s.byteSize = byteSize;
        s.parity = parity;
        s.stopBits = stopBits;
        s.outxCtsFlow = ctsFlow;
        s.outxXonXoffFlow = xonXoff;
        s.inxXonXoffFlow = xonXoff;
        s.parityCheck = parityCheck;
        s.xonChar = '\x11';
        s.xoffChar = '\x13';
        return s;
    }
};

// gtest calls this to show a case in failure messages, so a failing row is reported by its name
// alone.
void PrintTo(const SettingsCase& c, std::ostream* out) {
    *out << c.name;
}

class LineSettingsTest : public ::testing::TestWithParam<SettingsCase> {};

// Checks the flags that come out the same whether computed by LineTermios or read back from a
// pseudo-terminal. Data size and parity are left to each test because the pseudo-terminal driver
// changes them. VMIN 1 with VTIME 0 makes a read wait for at least one byte, with no timer.
void ExpectCommonFlags(const termios& t, const SettingsCase& c) {
    EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.twoStopBits);
    EXPECT_EQ((t.c_cflag & CRTSCTS) != 0, c.ctsFlow);
    EXPECT_EQ((t.c_iflag & IXON) != 0, c.xonXoff);
    EXPECT_EQ((t.c_iflag & IXOFF) != 0, c.xonXoff);
    EXPECT_EQ(t.c_iflag & IXANY, 0u);
    EXPECT_EQ((t.c_iflag & INPCK) != 0, c.parityCheck);
    EXPECT_TRUE(t.c_cflag & CLOCAL);
    EXPECT_TRUE(t.c_cflag & CREAD);
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u); // raw
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    EXPECT_EQ(t.c_iflag & (ICRNL | ISTRIP | IGNBRK | BRKINT), 0u);
    EXPECT_EQ(t.c_cc[VSTART], 0x11);
    EXPECT_EQ(t.c_cc[VSTOP], 0x13);
    EXPECT_EQ(t.c_cc[VMIN], 1);
    EXPECT_EQ(t.c_cc[VTIME], 0);
}

} // namespace

TEST_P(LineSettingsTest, TerminalFlagsForTheSettings) {
    const SettingsCase& c = GetParam();
    // The starting termios already has flags that most rows want off, such as PARENB, CSTOPB,
    // CRTSCTS, IXANY and ICANON. A row that expects them cleared therefore shows that LineTermios
    // removes them, not that it merely leaves them unset.
    termios cooked{};
    cooked.c_cflag = CS8 | PARENB | CSTOPB | CRTSCTS;
    cooked.c_iflag = ICRNL | IXANY | IXON;
    cooked.c_lflag = ICANON | ECHO | ISIG;
    cooked.c_oflag = OPOST;
    cfsetspeed(&cooked, B9600);
    const termios t = comm::LineTermios(cooked, c.settings());
    EXPECT_EQ(t.c_cflag & CSIZE, c.size);
    EXPECT_EQ(t.c_cflag & (PARENB | PARODD | CMSPAR), c.parityFlags);
    ExpectCommonFlags(t, c);
    // StandardSpeed gives nothing for a rate with no B constant, such as 76800. For those rows the
    // output speed stays at the starting B9600.
    if (const auto speed = comm::StandardSpeed(c.baud))
        EXPECT_EQ(cfgetospeed(&t), *speed);
    else
        EXPECT_EQ(cfgetospeed(&t), speed_t{B9600}); // left to termios2
}

// Every setter runs before StartComm, so the port opens with the whole row applied at once.
TEST_P(LineSettingsTest, TheTerminalShowsTheSettings) {
    const SettingsCase& c = GetParam();
    testsupport::PtyPair pty;
    TerminalView view(pty.slavePath());
    TComm port;
    port.SetCommName(pty.slavePath());
    const comm::LineSettings s = c.settings();
    port.SetBaudRate(s.baudRate);
    port.SetByteSize(s.byteSize);
    port.SetParity(s.parity);
    port.SetStopBits(s.stopBits);
    port.SetOutx_CtsFlow(s.outxCtsFlow);
    port.SetOutx_XonXoffFlow(s.outxXonXoffFlow);
    port.SetInx_XonXoffFlow(s.inxXonXoffFlow);
    port.SetParityCheck(s.parityCheck);
    port.SetXonChar(s.xonChar);
    port.SetXoffChar(s.xoffChar);
    port.StartComm();

    const termios t = view.settings();
    // The rate reads back exactly even for a custom rate such as 1382400.
    EXPECT_EQ(view.outputBaud(), c.baud);
    // The pseudo-terminal driver forces CS8 and drops PARENB whatever it is asked; the
    // other parity flags stay as set.
    EXPECT_EQ(t.c_cflag & (PARODD | CMSPAR), c.parityFlags & ~tcflag_t{PARENB});
    ExpectCommonFlags(t, c);
    // Read back, the component knows what the driver did not take: a pseudo-terminal forces
    // eight data bits and drops parity.
    std::vector<comm::LineField> notTaken;
    // The expected list keeps the order ByteSize, then Parity. For example, 115200_7E2_cts expects
    // both fields, and 9600_8N1 expects an empty list.
    if (c.byteSize != comm::TByteSize::_8)
        notTaken.push_back(comm::LineField::ByteSize);
    if (c.parity != comm::TParity::None)
        notTaken.push_back(comm::LineField::Parity);
    EXPECT_EQ(port.SettingsNotTaken(), notTaken);
    // HeldSettings is present only while the port is open. After StopComm it is empty.
    ASSERT_TRUE(port.HeldSettings());
    EXPECT_EQ(port.HeldSettings()->baudRate, c.baud);
    port.StopComm();
    EXPECT_EQ(port.HeldSettings(), std::nullopt);
}

// Mark parity expects PARENB | PARODD | CMSPAR and Space expects PARENB | CMSPAR. The 1.5 stop-bit
// row expects CSTOPB, as two stop bits do. The lambda uses each row's name as the test name.
INSTANTIATE_TEST_SUITE_P(
    Table, LineSettingsTest,
    ::testing::Values(SettingsCase{"9600_8N1", 9600, comm::TByteSize::_8, comm::TParity::None,
                                   comm::TStopBits::_1, false, false, false, CS8, 0, false},
                      SettingsCase{"115200_7E2_cts", 115200, comm::TByteSize::_7, comm::TParity::Even,
                                   comm::TStopBits::_2, true, false, true, CS7, PARENB, true},
                      SettingsCase{"custom_76800_6O1_xonxoff", 76800, comm::TByteSize::_6, comm::TParity::Odd,
                                   comm::TStopBits::_1, false, true, false, CS6, PARENB | PARODD, false},
                      SettingsCase{"custom_1382400_5M15", 1382400, comm::TByteSize::_5, comm::TParity::Mark,
                                   comm::TStopBits::_1_5, false, false, false, CS5, PARENB | PARODD | CMSPAR,
                                   true},
                      SettingsCase{"custom_250000_8S1", 250000, comm::TByteSize::_8, comm::TParity::Space,
                                   comm::TStopBits::_1, false, false, true, CS8, PARENB | CMSPAR, false},
                      SettingsCase{"4000000_8N2", 4000000, comm::TByteSize::_8, comm::TParity::None,
                                   comm::TStopBits::_2, false, false, false, CS8, 0, true}),
    [](const ::testing::TestParamInfo<SettingsCase>& info) { return std::string(info.param.name); });

TEST(LineSettingsWhileOpen, SettersReapplyAtOnceButParityWaitsForAnotherChange) {
    testsupport::PtyPair pty;
    TerminalView view(pty.slavePath());
    TComm port;
    port.SetCommName(pty.slavePath());
    port.StartComm();
    // With no rate set, the port opens at 9600.
    EXPECT_EQ(view.outputBaud(), 9600u);

    port.SetBaudRate(57600);
    EXPECT_EQ(view.outputBaud(), 57600u);
    port.SetBaudRate(300000); // any rate, while open too
    EXPECT_EQ(view.outputBaud(), 300000u);
    port.SetBaudRate(0); // refused like an invalid rate: the line keeps its speed
    EXPECT_EQ(view.outputBaud(), 300000u);

    // Changing only the parity while open does not reach the terminal. PARODD shows up once
    // SetStopBits re-applies the settings.
    port.SetParity(comm::TParity::Odd);
    EXPECT_EQ(view.settings().c_cflag & PARODD, 0u);
    port.SetStopBits(comm::TStopBits::_2);
    EXPECT_EQ(view.settings().c_cflag & (PARODD | CSTOPB), tcflag_t{PARODD | CSTOPB});
    port.StopComm();
}

TEST(LineSettingsWhileOpen, ClosingPutsBackTheSettingsTheTerminalHadBefore) {
    testsupport::PtyPair pty;
    TerminalView view(pty.slavePath());
    // Starting values of 4800 with CSTOPB and CRTSCTS differ from everything the port applies.
    // Seeing them again after StopComm shows the close restored the earlier terminal state rather
    // than some default.
    termios before = view.settings();
    cfsetspeed(&before, B4800);
    before.c_cflag |= CSTOPB | CRTSCTS;
    ASSERT_EQ(::tcsetattr(view.fd(), TCSANOW, &before), 0);

    TComm port;
    port.SetCommName(pty.slavePath());
    port.SetBaudRate(250000);
    port.SetOutx_CtsFlow(false);
    port.StartComm();
    // CTS flow is turned off explicitly, so CRTSCTS being clear here comes from the port's own
    // settings and not from what the terminal had before.
    EXPECT_EQ(view.outputBaud(), 250000u);
    EXPECT_EQ(view.settings().c_cflag & (CSTOPB | CRTSCTS), 0u);
    port.StopComm();

    EXPECT_EQ(view.outputBaud(), 4800u);
    EXPECT_EQ(view.settings().c_cflag & (CSTOPB | CRTSCTS), tcflag_t{CSTOPB | CRTSCTS});
}
