/*
 * Simulates a Modbus RTU slave one byte at a time. receive gathers bytes into m_frame and starts
 * over after too long a silence. frameComplete uses the function code to decide how long the frame
 * must be, checks its CRC and unit, and passes the body to answer. answer hands the request to
 * readRegisters or writeRegisters; these read or change the register state through
 * holdingRegister, inputRegister, writable and store and build the reply body, to which
 * frameComplete appends the CRC. Counts of answered and dropped frames live in the object and are
 * shown as input registers.
 */
#include "comm/ModbusSlave.h"

#include <QString>
#include <cmath>
#include <numbers>

namespace comm {

namespace modbus {

// Each byte is XORed into the low end of the register, which is then shifted right eight times,
// XORing 0xA001 whenever the bit shifted out is 1; an empty view gives 0xFFFF.
std::uint16_t Crc(QByteArrayView bytes) {
    std::uint16_t crc = 0xFFFF;
    for (const char byte : bytes) {
        crc ^= static_cast<std::uint8_t>(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1U) != 0 ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001U) : crc >> 1;
    }
    return crc;
}

QByteArray WithCrc(QByteArrayView frame) {
    QByteArray bytes = frame.toByteArray();
    const std::uint16_t crc = Crc(frame);
    bytes.append(static_cast<char>(crc & 0xFFU));
    bytes.append(static_cast<char>(crc >> 8));
    return bytes;
}

// The period is 60 s: at 0 s the value is 1000, at 15 s sin is 1 so 2000, and at 45 s sin is -1 so
// 0.
std::uint16_t SineAt(std::chrono::nanoseconds sinceOpen) {
    const double seconds = std::chrono::duration<double>(sinceOpen).count();
    return static_cast<std::uint16_t>(
        std::lround(1000.0 + 1000.0 * std::sin(2.0 * std::numbers::pi * seconds / 60.0)));
}

} // namespace modbus

namespace {

// The longest frame Modbus RTU allows: a longer run of bytes is noise.
constexpr qsizetype kMaxFrame = 256;
// At these limits a frame still fits in kMaxFrame: a read reply of 125 registers is 3 + 250 + 2 =
// 255 bytes, and a write of 123 registers is 7 + 246 + 2 = 255 bytes.
constexpr std::uint16_t kMaxReadCount = 125;
constexpr std::uint16_t kMaxWriteCount = 123;

std::uint8_t At(QByteArrayView bytes, qsizetype index) {
    return static_cast<std::uint8_t>(bytes[index]);
}

// Register addresses, counts and values travel high byte first, the opposite of the CRC.
std::uint16_t Word(QByteArrayView bytes, qsizetype index) {
    return static_cast<std::uint16_t>(At(bytes, index) << 8 | At(bytes, index + 1));
}

void AppendWord(QByteArray& bytes, std::uint16_t value) {
    bytes.append(static_cast<char>(value >> 8));
    bytes.append(static_cast<char>(value & 0xFFU));
}

// The last two bytes are the CRC, low byte first. At least two bytes (unit and function) must come
// before them, so a frame shorter than four bytes never fits.
bool CrcFits(QByteArrayView frame) {
    const qsizetype body = frame.size() - 2;
    return body >= 2 && modbus::Crc(frame.first(body)) == (At(frame, body) | At(frame, body + 1) << 8);
}

QByteArray Exception(std::uint8_t function, std::uint8_t code) {
    QByteArray bytes;
    bytes.append(static_cast<char>(modbus::kUnit));
    bytes.append(static_cast<char>(function | 0x80U));
    bytes.append(static_cast<char>(code));
    return bytes;
}

// Only the low 16 bits of the whole seconds are kept, so the count wraps: 65537 s reads 1.
std::uint16_t Seconds(ModbusSlave::Duration at) {
    return static_cast<std::uint16_t>(std::chrono::duration_cast<std::chrono::seconds>(at).count() & 0xFFFF);
}

} // namespace

// The gap is measured from the previous byte, not from the start of the frame, and only a strictly
// longer gap discards the unfinished frame. A run longer than kMaxFrame is thrown away without
// counting as dropped.
std::optional<QByteArray> ModbusSlave::receive(char byte, Duration at, Duration frameGap) {
    if (!m_frame.isEmpty() && at - m_lastByteAt > frameGap)
        m_frame.clear();
    m_lastByteAt = at;
    m_frame.append(byte);
    if (m_frame.size() > kMaxFrame) {
        m_frame.clear();
        return std::nullopt;
    }
    return frameComplete();
}

std::optional<qsizetype> ModbusSlave::expectedLength() const {
    if (m_frame.size() < 2)
        return qsizetype{8}; // no layout is shorter than four bytes; wait for the function
    switch (At(m_frame, 1)) {
    case 0x03:
    case 0x04:
    case 0x06:
        return qsizetype{8};
    case 0x10:
        // Write multiple has seven header bytes, a byte count at index 6, then the data and two
        // CRC bytes; until the count byte has arrived, 9 is only a lower bound. With count byte 4
        // (two registers) the frame is 13 bytes.
        return m_frame.size() < 7 ? qsizetype{9} : qsizetype{9} + At(m_frame, 6);
    default:
        return std::nullopt;
    }
}

std::optional<QByteArray> ModbusSlave::frameComplete() {
    const std::optional<qsizetype> length = expectedLength();
    // A known length waits until that many bytes are in. An unknown function waits until at least
    // four bytes end in a CRC that fits. Either way the frame is then taken out of m_frame before
    // it is checked, so a bad frame is not kept.
    if (length ? m_frame.size() < *length : m_frame.size() < 4 || !CrcFits(m_frame))
        return std::nullopt;
    const QByteArray frame = std::exchange(m_frame, {});
    // Only a frame of known length can fail here, because an unknown-length frame got this far
    // only with a fitting CRC; such a failure counts as dropped.
    if (!CrcFits(frame)) {
        ++m_dropped;
        return std::nullopt;
    }
    // A frame for another unit is used up silently, neither answered nor counted.
    if (At(frame, 0) != modbus::kUnit)
        return std::nullopt;
    // The body passed on excludes the CRC, and its time is the arrival of the final byte; an
    // unknown function still reaches answer and gets exception 0x01.
    const QByteArray reply = modbus::WithCrc(answer(QByteArrayView(frame).chopped(2), m_lastByteAt));
    ++m_answered;
    return reply;
}

QByteArray ModbusSlave::answer(QByteArrayView request, Duration at) {
    const std::uint8_t function = At(request, 1);
    switch (function) {
    case 0x03:
    case 0x04:
        return readRegisters(function, request, at);
    case 0x06:
    case 0x10:
        return writeRegisters(function, request);
    default:
        return Exception(function, modbus::kIllegalFunction);
    }
}

QByteArray ModbusSlave::readRegisters(std::uint8_t function, QByteArrayView request, Duration at) {
    const std::uint16_t first = Word(request, 2);
    const std::uint16_t count = Word(request, 4);
    if (count == 0 || count > kMaxReadCount)
        return Exception(function, modbus::kIllegalValue);
    // The reply begins with the request's unit and function bytes, followed by the byte count.
    QByteArray reply = request.first(2).toByteArray();
    reply.append(static_cast<char>(2 * count));
    // Addresses run as 32-bit values, so a range starting near 0xFFFF goes past it without
    // wrapping. The look-up below uses the truncated address, but any address above 0xFFFF is
    // rejected. One unknown address anywhere in the range turns the whole reply into an exception.
    for (std::uint32_t address = first; address < std::uint32_t{first} + count; ++address) {
        const auto at16 = static_cast<std::uint16_t>(address);
        const std::optional<std::uint16_t> value =
            function == 0x03 ? holdingRegister(at16, at) : inputRegister(at16, at);
        if (address > 0xFFFF || !value)
            return Exception(function, modbus::kIllegalAddress);
        AppendWord(reply, *value);
    }
    return reply;
}

QByteArray ModbusSlave::writeRegisters(std::uint8_t function, QByteArrayView request) {
    const std::uint16_t first = Word(request, 2);
    if (function == 0x06) {
        if (!writable(first))
            return Exception(function, modbus::kIllegalAddress);
        store(first, Word(request, 4));
        return request.toByteArray(); // the request is its own answer
    }
    const std::uint16_t count = Word(request, 4);
    // The byte count must equal twice the register count, for example 4 for two registers. Since
    // expectedLength took the request's length from that same byte, the data words read below end
    // exactly at the end of the request.
    if (count == 0 || count > kMaxWriteCount || At(request, 6) != 2 * count)
        return Exception(function, modbus::kIllegalValue);
    // All or nothing: a range that runs past the registers changes none of them.
    for (std::uint32_t address = first; address < std::uint32_t{first} + count; ++address) {
        if (address > 0xFFFF || !writable(static_cast<std::uint16_t>(address)))
            return Exception(function, modbus::kIllegalAddress);
    }
    for (std::uint16_t i = 0; i < count; ++i)
        store(static_cast<std::uint16_t>(first + i), Word(request, 7 + 2 * i));
    // The answer echoes unit, function, first address and count.
    return request.first(6).toByteArray();
}

bool ModbusSlave::writable(std::uint16_t address) const {
    // Covers the storage registers 0x0002 to 0x0009 plus the text-line and unplug registers 0x000A
    // and 0x000B; the seconds and sine registers fall below the range.
    return address >= modbus::kFirstStorageRegister && address < modbus::kHoldingRegisterCount;
}

// The text-line register keeps the written value as it is, and any non-zero value turns lines on.
// A non-zero write to the unplug register latches m_unplugAsked, which a later 0 does not clear.
// Other writable addresses land in m_storage, offset from 0x0002.
void ModbusSlave::store(std::uint16_t address, std::uint16_t value) {
    if (address == modbus::kTextLinesRegister)
        m_textLines = value;
    else if (address == modbus::kUnplugRegister)
        m_unplugAsked = m_unplugAsked || value != 0;
    else
        m_storage[address - modbus::kFirstStorageRegister] = value;
}

std::optional<std::uint16_t> ModbusSlave::holdingRegister(std::uint16_t address, Duration at) const {
    switch (address) {
    case modbus::kSecondsRegister:
        return Seconds(at);
    case modbus::kSineRegister:
        return modbus::SineAt(at);
    case modbus::kTextLinesRegister:
        return m_textLines;
    case modbus::kUnplugRegister:
        // The unplug register reads as 0 whatever was written.
        return std::uint16_t{0};
    default:
        // Storage registers 0x0002 to 0x0009; anything else is an illegal address.
        if (address >= modbus::kFirstStorageRegister && address < modbus::kTextLinesRegister)
            return m_storage[address - modbus::kFirstStorageRegister];
        return std::nullopt;
    }
}

std::optional<std::uint16_t> ModbusSlave::inputRegister(std::uint16_t address, Duration at) const {
    switch (address) {
    case modbus::kSecondsRegister:
        return Seconds(at);
    case modbus::kSineRegister:
        return modbus::SineAt(at);
    case modbus::kAnsweredRegister:
        // Both counters are 16-bit and wrap after 65535.
        return m_answered;
    case modbus::kDroppedRegister:
        return m_dropped;
    default:
        return std::nullopt;
    }
}

QByteArray ModbusSlave::textLine(Duration at) {
    // Formats the same clock values that registers 0 and 1 report at this time, without touching
    // any device state.
    return QStringLiteral("t=%1s sine=%2\r\n").arg(Seconds(at)).arg(modbus::SineAt(at)).toLatin1();
}

} // namespace comm
