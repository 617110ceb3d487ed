#include "app/MainSettings.h"

#include "core/ProfileStore.h"
#include "core/SettingsKeys.h"

namespace app {

MainSettings ReadMainSettings(const core::ProfileStore& store) {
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
    return read;
}

void WriteMainSettings(core::ProfileStore& store, const MainSettings& settings) {
    store.WriteString(core::kSettingSection, core::kPortNameKey, settings.portName);
    store.WriteString(core::kSettingSection, core::kBaudRateKey, settings.baudRate);
    store.WriteInteger(core::kSettingSection, core::kParityKey, settings.parityIndex);
    store.WriteInteger(core::kSettingSection, core::kByteSizeKey, settings.byteSizeIndex);
    store.WriteInteger(core::kSettingSection, core::kStopBitsKey, settings.stopBitsIndex);
    store.WriteInteger(core::kSettingSection, core::kTxEncodingKey, settings.txEncoding);
    store.WriteInteger(core::kSettingSection, core::kRxEncodingKey, settings.rxEncoding);
    store.WriteBool(core::kSettingSection, core::kTimeStampKey, settings.timeStamps);
    store.WriteInteger(core::kSettingSection, core::kSendModeKey, settings.sendMode);
    store.WriteInteger(core::kSettingSection, core::kReceiveModeKey, settings.receiveMode);
    store.WriteInteger(core::kSettingSection, core::kFrameSplittingKey, settings.frameSplitting);
    store.WriteBool(core::kSettingSection, core::kReconnectKey, settings.reconnect);
}

} // namespace app
