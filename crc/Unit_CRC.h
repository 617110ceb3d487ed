#pragma once
// The CRC routines: eleven CRC-16 variants chosen by name, and CRC-32.
// Text input counts the low eight bits of each UTF-16 code unit.
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace crc {

// The eleven variant names in order; every variant box lists them.
const QStringList& CRC16VariantNames();
inline const QString kDefaultCRC16Variant = QStringLiteral("CRC-16 (Modbus)");

// Fills the lookup tables; called once at start, before any routine.
void BuildCRCTables();

std::uint16_t CRC16Def(QByteArrayView data);
std::uint16_t CCITTDef(QByteArrayView data);
std::uint16_t CRC16Lsb(std::uint16_t initial, QByteArrayView data);
std::uint16_t CRC16Sick(QByteArrayView data);
std::uint16_t CCITTMsb(std::uint16_t initial, QByteArrayView data);
std::uint16_t CCITTKermit(QByteArrayView data);
std::uint16_t CRC16Dnp(QByteArrayView data);
std::uint16_t CRC16Db35(QByteArrayView data);
std::uint32_t CRC32(QByteArrayView data);

// The low eight bits of each character.
QByteArray LowBytes(const QString& text);

// The name trimmed of characters up to U+0020, compared whole and case-sensitively with the
// eleven names; nullopt when it is none of them.
std::optional<std::uint16_t> CRC16ByName(const QString& variantName, QByteArrayView data);

} // namespace crc
