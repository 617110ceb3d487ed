#include "app/MainSettings.h"

#include "core/ProfileStore.h"

namespace app {
namespace {

const QString kPortNameKey = QStringLiteral("ADAAREFTDPNAG");
const QString kBaudRateKey = QStringLiteral("ADABREFTDFSAG");
const QString kParityKey = QStringLiteral("ADAAREFPPFSAG");
const QString kByteSizeKey = QStringLiteral("ADAARBZTDFSAG");
const QString kStopBitsKey = QStringLiteral("ADAARSBTDFSAG");
const QString kTxEncodingKey = QStringLiteral("ADAAREFTDFSAG");
const QString kRxEncodingKey = QStringLiteral("ADAAREFRDFSAG");
const QString kTimeStampKey = QStringLiteral("ADAACCFDDFSAG");
const QString kSendModeKey = QStringLiteral("ADAAREFDDFSAG");
const QString kReceiveModeKey = QStringLiteral("ADABREFDDFSAG");
const QString kFrameSplittingKey = QStringLiteral("ADACREFDDFSAG");

} // namespace

MainSettings ReadMainSettings(const core::ProfileStore& store) {
    const MainSettings defaults;
    MainSettings read;
    read.portName = store.ReadString(kSettingSection, kPortNameKey, defaults.portName);
    read.baudRate = store.ReadString(kSettingSection, kBaudRateKey, defaults.baudRate);
    read.parityIndex = store.ReadInteger(kSettingSection, kParityKey, defaults.parityIndex);
    read.byteSizeIndex = store.ReadInteger(kSettingSection, kByteSizeKey, defaults.byteSizeIndex);
    read.stopBitsIndex = store.ReadInteger(kSettingSection, kStopBitsKey, defaults.stopBitsIndex);
    read.txEncoding = store.ReadInteger(kSettingSection, kTxEncodingKey, defaults.txEncoding);
    read.rxEncoding = store.ReadInteger(kSettingSection, kRxEncodingKey, defaults.rxEncoding);
    read.sendMode = store.ReadInteger(kSettingSection, kSendModeKey, defaults.sendMode);
    read.receiveMode = store.ReadInteger(kSettingSection, kReceiveModeKey, defaults.receiveMode);
    read.frameSplitting = store.ReadInteger(kSettingSection, kFrameSplittingKey, defaults.frameSplitting);
    read.timeStamps = store.ReadBool(kSettingSection, kTimeStampKey, defaults.timeStamps);
    return read;
}

void WriteMainSettings(core::ProfileStore& store, const MainSettings& settings) {
    store.WriteString(kSettingSection, kPortNameKey, settings.portName);
    store.WriteString(kSettingSection, kBaudRateKey, settings.baudRate);
    store.WriteInteger(kSettingSection, kParityKey, settings.parityIndex);
    store.WriteInteger(kSettingSection, kByteSizeKey, settings.byteSizeIndex);
    store.WriteInteger(kSettingSection, kStopBitsKey, settings.stopBitsIndex);
    store.WriteInteger(kSettingSection, kTxEncodingKey, settings.txEncoding);
    store.WriteInteger(kSettingSection, kRxEncodingKey, settings.rxEncoding);
    store.WriteBool(kSettingSection, kTimeStampKey, settings.timeStamps);
    store.WriteInteger(kSettingSection, kSendModeKey, settings.sendMode);
    store.WriteInteger(kSettingSection, kReceiveModeKey, settings.receiveMode);
    store.WriteInteger(kSettingSection, kFrameSplittingKey, settings.frameSplitting);
}

} // namespace app
