#pragma once
// Reaching a network port's server: the host looked up and a TCP connection made, within
// kConnectTimeout, ended at once by the port's close event. The look-up may block for as long
// as the system's resolver likes, so it runs on a thread of its own that the caller does not
// wait for once the port closes. One implementation per platform (NetworkConnect_linux.cpp).
//
// Threading: ConnectTo runs on the reader thread; it keeps no state between calls.
#include "comm/MonotonicClock.h"
#include "comm/NetworkAddress.h"
#include "core/UniqueFd.h"

#include <QString>
#include <chrono>

namespace comm {

// Long enough for a device server across a slow link, short enough that a user who typed a
// wrong address learns it before wondering whether the window hangs.
inline constexpr std::chrono::seconds kConnectTimeout{5};

struct ConnectOutcome {
    enum class Status { Connected, Failed, Stopped };
    Status status = Status::Failed;
    core::UniqueFd socket; // Connected: non-blocking, keep-alive on
    QString failure;       // Failed: why, as the user is told
};

ConnectOutcome ConnectTo(const NetworkAddress& address, int closeEvent, const MonotonicClock& clock,
                         MonotonicClock::time_point::duration timeout = kConnectTimeout);

// "host:port" as the user's messages show it ("[::1]:4001" for an IPv6 address).
QString HostAndPort(const NetworkAddress& address);

} // namespace comm
