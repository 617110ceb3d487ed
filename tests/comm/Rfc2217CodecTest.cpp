// The network ports' pure parts: the names checked before anything starts, and the Telnet
// COM-PORT-OPTION encoding as the device sends and reads it.
#include "comm/Rfc2217Codec.h"
#include "comm/NetworkAddress.h"

#include <gtest/gtest.h>

namespace {

using namespace comm;
using namespace comm::telnet;

QByteArray Hex(const char* hex) {
    return QByteArray::fromHex(hex);
}

// ---- port names ----

struct NameCase {
    const char* rowName;
    const char* portName;
    const char* problemMentions; // nullptr: no problem
};

class PortNameCheck : public ::testing::TestWithParam<NameCase> {};

TEST_P(PortNameCheck, TellsWhatIsWrongOrNothing) {
    const NameCase& c = GetParam();
    const QString problem = CheckPortName(QString::fromUtf8(c.portName));
    if (c.problemMentions == nullptr) {
        EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
        if (KindOfPort(QString::fromUtf8(c.portName)) != PortKind::Local) {
            EXPECT_TRUE(ParseNetworkAddress(QString::fromUtf8(c.portName)));
        }
    } else {
        EXPECT_TRUE(problem.contains(QString::fromUtf8(c.problemMentions))) << problem.toStdString();
        EXPECT_FALSE(ParseNetworkAddress(QString::fromUtf8(c.portName)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, PortNameCheck,
    ::testing::Values(NameCase{"port_past_65535", "tcp://127.0.0.1:99999", "端口号 \"99999\" 无效"},
                      NameCase{"port_zero", "tcp://127.0.0.1:0", "端口号 \"0\" 无效"},
                      NameCase{"port_signed", "tcp://host:+80", "端口号 \"+80\" 无效"},
                      NameCase{"port_huge", "tcp://host:123456789012345678901", "无效"},
                      NameCase{"nothing_after_scheme", "rfc2217://", "缺少主机或端口号"},
                      NameCase{"no_port", "tcp://device-server", "缺少主机或端口号"},
                      NameCase{"empty_port", "tcp://host:", "缺少主机或端口号"},
                      NameCase{"empty_host", "rfc2217://:4001", "主机 \"\" 无效"},
                      NameCase{"bare_ipv6", "tcp://::1:4001", "无效"},
                      NameCase{"blank_in_host", "tcp://my host:4001", "无效"},
                      NameCase{"host_not_resolved_here", "tcp://nohost:1", nullptr},
                      NameCase{"ipv6_in_brackets", "rfc2217://[::1]:2217", nullptr},
                      NameCase{"upper_case_scheme_and_blanks", "  TCP://10.0.0.5:4001 ", nullptr},
                      NameCase{"local_device", "/dev/ttyUSB0", nullptr},
                      NameCase{"com_name", "COM3", nullptr}),
    [](const auto& info) { return std::string(info.param.rowName); });

TEST(NetworkAddressTest, TakesHostAndPortApart) {
    const std::optional<NetworkAddress> v6 = ParseNetworkAddress(QStringLiteral("rfc2217://[fe80::1]:2217"));
    ASSERT_TRUE(v6);
    EXPECT_EQ(v6->kind, PortKind::Rfc2217);
    EXPECT_EQ(v6->host, QStringLiteral("fe80::1"));
    EXPECT_EQ(v6->port, 2217);
    const std::optional<NetworkAddress> named =
        ParseNetworkAddress(QStringLiteral("tcp://bench-7.lab:00080"));
    ASSERT_TRUE(named);
    EXPECT_EQ(named->kind, PortKind::Tcp);
    EXPECT_EQ(named->host, QStringLiteral("bench-7.lab"));
    EXPECT_EQ(named->port, 80);
}

// ---- data ----

// Every byte value, escaped and decoded again in reads cut at every place: what the decoder
// keeps between reads must join an escaped 0xFF cut in two.
TEST(TelnetDataTest, EveryByteValueSurvivesEscapingAndDecodingCutAnywhere) {
    QByteArray all;
    for (int value = 0; value < 256; ++value)
        all.append(static_cast<char>(value));
    all.append("\xff\xff\xff", 3); // a run of them too
    const QByteArray escaped = EscapeData(std::span<const char>(all.constData(), all.size()));
    EXPECT_EQ(escaped.size(), all.size() + 4);
    for (qsizetype cut = 0; cut <= escaped.size(); ++cut) {
        TelnetDecoder decoder;
        QByteArray decoded;
        for (const QByteArray& part : {escaped.left(cut), escaped.mid(cut)}) {
            QByteArray into(part.size(), '\0');
            const auto out = decoder.decode(std::span<const char>(part.constData(), part.size()),
                                            std::span<char>(into.data(), into.size()));
            EXPECT_TRUE(out.options.empty());
            EXPECT_TRUE(out.reports.empty());
            decoded.append(into.left(static_cast<qsizetype>(out.dataBytes)));
        }
        ASSERT_EQ(decoded, all) << "cut at " << cut;
    }
}

// Where the writer may put a command between two pieces of escaped data.
TEST(TelnetDataTest, ACutInsideAnEscapedByteIsToldWhereverTheRunOfThemStands) {
    const QByteArray escaped = EscapeData(std::span<const char>("a\xff\xff"
                                                                "b\xff",
                                                                5)); // a FF FF FF FF b FF FF
    ASSERT_EQ(escaped, Hex("61ffffffff62ffff"));
    const bool inside[] = {false, false, true, false, true, false, false, true, false};
    for (qsizetype cut = 0; cut <= escaped.size(); ++cut)
        EXPECT_EQ(EndsInsideEscapedByte(std::span<const char>(escaped.constData(), cut)), inside[cut]) << cut;
}

// Commands in the stream are taken out of the data; a subnegotiation cut between reads,
// with an escaped 0xFF in its value, arrives whole.
TEST(TelnetDataTest, CommandsAreTakenOutOfTheDataAndReportsSurviveACut) {
    // data "ab", DO COM-PORT, data "c", NOTIFY-MODEMSTATE 0xB0, SET-BAUDRATE answer with a
    // 0xFF byte (0x0001FFFF escaped), NOP, data "d"
    const QByteArray stream = Hex("6162 fffd2c 63 fffa2c6bb0fff0 fffa2c65 0001 ffff ffff fff0 fff1 64");
    TelnetDecoder decoder;
    QByteArray data;
    std::vector<std::pair<std::uint8_t, std::uint8_t>> options;
    std::vector<ServerReport> reports;
    for (const QByteArray& part : {stream.left(13), stream.mid(13)}) {
        QByteArray into(part.size(), '\0');
        const auto out = decoder.decode(std::span<const char>(part.constData(), part.size()),
                                        std::span<char>(into.data(), into.size()));
        data.append(into.left(static_cast<qsizetype>(out.dataBytes)));
        options.insert(options.end(), out.options.begin(), out.options.end());
        reports.insert(reports.end(), out.reports.begin(), out.reports.end());
    }
    EXPECT_EQ(data, QByteArray("abcd"));
    ASSERT_EQ(options.size(), 1u);
    EXPECT_EQ(options[0], std::make_pair(kDo, kOptionComPort));
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].command, ComPortCommand::NotifyModemState);
    EXPECT_EQ(ModemStateBits(static_cast<std::uint8_t>(reports[0].value[0])),
              MS_RLSD_ON | MS_DSR_ON | MS_CTS_ON);
    EXPECT_EQ(reports[1].command, ComPortCommand::SetBaudRate);
    EXPECT_EQ(reports[1].value, Hex("0001ffff"));
}

// ---- negotiation ----

TEST(TelnetNegotiationTest, AnswersOnlyWhatChangesAndRefusesWhatItDoesNotSpeak) {
    NegotiationState said;
    NoteOpeningNegotiation(said);
    struct Step {
        std::uint8_t verb, option;
        const char* answer; // hex, "" for none
    } steps[] = {
        {kDo, kOptionComPort, ""},     // agrees with our WILL: no answer
        {kWill, kOptionBinary, ""},    // agrees with our DO
        {kDo, 1 /* echo */, "fffc01"}, // WONT echo
        {kDo, 1, ""},                  // asked again: said already
        {kWill, 1, "fffe01"},          // DONT echo from the server
        {kWill, 24 /* terminal type */, "fffe18"},
        {kDont, kOptionBinary, "fffc00"}, // binary off on our side when asked
        {kDo, kOptionBinary, "fffb00"},   // and on again
        {kWont, 5 /* status */, ""},      // off already: nothing to say
    };
    for (const Step& step : steps)
        EXPECT_EQ(AnswerNegotiation(said, step.verb, step.option).toHex(), QByteArray(step.answer))
            << int(step.verb) << " " << int(step.option);
}

TEST(TelnetNegotiationTest, OpeningAsksForTheComPortOptionAndBinaryBothWays) {
    EXPECT_EQ(OpeningNegotiation(), Hex("fffb2c fffb00 fffd00 fffb03 fffd03"));
}

// ---- commands ----

TEST(ComPortCommandsTest, LineSettingsAreSentInFullWithTheirCodes) {
    LineSettings s;
    s.baudRate = 0x0001C2FF; // a 0xFF byte in the rate: escaped inside the subnegotiation
    s.byteSize = TByteSize::_7;
    s.parity = TParity::Even;
    s.stopBits = TStopBits::_2;
    s.outxCtsFlow = false;
    s.outxDsrFlow = false;
    s.rtsControl = TRtsControl::RtsHandshake; // hardware flow both ways
    EXPECT_EQ(LineSettingsCommands(s), Hex("fffa2c010001c2ffff fff0"
                                           "fffa2c0207fff0"
                                           "fffa2c0303fff0"
                                           "fffa2c0402fff0"
                                           "fffa2c0503fff0"
                                           "fffa2c0510fff0"));
    s.rtsControl = TRtsControl::RtsEnable;
    s.outxXonXoffFlow = true;
    s.inxXonXoffFlow = true;
    s.parity = TParity::Space;
    s.stopBits = TStopBits::_1_5;
    const QByteArray xon = LineSettingsCommands(s);
    EXPECT_TRUE(xon.contains(Hex("fffa2c0305fff0")));
    EXPECT_TRUE(xon.contains(Hex("fffa2c0403fff0")));
    EXPECT_TRUE(xon.endsWith(Hex("fffa2c0502fff0fffa2c050ffff0")));
}

TEST(ComPortCommandsTest, OutputLinesBreakAndModemMask) {
    EXPECT_EQ(OutputLineCommand(OutputLine::Dtr, true), Hex("fffa2c0508fff0"));
    EXPECT_EQ(OutputLineCommand(OutputLine::Dtr, false), Hex("fffa2c0509fff0"));
    EXPECT_EQ(OutputLineCommand(OutputLine::Rts, true), Hex("fffa2c050bfff0"));
    EXPECT_EQ(OutputLineCommand(OutputLine::Rts, false), Hex("fffa2c050cfff0"));
    EXPECT_EQ(BreakCommand(true), Hex("fffa2c0505fff0"));
    EXPECT_EQ(BreakCommand(false), Hex("fffa2c0506fff0"));
    EXPECT_EQ(ModemStateMaskCommand(), Hex("fffa2c0bf0fff0"));
}

TEST(ComPortCommandsTest, ServerNotificationsMapToTheComponentsFlags) {
    EXPECT_EQ(ModemStateBits(0xFF), MS_CTS_ON | MS_DSR_ON | MS_RING_ON | MS_RLSD_ON); // delta bits dropped
    EXPECT_EQ(ModemStateBits(0x40), MS_RING_ON);
    EXPECT_EQ(LineStateErrors(0x1E), CE_OVERRUN | CE_RXPARITY | CE_FRAME | CE_BREAK);
    EXPECT_EQ(LineStateErrors(0x60), 0u); // transmit-register states are no errors
    EXPECT_EQ(ControlAnswer(ServerReport{ComPortCommand::SetControl, Hex("05")}),
              std::optional<std::uint8_t>(5));
    EXPECT_FALSE(ControlAnswer(ServerReport{ComPortCommand::SetBaudRate, Hex("00002580")}));
}

} // namespace
