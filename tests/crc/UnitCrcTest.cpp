/*
 * Checks the CRC unit. Each of the eleven named CRC-16 variants is checked against its value on
 * "123456789" and on empty data, then nine of them and CRC-32 are compared on random data with
 * ReferenceCrc, a bit-by-bit register that needs no tables. CRC16ByName selects a variant by name
 * after trimming low codes from the ends and returns nullopt for an unknown name. LowBytes turns
 * text into the bytes the CRC sees by keeping the low eight bits of each character.
 */
#include "crc/Unit_CRC.h"

#include <gtest/gtest.h>

#include <random>

namespace {

const QByteArray kCheckData("123456789");

struct CheckCase {
    const char* name;
    // check: the result on kCheckData.
    std::uint16_t check;
    // empty: the result on no data, that is the start register after any final XOR and byte
    // exchange, e.g. 0x1D0F for the variant that starts there and 0xFFFF for CRC-DNP, which starts
    // at 0 and XORs with 0xFFFF.
    std::uint16_t empty;
};

const CheckCase kCheckCases[] = {
    {"CRC16定义", 0xFEE8, 0x0000},
    {"CRC-CCITT定义", 0x31C3, 0x0000},
    {"CRC-16", 0xBB3D, 0x0000},
    {"CRC-16 (Modbus)", 0x4B37, 0xFFFF},
    {"CRC-16 (Sick)", 0x56A6, 0x0000},
    {"CRC-CCITT (XModem)", 0x31C3, 0x0000},
    {"CRC-CCITT (0xFFFF)", 0x29B1, 0xFFFF},
    {"CRC-CCITT (0x1D0F)", 0xE5CC, 0x1D0F},
    {"CRC-CCITT (Kermit)", 0x8921, 0x0000},
    {"CRC-DNP", 0x82EA, 0xFFFF},
    {"CRC-DB35/987", 0xCCAE, 0xFFFF},
};

TEST(UnitCrc, VariantListHoldsTheElevenNamesInOrder) {
    crc::BuildCRCTables();
    QStringList expected;
    for (const CheckCase& c : kCheckCases)
        expected << QString::fromUtf8(c.name);
    // The list must match in order, not only as a set, since the table order is what is compared.
    EXPECT_EQ(crc::CRC16VariantNames(), expected);
    EXPECT_TRUE(crc::CRC16VariantNames().contains(crc::kDefaultCRC16Variant));
}

TEST(UnitCrc, CheckAndEmptyValuesOfEveryVariant) {
    for (const CheckCase& c : kCheckCases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromUtf8(c.name);
        // Wrapped in optional because a lookup by name yields nullopt for a name it does not know.
        EXPECT_EQ(crc::CRC16ByName(name, kCheckData), std::optional<std::uint16_t>(c.check));
        EXPECT_EQ(crc::CRC16ByName(name, QByteArray()), std::optional<std::uint16_t>(c.empty));
    }
    // The standard CRC-32 check value; empty data gives zero because the initial and final values
    // cancel.
    EXPECT_EQ(crc::CRC32(kCheckData), 0xCBF43926U);
    EXPECT_EQ(crc::CRC32(QByteArray()), 0x00000000U);
}

TEST(UnitCrc, KnownFramesAndSingleBytes) {
    const QByteArray modbusRequest("\x01\x03\x00\x00\x00\x01", 6);
    EXPECT_EQ(crc::CRC16ByName(QStringLiteral("CRC-16 (Modbus)"), modbusRequest), 0x0A84);
    EXPECT_EQ(crc::CRC16ByName(QStringLiteral("CRC-CCITT (XModem)"), modbusRequest), 0xBB53);
    EXPECT_EQ(crc::CRC16Sick(QByteArray("A")), 0x4100);
}

TEST(UnitCrc, TextCountsOnlyTheLowEightBitsOfEachCharacter) {
    // Only bits 0 to 7 of each UTF-16 unit are kept: U+0141 gives 0x41, U+3132 gives 0x32 and
    // U+00FF gives 0xFF.
    const QString text = QString(QChar(0x0141)) + QChar(0x3132) + QChar(0x00FF);
    EXPECT_EQ(crc::LowBytes(text), QByteArray("\x41\x32\xFF"));
    // So U+0141 and "A" give the same CRC.
    EXPECT_EQ(crc::CRC16ByName(QStringLiteral("CRC-16 (Modbus)"), crc::LowBytes(QString(QChar(0x0141)))),
              crc::CRC16ByName(QStringLiteral("CRC-16 (Modbus)"), QByteArray("A")));
}

TEST(UnitCrc, VariantNamesAreTrimmedOfLowCodesAndMatchedExactly) {
    const struct {
        QString name;
        bool known;
    } cases[] = {
        {QStringLiteral("  CRC-16 (Modbus)\t\r\n"), true},
        {QStringLiteral("\x01"
                        "CRC-DNP\x1F"),
         true},
        {QStringLiteral("crc-16 (modbus)"), false},
        {QStringLiteral("CRC-16 (MODBUS)"), false},
        {QStringLiteral("CRC-16  (Modbus)"), false},
        {QStringLiteral("\u3000CRC-16"), false}, // an ideographic space is not a blank here
        {QString(), false},
        {QStringLiteral("CRC-32"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(crc::CRC16ByName(c.name, kCheckData).has_value(), c.known) << c.name.toStdString();
}

// A textbook CRC, bit by bit, from the catalogue parameters (no tables).
struct CatalogueCrc {
    // Only widths from 8 to 32 fit ReferenceCrc, which shifts each byte into the top eight bits of
    // the register.
    int width;
    std::uint32_t polynomial;
    std::uint32_t initial;
    bool reflected;
    std::uint32_t finalXor;
};

// Reverses the order of the low bits bits: Reflect(0x01, 8) is 0x80, and any higher bits are
// dropped.
std::uint32_t Reflect(std::uint32_t value, int bits) {
    std::uint32_t result = 0;
    for (int i = 0; i < bits; ++i)
        if (value & (1U << i))
            result |= 1U << (bits - 1 - i);
    return result;
}

std::uint32_t ReferenceCrc(const CatalogueCrc& p, const QByteArray& data) {
    // For width 16, top is 0x8000 and mask 0xFFFF; 64-bit arithmetic keeps top << 1 from
    // overflowing when the width is 32.
    const std::uint64_t top = 1ULL << (p.width - 1);
    const std::uint64_t mask = (top << 1) - 1;
    std::uint64_t reg = p.initial;
    for (const char c : data) {
        const auto byte = static_cast<std::uint8_t>(c);
        // Reflected variants take each byte least significant bit first, so the byte is reversed
        // before entering the top of the register.
        reg ^= static_cast<std::uint64_t>(p.reflected ? Reflect(byte, 8) : byte) << (p.width - 8);
        for (int bit = 0; bit < 8; ++bit)
            reg = ((reg & top) ? (reg << 1) ^ p.polynomial : reg << 1) & mask;
    }
    const auto out =
        static_cast<std::uint32_t>(p.reflected ? Reflect(static_cast<std::uint32_t>(reg), p.width) : reg);
    return out ^ p.finalXor;
}

// Swaps the low two bytes, so 0x1234 gives 0x3412; higher bits are dropped.
std::uint16_t ExchangeBytes(std::uint32_t value) {
    return static_cast<std::uint16_t>(((value & 0xFF) << 8) | ((value >> 8) & 0xFF));
}

QByteArray RandomBytes(std::mt19937& random) {
    std::uniform_int_distribution<int> length(0, 300);
    // Lengths run from 0 to 300, so empty data is among the rounds.
    QByteArray data(length(random), Qt::Uninitialized);
    for (char& byte : data)
        byte = static_cast<char>(random() & 0xFF);
    return data;
}

TEST(UnitCrc, CataloguedVariantsAgreeWithTextbookCrcOnRandomData) {
    const struct {
        const char* name;
        CatalogueCrc parameters;
        // Set for the variants whose result comes back with its two bytes exchanged relative to
        // the textbook value.
        bool exchanged;
    } catalogued[] = {
        {"CRC16定义", {16, 0x8005, 0x0000, false, 0x0000}, false},
        {"CRC-CCITT定义", {16, 0x1021, 0x0000, false, 0x0000}, false},
        {"CRC-16", {16, 0x8005, 0x0000, true, 0x0000}, false},
        {"CRC-16 (Modbus)", {16, 0x8005, 0xFFFF, true, 0x0000}, false},
        {"CRC-CCITT (XModem)", {16, 0x1021, 0x0000, false, 0x0000}, false},
        {"CRC-CCITT (0xFFFF)", {16, 0x1021, 0xFFFF, false, 0x0000}, false},
        {"CRC-CCITT (0x1D0F)", {16, 0x1021, 0x1D0F, false, 0x0000}, false},
        {"CRC-CCITT (Kermit)", {16, 0x1021, 0x0000, true, 0x0000}, true},
        {"CRC-DNP", {16, 0x3D65, 0x0000, true, 0xFFFF}, true},
    };
    const CatalogueCrc crc32{32, 0x04C11DB7, 0xFFFFFFFF, true, 0xFFFFFFFF};
    const QString definitionName = QStringLiteral("CRC-CCITT定义");
    const QString xmodemName = QStringLiteral("CRC-CCITT (XModem)");
    std::mt19937 random(4242);
    for (int round = 0; round < 300; ++round) {
        const QByteArray data = RandomBytes(random);
        for (const auto& v : catalogued) {
            const std::uint32_t reference = ReferenceCrc(v.parameters, data);
            const std::uint16_t expected =
                v.exchanged ? ExchangeBytes(reference) : static_cast<std::uint16_t>(reference);
            ASSERT_EQ(crc::CRC16ByName(QString::fromUtf8(v.name), data), expected)
                << v.name << " round " << round << " length " << data.size();
        }
        ASSERT_EQ(crc::CRC32(data), ReferenceCrc(crc32, data)) << "round " << round;
        // The definition variant and XModem share parameters above, so they must agree on every
        // input.
        ASSERT_EQ(crc::CRC16ByName(definitionName, data), crc::CRC16ByName(xmodemName, data));
    }
}

TEST(UnitCrc, InitialValueParametersReachTheTableRoutines) {
    std::mt19937 random(7);
    const QByteArray data = RandomBytes(random);
    // The LSB routine given 0x1234 matches a reference that starts from Reflect(0x1234, 16), so
    // that routine holds its start value bit-reversed against the reference; the MSB routine takes
    // 0x1234 unchanged.
    EXPECT_EQ(crc::CRC16Lsb(0x1234, data), ReferenceCrc({16, 0x8005, Reflect(0x1234, 16), true, 0}, data));
    EXPECT_EQ(crc::CCITTMsb(0x1234, data), ReferenceCrc({16, 0x1021, 0x1234, false, 0}, data));
}

} // namespace
