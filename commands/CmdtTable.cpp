/*
 * Maps the command table to its 83 settings keys and back. One visitor walks the fields in write
 * order, handing over each key with a reference to its field, so the key list, loading and storing
 * agree on keys and order; flags are told apart from texts at compile time.
 */
#include "commands/CmdtTable.h"

#include "core/ProfileStore.h"
#include "core/SettingsKeys.h"

#include <QStringList>
#include <type_traits>

namespace commands {

namespace {

QString NumberedKey(const QString& stem, int number) {
    return stem + QString::number(number);
}

// Calls visit(key, field) for the 83 fields in write order: commands and periods, the flags,
// the send mode, the variant names. Table is CmdtTable or const CmdtTable.
template <typename Table, typename Visitor> void VisitInWriteOrder(Table& table, Visitor&& visit) {
    // 16 commands, 16 periods, 16 cycle flags, 16 auto-send flags, the two table flags, 16
    // variants and the bottom variant make the 83 fields.
    for (int n = 1; n <= kRowCount; ++n)
        visit(CommandKey(n), table.rows[n - 1].command);
    for (int n = 1; n <= kRowCount; ++n)
        visit(PeriodKey(n), table.rows[n - 1].period);
    for (int n = 1; n <= kRowCount; ++n)
        visit(CycleKey(n), table.rows[n - 1].cycle);
    for (int n = 1; n <= kRowCount; ++n)
        visit(AutoSendKey(n), table.rows[n - 1].autoSend);
    visit(core::kCmdtAllRowsKey, table.allRowsAutoSend);
    visit(core::kCmdtHexModeKey, table.hexMode);
    for (int n = 1; n <= kRowCount; ++n)
        visit(VariantKey(n), table.rows[n - 1].variant);
    visit(core::kCmdtBottomVariantKey, table.bottomVariant);
}

// The visited field arrives as a reference, const when storing, so remove_cvref is needed before
// the comparison with bool.
template <typename Field> constexpr bool kIsFlag = std::is_same_v<std::remove_cvref_t<Field>, bool>;

} // namespace

QString CommandKey(int row) {
    return NumberedKey(core::kCmdtTextKeyStem, row);
}
QString PeriodKey(int row) {
    // Periods share the command stem and are numbered after the commands: row 1's period is
    // numbered 17.
    return NumberedKey(core::kCmdtTextKeyStem, kRowCount + row);
}
QString CycleKey(int row) {
    return NumberedKey(core::kCmdtFlagKeyStem, row);
}
QString AutoSendKey(int row) {
    return NumberedKey(core::kCmdtFlagKeyStem, kRowCount + row);
}
QString VariantKey(int row) {
    return NumberedKey(core::kCmdtVariantKeyStem, row);
}

QStringList CmdtKeysInWriteOrder() {
    QStringList keys;
    // A default table is walked only for its keys; its values are ignored.
    const CmdtTable table;
    VisitInWriteOrder(table, [&keys](const QString& key, const auto&) { keys.append(key); });
    return keys;
}

CmdtTable LoadCmdtTable(const core::ProfileStore& store) {
    CmdtTable table;
    VisitInWriteOrder(table, [&store](const QString& key, auto& value) {
        // Each read falls back to the field's default value, so a missing key leaves the default
        // in place.
        if constexpr (kIsFlag<decltype(value)>)
            value = store.ReadBool(core::kCmdtSection, key, value);
        else
            value = store.ReadString(core::kCmdtSection, key, value);
    });
    return table;
}

void StoreCmdtTable(core::ProfileStore& store, const CmdtTable& table, std::optional<bool> crcLowByteFirst) {
    // Every write, the optional CRC flag included, goes through one batch that is committed at the
    // end.
    core::ProfileBatch batch(store);
    VisitInWriteOrder(table, [&batch](const QString& key, const auto& value) {
        if constexpr (kIsFlag<decltype(value)>)
            batch.WriteBool(core::kCmdtSection, key, value);
        else
            batch.WriteString(core::kCmdtSection, key, value);
    });
    if (crcLowByteFirst)
        batch.WriteBool(core::kCmdtSection, core::kCmdtCrcLowByteFirstKey, *crcLowByteFirst);
    batch.Commit();
}

bool LoadCrcLowByteFirst(const core::ProfileStore& store) {
    return store.ReadBool(core::kCmdtSection, core::kCmdtCrcLowByteFirstKey, false);
}

} // namespace commands
