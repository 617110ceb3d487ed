/*
 * Turns the main window's settings into keys of section "Setting" and back, through a
 * core::ProfileStore. ReadMainSettings starts from a default MainSettings and replaces each field
 * with the stored key or with that field's default. WriteMainSettings collects every key in a
 * core::ProfileBatch and commits them together.
 */
#include "app/MainSettings.h"

#include "core/ProfileStore.h"
#include "core/SettingsKeys.h"

namespace app {

MainSettings ReadMainSettings(const core::ProfileStore& store) {
    // A freshly built MainSettings supplies each fallback, so the defaults are set in
    // MainSettings.h alone.
    const MainSettings defaults;
    MainSettings read;
    read.portName = store.ReadString(core::kSettingSection, core::kPortNameKey, defaults.portName);
    read.baudRate = store.ReadString(core::kSettingSection, core::kBaudRateKey, defaults.baudRate);
    read.parityIndex = store.ReadInteger(core::kSettingSection, core::kParityKey, defaults.parityIndex);
    read.byteSizeIndex = store.ReadInteger(core::kSettingSection, core::kByteSizeKey, defaults.byteSizeIndex);
    read.stopBitsIndex = store.ReadInteger(core::kSettingSection, core::kStopBitsKey, defaults.stopBitsIndex);
    read.txEncoding = store.ReadInteger(core::kSettingSection, core::kTxEncodingKey, defaults.txEncoding);
    read.rxEncoding = store.ReadInteger(core::kSettingSection, core::kRxEncodingKey, defaults.rxEncoding);
    read.sendMode = store.ReadInteger(core::kSettingSection, core::kSendModeKey, defaults.sendMode);
    read.receiveMode = store.ReadInteger(core::kSettingSection, core::kReceiveModeKey, defaults.receiveMode);
    read.frameSplitting =
        store.ReadInteger(core::kSettingSection, core::kFrameSplittingKey, defaults.frameSplitting);
    read.timeStamps = store.ReadBool(core::kSettingSection, core::kTimeStampKey, defaults.timeStamps);
    read.reconnect = store.ReadBool(core::kSettingSection, core::kReconnectKey, defaults.reconnect);
    // The line ending is stored as an integer. The enum default is cast to int for the read, and
    // the value read is turned back into a LineEnding by LineEndingFromIndex.
    read.lineEnding = LineEndingFromIndex(store.ReadInteger(core::kSettingSection, core::kLineEndingKey,
                                                            static_cast<int>(defaults.lineEnding)));
    read.crcLowByteFirst =
        store.ReadBool(core::kSettingSection, core::kCrcLowByteFirstKey, defaults.crcLowByteFirst);
    read.hexDump = store.ReadBool(core::kSettingSection, core::kHexDumpKey, defaults.hexDump);
    return read;
}

void WriteMainSettings(core::ProfileStore& store, const MainSettings& settings) {
    // Every write below goes into the batch and not into the file. Nothing reaches the store until
    // Commit at the end.
    core::ProfileBatch batch(store);
    batch.WriteString(core::kSettingSection, core::kPortNameKey, settings.portName);
    batch.WriteString(core::kSettingSection, core::kBaudRateKey, settings.baudRate);
    batch.WriteInteger(core::kSettingSection, core::kParityKey, settings.parityIndex);
    batch.WriteInteger(core::kSettingSection, core::kByteSizeKey, settings.byteSizeIndex);
    batch.WriteInteger(core::kSettingSection, core::kStopBitsKey, settings.stopBitsIndex);
    batch.WriteInteger(core::kSettingSection, core::kTxEncodingKey, settings.txEncoding);
    batch.WriteInteger(core::kSettingSection, core::kRxEncodingKey, settings.rxEncoding);
    // In this write order, timeStamps comes between the encodings and the modes. In the read order
    // it comes after frameSplitting.
    batch.WriteBool(core::kSettingSection, core::kTimeStampKey, settings.timeStamps);
    batch.WriteInteger(core::kSettingSection, core::kSendModeKey, settings.sendMode);
    batch.WriteInteger(core::kSettingSection, core::kReceiveModeKey, settings.receiveMode);
    batch.WriteInteger(core::kSettingSection, core::kFrameSplittingKey, settings.frameSplitting);
    batch.WriteBool(core::kSettingSection, core::kReconnectKey, settings.reconnect);
    batch.WriteInteger(core::kSettingSection, core::kLineEndingKey, static_cast<int>(settings.lineEnding));
    batch.WriteBool(core::kSettingSection, core::kCrcLowByteFirstKey, settings.crcLowByteFirst);
    batch.WriteBool(core::kSettingSection, core::kHexDumpKey, settings.hexDump);
    // Commit is the single step that writes the collected keys to the store.
    batch.Commit();
}

} // namespace app
