#pragma once
// Turning the port group's controls into the port component's settings.
#include <QString>

namespace comm {
class TComm;
}

namespace app {

// What the start command reads from the controls.
struct PortControls {
    QString portName;    // CmbPortName text
    QString baudRate;    // CmbBaudRate text
    int parityIndex = 0; // selected positions; -1 when a list has no selection
    int byteSizeIndex = 3;
    int stopBitsIndex = 0;
    QString readInterval; // LabeledEdit2 text, milliseconds
};

// Hands the settings to the component one after another: name, baud rate, parity, data
// bits, stop bits, read interval. A baud rate or interval that is not a whole number throws
// core::AppError "'%s' is not a valid integer value"; the settings handed over before it
// keep their new values. A list without a selection leaves that setting as it was.
void ConfigurePort(comm::TComm& port, const PortControls& controls);

} // namespace app
