#pragma once
// The section and key names of the settings file "vorfi.dll" and of the command-set files
// (".cmdt"), all in one place. The Windows program reads and writes the same files, so every
// text here stays exactly as it is.
#include <QString>

namespace core {

// ---- Section "Setting" ----------------------------------------------------------------------
inline const QString kSettingSection = QStringLiteral("Setting");

// The main window's port settings, modes and time-stamp box.
inline const QString kPortNameKey = QStringLiteral("ADAAREFTDPNAG");
inline const QString kBaudRateKey = QStringLiteral("ADABREFTDFSAG");
inline const QString kParityKey = QStringLiteral("ADAAREFPPFSAG");
inline const QString kByteSizeKey = QStringLiteral("ADAARBZTDFSAG");
inline const QString kStopBitsKey = QStringLiteral("ADAARSBTDFSAG");
inline const QString kTimeStampKey = QStringLiteral("ADAACCFDDFSAG");
inline const QString kSendModeKey = QStringLiteral("ADAAREFDDFSAG");
inline const QString kReceiveModeKey = QStringLiteral("ADABREFDDFSAG");
inline const QString kFrameSplittingKey = QStringLiteral("ADACREFDDFSAG");

// The send and receive encodings: written by the main window and by the encoding window.
inline const QString kTxEncodingKey = QStringLiteral("ADAAREFTDFSAG");
inline const QString kRxEncodingKey = QStringLiteral("ADAAREFRDFSAG");

// Keys the Windows program does not know (it leaves them alone), after its own.
inline const QString kReconnectKey = QStringLiteral("AUTORECONNECT"); // "断线自动重连" ticked
inline const QString kLineEndingKey = QStringLiteral("LINEENDING"); // "换行符": 0 CR LF, 1 LF, 2 CR, 3 none
inline const QString kCrcLowByteFirstKey = QStringLiteral("CRCLOWBYTEFIRST"); // "CRC低字节在前" ticked
inline const QString kHexDumpKey = QStringLiteral("HEXDUMPVIEW");             // "十六进制转储" ticked

// The data management window's record count and query range.
inline const QString kRecordCountKey = QStringLiteral("ADASDASDW434REWEDWEADA");
inline const QString kStartDateKey = QStringLiteral("ADASDASDW434DEWEDWEADA");
inline const QString kStartTimeKey = QStringLiteral("ADASDASTW434DEWEDWEADA");
inline const QString kEndDateKey = QStringLiteral("ADASDASEW434DEWEDWEADA");
inline const QString kEndTimeKey = QStringLiteral("ADASDASEW434DEWETWEADA");

// ---- Section "Cmdt": the command window's table ---------------------------------------------
inline const QString kCmdtSection = QStringLiteral("Cmdt");

// Row keys are a stem and a number: rows 1 to 16, then 17 to 32 for the row's second field.
inline const QString kCmdtTextKeyStem = QStringLiteral("ADASDAFER");    // commands, then periods
inline const QString kCmdtFlagKeyStem = QStringLiteral("ADASDHFER");    // cycle flags, then auto-send
inline const QString kCmdtVariantKeyStem = QStringLiteral("ADASDFFER"); // CRC-16 variants
inline const QString kCmdtAllRowsKey = QStringLiteral("ADASDHFER33");
inline const QString kCmdtHexModeKey = QStringLiteral("ADASDFEER2");
inline const QString kCmdtBottomVariantKey = QStringLiteral("ADASDFFER17");
// After the Windows program's keys: "CRC低字节在前" of the bottom row ticked.
inline const QString kCmdtCrcLowByteFirstKey = QStringLiteral("CRCLOWBYTEFIRST");

} // namespace core
