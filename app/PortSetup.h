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

// The line settings the main window gives its component when it is made, before any start:
// no flow control of any kind, DTR and RTS dropped, no parity checking on receive, XON/XOFF
// limits 500, no write timeouts. The start command changes only the port name, the baud
// rate, parity, data bits, stop bits and the read interval.
void ApplyMainWindowPortDefaults(comm::TComm& port);

// Hands the settings to the component one after another: name, baud rate, parity, data
// bits, stop bits, read interval. A baud rate or interval that is not a whole number throws
// core::AppError "'%s' is not a valid integer value"; the settings handed over before it
// keep their new values. A list without a selection leaves that setting as it was.
void ConfigurePort(comm::TComm& port, const PortControls& controls);

} // namespace app
