#pragma once
// The command table as it is stored: the section "Cmdt" of the settings file and of the
// command-set files (".cmdt"). 83 keys; texts are stored as the controls hold them, flags as
// "1" and "0".
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace core {
class ProfileStore;
}

namespace commands {

inline constexpr int kRowCount = 16;
inline const QString kDefaultPeriod = QStringLiteral("100");

struct CmdtRow {
    QString command;
    QString period = kDefaultPeriod;
    bool autoSend = false;
    bool cycle = false; // hidden "循环使能" flag: only stored and restored
    QString variant = QStringLiteral("CRC-16 (Modbus)");

    bool operator==(const CmdtRow&) const = default;
};

// A default-constructed table holds the defaults used for every missing key.
struct CmdtTable {
    std::array<CmdtRow, kRowCount> rows;
    bool allRowsAutoSend = false;
    bool hexMode = true;
    QString bottomVariant = QStringLiteral("CRC-16 (Modbus)");

    bool operator==(const CmdtTable&) const = default;
};

// Keys of row n (1 to 16); the window's own keys are in core/SettingsKeys.h.
QString CommandKey(int row);  // ADASDAFER1..16
QString PeriodKey(int row);   // ADASDAFER17..32
QString CycleKey(int row);    // ADASDHFER1..16
QString AutoSendKey(int row); // ADASDHFER17..32
QString VariantKey(int row);  // ADASDFFER1..16

// The 83 keys in the order StoreCmdtTable writes them.
QStringList CmdtKeysInWriteOrder();

// Every key read with its default; a file without the section gives the defaults.
CmdtTable LoadCmdtTable(const core::ProfileStore& store);
// Writes the 83 keys in write order, in one rewrite of the file; throws core::AppError "Unable
// to write to %s" when the file cannot be written, and then writes none of them. The settings
// file also keeps the bottom row's "CRC低字节在前" after them (crcLowByteFirst given); a
// command-set file keeps the 83 keys alone, as the Windows program writes it.
void StoreCmdtTable(core::ProfileStore& store, const CmdtTable& table,
                    std::optional<bool> crcLowByteFirst = std::nullopt);
// The bottom row's "CRC低字节在前" as the settings file keeps it; unticked when absent.
bool LoadCrcLowByteFirst(const core::ProfileStore& store);

} // namespace commands
