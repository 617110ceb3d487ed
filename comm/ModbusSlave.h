#pragma once
// The Modbus RTU device behind "demo:modbus": unit 1, holding and input registers, the
// exception answers, and two registers that make it do what a device on a bench does (talk
// on its own, go away). It takes the bytes one by one as they reach it on the line, each with
// the moment it arrived, and answers a complete request for its unit; a frame with a bad
// checksum or for another unit gets no answer, as on a shared bus. Pure: the times are handed
// in, counted from when the device was opened.
//
// Register map (addresses as they go on the wire, from 0):
//   holding (0x03 read; 0x06, 0x10 write)
//     0x0000        seconds since the device was opened (read only)
//     0x0001        a slow sine: 1000 + 1000 x sin(2 pi t / 60 s), 0 .. 2000 (read only)
//     0x0002-0x0009 eight registers that keep what is written (0 at the start)
//     0x000A        1: a text line once a second ("t=12s sine=1523" CR LF); 0: quiet
//     0x000B        1: the device goes away after its answer (back 3 s later); reads 0
//   input (0x04)
//     0x0000, 0x0001 as holding 0x0000 and 0x0001
//     0x0002        requests answered so far
//     0x0003        frames dropped for a bad checksum so far
// Other addresses answer exception 0x02, as does a write to a read-only register; another
// function answers exception 0x01; a count out of range answers exception 0x03.
//
// Threading: none of its own; the demo device guards it.
#include <QByteArray>
#include <QByteArrayView>
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>

namespace comm {

namespace modbus {

inline constexpr std::uint8_t kUnit = 1;

inline constexpr std::uint16_t kSecondsRegister = 0x0000;
inline constexpr std::uint16_t kSineRegister = 0x0001;
inline constexpr std::uint16_t kFirstStorageRegister = 0x0002;
inline constexpr std::uint16_t kStorageRegisterCount = 8;
inline constexpr std::uint16_t kTextLinesRegister = 0x000A;
inline constexpr std::uint16_t kUnplugRegister = 0x000B;
inline constexpr std::uint16_t kHoldingRegisterCount = 0x000C;

inline constexpr std::uint16_t kAnsweredRegister = 0x0002; // input
inline constexpr std::uint16_t kDroppedRegister = 0x0003;  // input
inline constexpr std::uint16_t kInputRegisterCount = 0x0004;

inline constexpr std::uint8_t kIllegalFunction = 0x01;
inline constexpr std::uint8_t kIllegalAddress = 0x02;
inline constexpr std::uint8_t kIllegalValue = 0x03;

// CRC-16 of Modbus RTU (reflected 0xA001 from 0xFFFF), as a device computes it bit by bit:
// the device checks the program's table-driven routines rather than sharing them.
std::uint16_t Crc(QByteArrayView bytes);
// `frame` followed by its CRC, low byte first as the wire carries it.
QByteArray WithCrc(QByteArrayView frame);

// 1000 + 1000 x sin(2 pi t / 60 s), rounded.
std::uint16_t SineAt(std::chrono::nanoseconds sinceOpen);

} // namespace modbus

class ModbusSlave {
public:
    using Duration = std::chrono::nanoseconds; // since the device was opened

    // One byte reaching the device at `at`. A byte that comes more than `frameGap` after the
    // one before starts a new frame. The answer, when the byte completes a request for unit 1.
    std::optional<QByteArray> receive(char byte, Duration at, Duration frameGap);

    std::optional<std::uint16_t> holdingRegister(std::uint16_t address, Duration at) const;
    std::optional<std::uint16_t> inputRegister(std::uint16_t address, Duration at) const;

    bool textLinesOn() const { return m_textLines != 0; }
    // The line sent once a second while text lines are on.
    static QByteArray textLine(Duration at);
    // Set by a write of 1 to the unplug register; stays set.
    bool unplugAsked() const { return m_unplugAsked; }

private:
    // The frame's length once its first bytes tell it; nullopt for a function of unknown
    // layout (then a checksum that fits ends it).
    std::optional<qsizetype> expectedLength() const;
    std::optional<QByteArray> frameComplete();
    QByteArray answer(QByteArrayView request, Duration at);
    QByteArray readRegisters(std::uint8_t function, QByteArrayView request, Duration at);
    QByteArray writeRegisters(std::uint8_t function, QByteArrayView request);
    bool writable(std::uint16_t address) const;
    void store(std::uint16_t address, std::uint16_t value);

    QByteArray m_frame;
    Duration m_lastByteAt{};
    std::array<std::uint16_t, modbus::kStorageRegisterCount> m_storage{};
    std::uint16_t m_textLines = 0;
    bool m_unplugAsked = false;
    std::uint16_t m_answered = 0;
    std::uint16_t m_dropped = 0;
};

} // namespace comm
