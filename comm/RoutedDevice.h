#pragma once
// The device TComm is given: it learns at open which kind of port the name stands for
// (PortKinds.h) and hands every call on to a device of that kind. The component above it
// stays the same for every kind.
//
// Threading: as SerialDevice; the inner device is made in open and dropped in close, both on
// the component's thread while no worker runs.
#include "comm/PortKinds.h"
#include "comm/SerialDevice.h"

#include <functional>
#include <map>

namespace comm {

using DeviceMaker = std::function<std::unique_ptr<SerialDevice>()>;

// Which maker serves which kind; a kind without a maker cannot be opened.
using DeviceRoutes = std::map<PortKind, DeviceMaker>;

std::shared_ptr<SerialDeviceFactory> RoutingDeviceFactory(DeviceRoutes routes);

} // namespace comm
