/*
 * Builds the bytes a Telnet client sends for a network serial port and takes apart what the server
 * sends back. On the way out, small helpers turn each line setting into its one-byte
 * COM-PORT-OPTION code, and ComPortSubnegotiation wraps a command and its escaped value between
 * IAC SB and IAC SE. Negotiation answers go through a NegotiationState the caller keeps, so an
 * option already settled draws no reply. On the way in, TelnetDecoder reads one byte at a time
 * through a state machine whose state survives between calls, separating data bytes from option
 * verbs and from the server's COM-PORT-OPTION reports.
 */
#include "comm/Rfc2217Codec.h"

#include "comm/LineReadBack.h"

namespace comm::telnet {

namespace {

// No COM-PORT-OPTION report is longer than a signature; a server that sends more is cut
// short rather than let the buffer grow.
constexpr qsizetype kLongestSubnegotiation = 512;

QByteArray Bytes(std::initializer_list<std::uint8_t> bytes) {
    QByteArray out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    for (const std::uint8_t byte : bytes)
        out.append(static_cast<char>(byte));
    return out;
}

QByteArray OneByte(std::uint8_t value) {
    return QByteArray(1, static_cast<char>(value));
}

QByteArray Control(ControlValue value) {
    return ComPortSubnegotiation(ComPortCommand::SetControl, OneByte(static_cast<std::uint8_t>(value)));
}

// _8 breaks out to 8, and so does any value the switch does not list.
std::uint8_t DataSize(TByteSize size) {
    switch (size) {
    case TByteSize::_5:
        return 5;
    case TByteSize::_6:
        return 6;
    case TByteSize::_7:
        return 7;
    case TByteSize::_8:
        break;
    }
    return 8;
}

// None, and any value the switch does not list, falls through to 1.
std::uint8_t ParityCode(TParity parity) {
    switch (parity) {
    case TParity::None:
        break;
    case TParity::Odd:
        return 2;
    case TParity::Even:
        return 3;
    case TParity::Mark:
        return 4;
    case TParity::Space:
        return 5;
    }
    return 1;
}

// The codes do not follow the enum order: 1.5 stop bits gives 3 and 2 stop bits gives 2. One stop
// bit and any unlisted value give 1.
std::uint8_t StopSizeCode(TStopBits stopBits) {
    switch (stopBits) {
    case TStopBits::_1:
        break;
    case TStopBits::_1_5:
        return 3;
    case TStopBits::_2:
        return 2;
    }
    return 1;
}

// A single SET-CONTROL value covers outbound flow, so XON/XOFF is not sent when WantsHardwareFlow
// holds, even if outxXonXoffFlow is also set.
ControlValue OutboundFlow(const LineSettings& settings) {
    if (WantsHardwareFlow(settings))
        return ControlValue::HardwareFlow;
    if (settings.outxXonXoffFlow)
        return ControlValue::XonXoffFlow;
    return ControlValue::NoFlow;
}

// The RTS handshake takes precedence over inbound XON/XOFF in the same way, because only one
// inbound value is sent.
ControlValue InboundFlow(const LineSettings& settings) {
    if (settings.rtsControl == TRtsControl::RtsHandshake)
        return ControlValue::InboundHardwareFlow;
    if (settings.inxXonXoffFlow)
        return ControlValue::InboundXonXoffFlow;
    return ControlValue::InboundNoFlow;
}

// These are the only options the client agrees to. AnswerNegotiation refuses every other option.
bool Accepted(std::uint8_t option) {
    return option == kOptionBinary || option == kOptionSuppressGoAhead || option == kOptionComPort;
}

} // namespace

// A span of n bytes holding k bytes of 0xFF gives n+k bytes. Only n is reserved, so each doubled
// byte may grow the array.
QByteArray EscapeData(std::span<const char> data) {
    QByteArray out;
    out.reserve(static_cast<qsizetype>(data.size()));
    for (const char byte : data) {
        out.append(byte);
        if (static_cast<std::uint8_t>(byte) == kIac)
            out.append(byte);
    }
    return out;
}

// Counts the 0xFF bytes at the tail. For 'A',FF,FF the run is 2, a whole escaped byte, so the
// result is false. For 'A',FF,FF,FF the run is 3, which is odd, so the result is true. An empty
// span gives a run of 0 and false.
bool EndsInsideEscapedByte(std::span<const char> sent) {
    std::size_t run = 0;
    while (run < sent.size() && static_cast<std::uint8_t>(sent[sent.size() - 1 - run]) == kIac)
        ++run;
    return run % 2 == 1;
}

QByteArray ComPortSubnegotiation(ComPortCommand command, const QByteArray& value) {
    QByteArray out = Bytes({kIac, kSb, kOptionComPort, static_cast<std::uint8_t>(command)});
    out.append(EscapeData(std::span<const char>(value.constData(), static_cast<std::size_t>(value.size()))));
    out.append(Bytes({kIac, kSe}));
    return out;
}

// Must stay in step with NoteOpeningNegotiation, which records these same five statements. If one
// changes without the other, the server's agreement draws an extra answer.
QByteArray OpeningNegotiation() {
    return Bytes({kIac, kWill, kOptionComPort, kIac, kWill, kOptionBinary, kIac, kDo, kOptionBinary, kIac,
                  kWill, kOptionSuppressGoAhead, kIac, kDo, kOptionSuppressGoAhead});
}

void NoteOpeningNegotiation(NegotiationState& said) {
    for (const std::uint8_t option : {kOptionComPort, kOptionBinary, kOptionSuppressGoAhead})
        said.ourStance[option] = kWill;
    for (const std::uint8_t option : {kOptionBinary, kOptionSuppressGoAhead})
        said.theirStance[option] = kDo;
}

// The server's WILL COM-PORT-OPTION is always answered with DONT, even though Accepted lists that
// option: only the client side of the connection speaks it.
QByteArray AnswerNegotiation(NegotiationState& said, std::uint8_t verb, std::uint8_t option) {
    std::uint8_t answer = 0;
    switch (verb) {
    case kDo:
        answer = Accepted(option) ? kWill : kWont;
        break;
    case kDont:
        answer = kWont;
        break;
    case kWill:
        answer = option == kOptionComPort ? kDont : (Accepted(option) ? kDo : kDont);
        break;
    case kWont:
        answer = kDont;
        break;
    // Any other verb is not a negotiation. Nothing is answered and no stance changes.
    default:
        return {};
    }
    const bool aboutUs = verb == kDo || verb == kDont;
    // Option is a byte and each array has 256 entries, so every option has a slot.
    std::uint8_t& stance = aboutUs ? said.ourStance[option] : said.theirStance[option];
    // Before anything is said an option is off on both sides (RFC 854): a request to turn it
    // off needs no answer then, while a request to turn it on is refused once.
    const bool turningOn = verb == kDo || verb == kWill;
    // Example for an unknown option 1. On a first DO, stance 0 is kept because it is a turn-on, so
    // it differs from WONT; IAC WONT 1 is sent and WONT is stored. A second DO finds WONT equal to
    // the answer and sends nothing. A first DONT instead takes the answer as standing and sends
    // nothing.
    const std::uint8_t standing = stance != 0 || turningOn ? stance : answer;
    if (standing == answer)
        return {}; // already so: answering again would start the loop
    stance = answer;
    return Bytes({kIac, answer, option});
}

// The baud rate goes as four bytes, most significant first, so 115200 (0x0001C200) becomes 00 01
// C2 00. Any 0xFF among them is doubled by ComPortSubnegotiation.
QByteArray LineSettingsCommands(const LineSettings& settings) {
    const std::uint32_t baud = settings.baudRate;
    QByteArray out = ComPortSubnegotiation(
        ComPortCommand::SetBaudRate,
        Bytes({static_cast<std::uint8_t>(baud >> 24), static_cast<std::uint8_t>(baud >> 16),
               static_cast<std::uint8_t>(baud >> 8), static_cast<std::uint8_t>(baud)}));
    out.append(ComPortSubnegotiation(ComPortCommand::SetDataSize, OneByte(DataSize(settings.byteSize))));
    out.append(ComPortSubnegotiation(ComPortCommand::SetParity, OneByte(ParityCode(settings.parity))));
    out.append(ComPortSubnegotiation(ComPortCommand::SetStopSize, OneByte(StopSizeCode(settings.stopBits))));
    out.append(Control(OutboundFlow(settings)));
    out.append(Control(InboundFlow(settings)));
    return out;
}

QByteArray OutputLineCommand(OutputLine line, bool on) {
    if (line == OutputLine::Dtr)
        return Control(on ? ControlValue::DtrOn : ControlValue::DtrOff);
    return Control(on ? ControlValue::RtsOn : ControlValue::RtsOff);
}

QByteArray BreakCommand(bool on) {
    return Control(on ? ControlValue::BreakOn : ControlValue::BreakOff);
}

QByteArray ModemStateMaskCommand() {
    return ComPortSubnegotiation(
        ComPortCommand::SetModemStateMask,
        OneByte(static_cast<std::uint8_t>(MS_CTS_ON | MS_DSR_ON | MS_RING_ON | MS_RLSD_ON)));
}

// Writes to data by index without checking its size. Each input byte adds at most one data byte,
// so data must hold at least input.size() bytes.
TelnetDecoder::Output TelnetDecoder::decode(std::span<const char> input, std::span<char> data) {
    Output out;
    for (const char raw : input) {
        const auto byte = static_cast<std::uint8_t>(raw);
        switch (m_state) {
        case State::Data:
            if (byte == kIac)
                m_state = State::Iac;
            else
                data[out.dataBytes++] = raw;
            break;
        case State::Iac:
            if (byte == kIac) {
                data[out.dataBytes++] = raw; // an escaped 0xFF
                m_state = State::Data;
            } else if (byte >= kWill && byte <= kDont) {
                m_verb = byte;
                m_state = State::Verb;
            } else if (byte == kSb) {
                m_sub.clear();
                m_state = State::Sub;
            } else {
                m_state = State::Data; // NOP, GA, AYT and the like carry nothing for us
            }
            break;
        // The option byte completes a three-byte command, even when it arrives in a later read.
        case State::Verb:
            out.options.emplace_back(m_verb, byte);
            m_state = State::Data;
            break;
        // Bytes beyond kLongestSubnegotiation are dropped, but the state still waits for IAC, so
        // the stream stays in step.
        case State::Sub:
            if (byte == kIac)
                m_state = State::SubIac;
            else if (m_sub.size() < kLongestSubnegotiation)
                m_sub.append(raw);
            break;
        // Within a subnegotiation, IAC IAC stands for one literal 0xFF in the value.
        case State::SubIac:
            if (byte == kIac) {
                if (m_sub.size() < kLongestSubnegotiation)
                    m_sub.append(raw);
                m_state = State::Sub;
                break;
            }
            // IAC SE ends it; any other command after IAC ends it too (RFC 854 leaves it open).
            if (m_sub.size() >= 2 && static_cast<std::uint8_t>(m_sub[0]) == kOptionComPort) {
                const auto command = static_cast<std::uint8_t>(m_sub[1]);
                if (command >= kServerOffset)
                    out.reports.push_back(
                        ServerReport{static_cast<ComPortCommand>(command - kServerOffset), m_sub.mid(2)});
            }
            m_sub.clear();
            m_state = State::Data;
            break;
        }
    }
    return out;
}

// Any other bits of the server's byte are dropped.
std::uint32_t ModemStateBits(std::uint8_t modemState) {
    return modemState & (MS_CTS_ON | MS_DSR_ON | MS_RING_ON | MS_RLSD_ON);
}

// Four bits of the server's byte each set one CE_ flag, and any other bit is ignored. For example,
// 0x06 gives CE_OVERRUN | CE_RXPARITY.
std::uint32_t LineStateErrors(std::uint8_t lineState) {
    std::uint32_t errors = 0;
    if (lineState & 0x02)
        errors |= CE_OVERRUN;
    if (lineState & 0x04)
        errors |= CE_RXPARITY;
    if (lineState & 0x08)
        errors |= CE_FRAME;
    if (lineState & 0x10)
        errors |= CE_BREAK;
    return errors;
}

// A SET-CONTROL report whose value is not exactly one byte also gives nullopt.
std::optional<std::uint8_t> ControlAnswer(const ServerReport& report) {
    if (report.command != ComPortCommand::SetControl || report.value.size() != 1)
        return std::nullopt;
    return static_cast<std::uint8_t>(report.value[0]);
}

} // namespace comm::telnet
