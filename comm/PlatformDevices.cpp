// The devices TComm opens by default: every kind of port a name can stand for.
#include "comm/DemoDevice.h"
#include "comm/DeviceMakers.h"
#include "comm/RoutedDevice.h"

namespace comm {

std::shared_ptr<SerialDeviceFactory> PlatformDeviceFactory(std::shared_ptr<const MonotonicClock> clock) {
    if (!clock)
        clock = SteadyClock();
    DeviceRoutes routes;
    routes[PortKind::Local] = [clock] { return MakeLocalDevice(clock); };
    routes[PortKind::Demo] = [clock, presence = std::make_shared<DemoPresence>()] {
        return MakeDemoDevice(clock, presence);
    };
    routes[PortKind::Tcp] = [clock] { return MakeTcpDevice(clock); };
    routes[PortKind::Rfc2217] = [clock] { return MakeRfc2217Device(clock); };
    return RoutingDeviceFactory(std::move(routes));
}

} // namespace comm
