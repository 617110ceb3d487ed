/*
 * Computes CRC checksums over bytes. The table-driven routines use 256-entry tables built at
 * compile time from a polynomial, two routines divide bit by bit, and a few run their own loops.
 * Each CRC-16 variant is one entry in a fixed list that pairs a display name with a function. The
 * name list and the lookup by name both walk that list in the same order. Text becomes bytes by
 * keeping the low eight bits of each UTF-16 unit.
 */
#include "crc/Unit_CRC.h"

#include "crc/HexText.h"

#include <array>

namespace crc {
namespace {

using Table16 = std::array<std::uint16_t, 256>;
using Table32 = std::array<std::uint32_t, 256>;

// The tables are built at compile time, so no routine can ever see them unfilled.
constexpr Table16 MakeReflectedTable16(std::uint16_t polynomial) {
    // Each entry is the register after feeding byte i through eight right shifts. The polynomial
    // is XORed in whenever the low bit of register XOR data is set, so the reflected routines can
    // then handle a whole byte with one lookup.
    Table16 table{};
    for (unsigned i = 0; i < 256; ++i) {
        std::uint16_t reg = 0;
        unsigned d = i;
        for (int bit = 0; bit < 8; ++bit) {
            reg = ((reg ^ d) & 1U) ? static_cast<std::uint16_t>((reg >> 1) ^ polynomial)
                                   : static_cast<std::uint16_t>(reg >> 1);
            d >>= 1;
        }
        table[i] = reg;
    }
    return table;
}

constexpr Table16 MakeMsbFirstTable16(std::uint16_t polynomial) {
    Table16 table{};
    for (unsigned i = 0; i < 256; ++i) {
        std::uint16_t reg = 0;
        // The byte sits in the top eight bits, so the test on bit 15 sees its most significant bit
        // first.
        unsigned d = i << 8;
        for (int bit = 0; bit < 8; ++bit) {
            reg = ((reg ^ d) & 0x8000U) ? static_cast<std::uint16_t>((reg << 1) ^ polynomial)
                                        : static_cast<std::uint16_t>(reg << 1);
            d <<= 1;
        }
        table[i] = reg;
    }
    return table;
}

constexpr Table32 MakeReflectedTable32(std::uint32_t polynomial) {
    Table32 table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t reg = i;
        for (int bit = 0; bit < 8; ++bit)
            reg = (reg & 1U) ? (reg >> 1) ^ polynomial : reg >> 1;
        table[i] = reg;
    }
    return table;
}

constexpr Table16 kCRC16LsbTable = MakeReflectedTable16(0xA001);
constexpr Table16 kDnpTable = MakeReflectedTable16(0xA6BC);
constexpr Table16 kKermitTable = MakeReflectedTable16(0x8408);
constexpr Table16 kCCITTMsbTable = MakeMsbFirstTable16(0x1021);
constexpr Table32 kCRC32Table = MakeReflectedTable32(0xEDB88320);

// These checks stop the build if a table builder's output changes.
static_assert(kCRC16LsbTable[1] == 0xC0C1 && kCRC16LsbTable[255] == 0x4040);
static_assert(kCCITTMsbTable[1] == 0x1021 && kCCITTMsbTable[255] == 0x1EF0);
static_assert(kCRC32Table[1] == 0x77073096 && kCRC32Table[255] == 0x2D02EF8D);

// Example: 0x1234 becomes 0x3412.
constexpr std::uint16_t SwapBytes(std::uint16_t value) {
    return static_cast<std::uint16_t>((value << 8) | (value >> 8));
}

// Reading the byte as unsigned makes bytes of 0x80 and above index the tables as 128 to 255, not
// as negative numbers.
std::uint8_t ByteAt(QByteArrayView data, qsizetype i) {
    return static_cast<std::uint8_t>(data[i]);
}

// Long division of the data followed by two zero bytes, most significant bit first.
std::uint16_t DivideByDefinition(std::uint16_t polynomial, QByteArrayView data) {
    std::uint16_t reg = 0;
    const auto shiftIn = [&](std::uint8_t byte) {
        for (int bit = 7; bit >= 0; --bit) {
            const bool carry = (reg & 0x8000U) != 0;
            // Each bit enters at the bottom; when the bit leaving the top was set, the polynomial
            // is XORed in.
            reg = static_cast<std::uint16_t>((reg << 1) | ((byte >> bit) & 1U));
            if (carry)
                reg ^= polynomial;
        }
    };
    for (qsizetype i = 0; i < data.size(); ++i)
        shiftIn(ByteAt(data, i));
    // The two zero bytes carry the last data bits through all sixteen positions; for empty data
    // only zeros enter, so the result is 0.
    shiftIn(0);
    shiftIn(0);
    return reg;
}

std::uint16_t ReflectedTableCRC(const Table16& table, std::uint16_t initial, QByteArrayView data) {
    std::uint16_t reg = initial;
    for (qsizetype i = 0; i < data.size(); ++i)
        reg = static_cast<std::uint16_t>((reg >> 8) ^ table[(reg ^ ByteAt(data, i)) & 0xFFU]);
    return reg;
}

struct Variant {
    QString name;
    std::uint16_t (*compute)(QByteArrayView);
};

// CRC16VariantNames lists the names in this order. The captureless lambdas fix the initial value
// and convert to the plain function pointer.
const std::array<Variant, 11>& Variants() {
    static const std::array<Variant, 11> variants{{
        {QStringLiteral("CRC16定义"), &CRC16Def},     // a name kept in settings and files: not translated
        {QStringLiteral("CRC-CCITT定义"), &CCITTDef}, // the same
        {QStringLiteral("CRC-16"), [](QByteArrayView d) { return CRC16Lsb(0x0000, d); }},
        {QStringLiteral("CRC-16 (Modbus)"), [](QByteArrayView d) { return CRC16Lsb(0xFFFF, d); }},
        {QStringLiteral("CRC-16 (Sick)"), &CRC16Sick},
        {QStringLiteral("CRC-CCITT (XModem)"), [](QByteArrayView d) { return CCITTMsb(0x0000, d); }},
        {QStringLiteral("CRC-CCITT (0xFFFF)"), [](QByteArrayView d) { return CCITTMsb(0xFFFF, d); }},
        {QStringLiteral("CRC-CCITT (0x1D0F)"), [](QByteArrayView d) { return CCITTMsb(0x1D0F, d); }},
        {QStringLiteral("CRC-CCITT (Kermit)"), &CCITTKermit},
        {QStringLiteral("CRC-DNP"), &CRC16Dnp},
        {QStringLiteral("CRC-DB35/987"), &CRC16Db35},
    }};
    return variants;
}

} // namespace

const QStringList& CRC16VariantNames() {
    static const QStringList names = [] {
        QStringList list;
        for (const Variant& variant : Variants())
            list << variant.name;
        return list;
    }();
    return names;
}

void BuildCRCTables() {
    // The tables are compile-time constants; this only builds the variant list early, so the
    // first variant box does not pay for it.
    (void)CRC16VariantNames();
}

std::uint16_t CRC16Def(QByteArrayView data) {
    return DivideByDefinition(0x8005, data);
}

std::uint16_t CCITTDef(QByteArrayView data) {
    return DivideByDefinition(0x1021, data);
}

std::uint16_t CRC16Lsb(std::uint16_t initial, QByteArrayView data) {
    return ReflectedTableCRC(kCRC16LsbTable, initial, data);
}

std::uint16_t CRC16Sick(QByteArrayView data) {
    std::uint16_t reg = 0;
    std::uint16_t previous = 0;
    for (qsizetype i = 0; i < data.size(); ++i) {
        const std::uint8_t byte = ByteAt(data, i);
        // The register shifts left, taking 0x8005 when its top bit was set, and then takes a word
        // built from the previous byte over the current one. The first byte is paired with zero.
        reg = (reg & 0x8000U) ? static_cast<std::uint16_t>((reg << 1) ^ 0x8005)
                              : static_cast<std::uint16_t>(reg << 1);
        reg ^= static_cast<std::uint16_t>((previous << 8) | byte);
        previous = byte;
    }
    return SwapBytes(reg);
}

std::uint16_t CCITTMsb(std::uint16_t initial, QByteArrayView data) {
    std::uint16_t reg = initial;
    for (qsizetype i = 0; i < data.size(); ++i)
        reg = static_cast<std::uint16_t>((reg << 8) ^ kCCITTMsbTable[((reg >> 8) ^ ByteAt(data, i)) & 0xFFU]);
    return reg;
}

std::uint16_t CCITTKermit(QByteArrayView data) {
    return SwapBytes(ReflectedTableCRC(kKermitTable, 0x0000, data));
}

std::uint16_t CRC16Dnp(QByteArrayView data) {
    // Empty data gives ~0 = 0xFFFF, which is unchanged by the swap.
    return SwapBytes(static_cast<std::uint16_t>(~ReflectedTableCRC(kDnpTable, 0x0000, data)));
}

std::uint16_t CRC16Db35(QByteArrayView data) {
    // Empty data returns this starting value, 0xFFFF.
    std::uint16_t reg = 0xFFFF;
    for (qsizetype i = 0; i < data.size(); ++i) {
        reg ^= static_cast<std::uint16_t>(ByteAt(data, i) << 8);
        for (int bit = 0; bit < 8; ++bit)
            reg = (reg & 1U) ? static_cast<std::uint16_t>((reg >> 1) ^ 0xA001)
                             : static_cast<std::uint16_t>(reg >> 1);
    }
    return reg;
}

std::uint32_t CRC32(QByteArrayView data) {
    std::uint32_t reg = 0xFFFFFFFFU;
    for (qsizetype i = 0; i < data.size(); ++i)
        reg = (reg >> 8) ^ kCRC32Table[(reg ^ ByteAt(data, i)) & 0xFFU];
    // The register starts at all ones and is inverted at the end, so empty data gives 0.
    return reg ^ 0xFFFFFFFFU;
}

QByteArray LowBytes(const QString& text) {
    // Example: U+00E9 gives 0xE9 and U+4E2D gives 0x2D; a character outside the basic plane gives
    // two bytes, one per surrogate.
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        bytes[i] = static_cast<char>(text[i].unicode() & 0xFFU);
    return bytes;
}

std::optional<std::uint16_t> CRC16ByName(const QString& variantName, QByteArrayView data) {
    const QString name = TrimBlanks(variantName);
    for (const Variant& variant : Variants()) {
        if (variant.name == name)
            return variant.compute(data);
    }
    return std::nullopt;
}

} // namespace crc
