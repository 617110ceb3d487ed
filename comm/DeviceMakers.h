#pragma once
// One maker per kind of port (PortKinds.h); PlatformDevices.cpp puts them behind the routing
// device that TComm is given.
#include "comm/MonotonicClock.h"
#include "comm/NetworkConnect.h"
#include "comm/SerialDevice.h"

#include <memory>

namespace comm {

// A serial device of this system (PosixSerialDevice.cpp on Linux); null clock: the steady clock.
std::unique_ptr<SerialDevice> MakeLocalDevice(std::shared_ptr<const MonotonicClock> clock);
// A network port (NetworkDevice_linux.cpp on Linux): a raw TCP stream, or one speaking the
// Telnet COM-PORT-OPTION; it gives up connecting after `connectTimeout` of `clock`.
std::unique_ptr<SerialDevice> MakeTcpDevice(std::shared_ptr<const MonotonicClock> clock,
                                            std::chrono::milliseconds connectTimeout = kConnectTimeout);
std::unique_ptr<SerialDevice> MakeRfc2217Device(std::shared_ptr<const MonotonicClock> clock,
                                                std::chrono::milliseconds connectTimeout = kConnectTimeout);

class DemoPresence;

// A device simulated inside the program (DemoDevice.h); null clock: the steady clock. The
// makers of one factory share `presence`.
std::unique_ptr<SerialDevice> MakeDemoDevice(std::shared_ptr<const MonotonicClock> clock,
                                             std::shared_ptr<DemoPresence> presence);

} // namespace comm
