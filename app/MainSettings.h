#pragma once
// The main window's keys of section "Setting": what they hold, their defaults, and the orders
// in which the window reads and writes them (the eleven the Windows program shares, then the
// ones of this program).
#include "app/LineEndings.h"

#include <QString>

namespace core {
class ProfileStore;
}

namespace app {

struct MainSettings {
    QString portName = QStringLiteral("COM1");
    QString baudRate = QStringLiteral("115200");
    int parityIndex = 0;   // position in CmbParity, 0 "None"
    int byteSizeIndex = 3; // position in CmbByteSize, 3 is 8 bits
    int stopBitsIndex = 0; // position in CmbStopBits, 0 "1"
    int txEncoding = 0;
    int rxEncoding = 0;
    bool timeStamps = true;
    int sendMode = 1;             // RadioGroup1: 0 TXT, 1 HEX
    int receiveMode = 1;          // RadioGroup2: 0 TXT, 1 HEX
    int frameSplitting = 1;       // RadioGroup3: 0 newline, 1 interval
    bool reconnect = false;       // CheckBoxReconnect
    bool crcLowByteFirst = false; // CheckBoxCrcLowByteFirst
    bool hexDump = false;         // CheckBoxHexDump

    // ComboBoxLineEnding
    LineEnding lineEnding = kDefaultLineEnding;

    bool operator==(const MainSettings&) const = default;
};

// Reads every key, one at a time, in the creation order; absent keys give the defaults.
MainSettings ReadMainSettings(const core::ProfileStore& store);
// Writes every key in the closing order, in one rewrite of the file. A refused write throws
// core::AppError and writes none of them.
void WriteMainSettings(core::ProfileStore& store, const MainSettings& settings);

} // namespace app
