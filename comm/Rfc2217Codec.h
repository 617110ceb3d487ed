#pragma once
// The Telnet side of a network port: IAC escaping of the data both ways, the option
// negotiation, and the COM-PORT-OPTION commands (RFC 2217) that carry the line settings,
// the output lines and the break to the server and bring its modem-line notifications back.
// Pure functions and a decoder that keeps its state between reads, so the encoding is tested
// without a socket.
//
// Threading: the functions keep no state; a TelnetDecoder belongs to the thread that reads.
#include "comm/CommTypes.h"
#include "comm/SerialDevice.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace comm::telnet {

inline constexpr std::uint8_t kIac = 255, kDont = 254, kDo = 253, kWont = 252, kWill = 251, kSb = 250,
                              kSe = 240;
inline constexpr std::uint8_t kOptionBinary = 0, kOptionSuppressGoAhead = 3, kOptionComPort = 44;

// COM-PORT-OPTION commands as the client sends them; the server answers with 100 more.
enum class ComPortCommand : std::uint8_t {
    Signature = 0,
    SetBaudRate = 1,
    SetDataSize = 2,
    SetParity = 3,
    SetStopSize = 4,
    SetControl = 5,
    NotifyLineState = 6,
    NotifyModemState = 7,
    FlowControlSuspend = 8,
    FlowControlResume = 9,
    SetLineStateMask = 10,
    SetModemStateMask = 11,
    PurgeData = 12,
};
inline constexpr std::uint8_t kServerOffset = 100;

// SET-CONTROL values.
enum class ControlValue : std::uint8_t {
    RequestFlowSetting = 0,
    NoFlow = 1,
    XonXoffFlow = 2,
    HardwareFlow = 3,
    BreakOn = 5,
    BreakOff = 6,
    DtrOn = 8,
    DtrOff = 9,
    RtsOn = 11,
    RtsOff = 12,
    InboundNoFlow = 14,
    InboundXonXoffFlow = 15,
    InboundHardwareFlow = 16,
};

// Every 0xFF doubled, so data never reads as a command.
QByteArray EscapeData(std::span<const char> data);

// Whether escaped data cut after `sent` ends between the two bytes of an escaped 0xFF, where
// no command may go: its 0xFF bytes come in pairs, so an odd run of them at the end is half
// of one.
bool EndsInsideEscapedByte(std::span<const char> sent);

// One subnegotiation: IAC SB COM-PORT-OPTION command value IAC SE, with 0xFF in the value
// doubled.
QByteArray ComPortSubnegotiation(ComPortCommand command, const QByteArray& value);

// What the client says on connecting: it will speak COM-PORT-OPTION, and it wants both
// directions binary and without go-ahead, so that every byte value passes.
QByteArray OpeningNegotiation();

// The commands that put the server's line in the state `settings` ask for: baud rate, data
// size, parity, stop size, outbound and inbound flow control, in that order.
QByteArray LineSettingsCommands(const LineSettings& settings);
QByteArray OutputLineCommand(OutputLine line, bool on);
QByteArray BreakCommand(bool on);
// Which modem-line changes the server tells: all four lines (the MS_ bits).
QByteArray ModemStateMaskCommand();

// The client's answer to the server's DO/DONT/WILL/WONT for an option, or nothing when
// none is due (the request agrees with what the client already said, which ends the
// negotiation loop RFC 854 warns of). `said` holds, per option, what the client has already
// said of itself (WILL/WONT) and of the server (DO/DONT).
struct NegotiationState {
    std::uint8_t ourStance[256] = {};   // kWill / kWont once said, 0 before
    std::uint8_t theirStance[256] = {}; // kDo / kDont once said, 0 before
};
QByteArray AnswerNegotiation(NegotiationState& said, std::uint8_t verb, std::uint8_t option);
// Records what OpeningNegotiation says, so that the server's agreement draws no second answer.
void NoteOpeningNegotiation(NegotiationState& said);

// What the server said in one COM-PORT-OPTION subnegotiation.
struct ServerReport {
    ComPortCommand command = ComPortCommand::Signature; // without the server offset
    QByteArray value;
};

// The data bytes of a stream, apart from its Telnet commands; keeps a command cut between
// two reads for the next.
class TelnetDecoder {
public:
    struct Output {
        std::size_t dataBytes = 0;                                  // written to the data buffer
        std::vector<std::pair<std::uint8_t, std::uint8_t>> options; // verb, option
        std::vector<ServerReport> reports;                          // COM-PORT-OPTION only
    };
    // Decodes `input` into `data` (at least input.size() long: data never grows).
    Output decode(std::span<const char> input, std::span<char> data);

private:
    enum class State { Data, Iac, Verb, Sub, SubIac };
    State m_state = State::Data;
    std::uint8_t m_verb = 0;
    QByteArray m_sub;
};

// The server's modem-state notification as MS_ bits (it numbers the four lines the same way).
std::uint32_t ModemStateBits(std::uint8_t modemState);
// The server's line-state notification as CE_ flags.
std::uint32_t LineStateErrors(std::uint8_t lineState);

// The SET-CONTROL answer in a server report (the value the server now holds), or nullopt for
// any other report.
std::optional<std::uint8_t> ControlAnswer(const ServerReport& report);

} // namespace comm::telnet
