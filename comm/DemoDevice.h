#pragma once
// The devices simulated inside the program, for trying it without hardware: "demo:modbus", a
// Modbus RTU device (ModbusSlave.h has its registers), and "demo:echo", which sends back what
// it receives. Both take any line settings and answer at the pace the baud rate allows
// (DemoLine.h); both have modem lines wired as a null-modem cable would wire them to the
// program's (CTS follows RTS, DSR and DCD follow DTR), and both can be "unplugged": the
// Modbus device by its unplug register, the echo device by receiving the text "UNPLUG". An
// unplugged device is gone for kDemoAbsence, then it can be opened again.
//
// Threading: DemoPresence may be used from any thread.
#include "comm/MonotonicClock.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <chrono>
#include <mutex>

namespace comm {

inline const QString kDemoModbusName = QStringLiteral("demo:modbus");
inline const QString kDemoEchoName = QStringLiteral("demo:echo");
// What the echo device takes as its unplug command.
inline const QByteArray kDemoUnplugCommand = QByteArrayLiteral("UNPLUG");

inline constexpr std::chrono::seconds kDemoAbsence{3};

// The names of the demo devices, as the port list offers them.
QStringList DemoDeviceNames();
// One of them, ignoring case and surrounding blanks; a "demo:" name that is none of them is
// refused before anything starts.
bool IsDemoName(const QString& name);

// Which demo devices are unplugged, and until when. The devices of one factory share it, so
// a device opened again while its predecessor is away is refused, as a pulled adapter is.
class DemoPresence {
public:
    void leave(const QString& name, MonotonicClock::time_point back);
    bool present(const QString& name, MonotonicClock::time_point now) const;

private:
    mutable std::mutex m_mutex;
    QHash<QString, MonotonicClock::time_point> m_backAt;
};

} // namespace comm
