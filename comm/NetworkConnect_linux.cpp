// Reaching a server on Linux: getaddrinfo() on a detached thread (it cannot be interrupted),
// then a non-blocking connect() to each address in turn, waited on with ppoll() together
// with the close event.
#include "comm/NetworkConnect.h"
#include "comm/PollWait.h"
#include "comm/WakeEvent.h"

#include <QByteArray>
#include <QCoreApplication>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <system_error>
#include <thread>
#include <vector>

namespace comm {

namespace {

// A peer that vanished without closing (a cable pulled, a server powered off) is noticed
// after idle + count x interval seconds.
constexpr int kKeepAliveIdleSeconds = 10;
// With these values a silent peer is given up after 10 + 3 x 5 = 25 seconds.
constexpr int kKeepAliveIntervalSeconds = 5;
constexpr int kKeepAliveCount = 3;

// The two vectors run in parallel: entry i of addresses has length entry i of lengths.
struct Resolved {
    std::vector<sockaddr_storage> addresses;
    std::vector<socklen_t> lengths;
    int error = 0; // getaddrinfo's, 0 when it found addresses
};

// AI_NUMERICSERV is used because the port arrives as digits. The addresses are copied out before
// freeaddrinfo, so the result holds no resolver memory; on failure only error is set and both
// vectors stay empty.
Resolved LookUp(const QByteArray& host, const QByteArray& port, int flags) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = flags | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    Resolved resolved;
    resolved.error = ::getaddrinfo(host.constData(), port.constData(), &hints, &found);
    if (resolved.error != 0)
        return resolved;
    // Frees the list on every return from here on.
    const std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> owner(found, &::freeaddrinfo);
    for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
        sockaddr_storage address{};
        // sockaddr_storage is large enough for any address family, so each entry fits.
        std::memcpy(&address, entry->ai_addr, entry->ai_addrlen);
        resolved.addresses.push_back(address);
        resolved.lengths.push_back(entry->ai_addrlen);
    }
    return resolved;
}

// What the look-up thread and the waiting reader share; the thread may outlive the port.
struct PendingLookUp {
    // The mutex guards result between the look-up thread and the reader. done is signalled only
    // after result is stored, so a Ready wait finds the result in place.
    std::mutex mutex;
    Resolved result;
    WakeEvent done;
};

// EAI_SYSTEM means the real cause is in errno, so strerror is used instead of gai_strerror.
QString LookUpFailure(const NetworkAddress& address, int error) {
    const QString why = error == EAI_SYSTEM ? QString::fromLocal8Bit(std::strerror(errno))
                                            : QString::fromLocal8Bit(::gai_strerror(error));
    return QCoreApplication::translate("comm::NetworkConnect",
                                       "找不到主机 %1（%2）。请检查主机名是否写对、网络是否连通。")
        .arg(address.host, why);
}

// An address typed as numbers needs no look-up; a name is looked up on a thread of its own.
std::optional<Resolved> Resolve(const NetworkAddress& address, int closeEvent, const MonotonicClock& clock,
                                MonotonicClock::time_point deadline, bool& timedOut) {
    const QByteArray host = address.host.toUtf8();
    const QByteArray port = QByteArray::number(address.port);
    // AI_NUMERICHOST settles an IPv4 or IPv6 literal at once, without a thread. Any failure here,
    // including that the host is a name, falls through to the threaded look-up.
    Resolved numeric = LookUp(host, port, AI_NUMERICHOST);
    if (numeric.error == 0)
        return numeric;
    // The thread holds its own copy of the shared_ptr, so the PendingLookUp stays alive until both
    // sides let go, even when this function returns first.
    std::shared_ptr<PendingLookUp> pending;
    try {
        pending = std::make_shared<PendingLookUp>();
        std::thread([pending, host, port] {
            // AI_ADDRCONFIG asks only for address families the machine has configured.
            Resolved result = LookUp(host, port, AI_ADDRCONFIG);
            const std::lock_guard lock(pending->mutex);
            pending->result = std::move(result);
            pending->done.signal();
        }).detach();
    } catch (const std::system_error&) {
        return Resolved{{}, {}, EAI_AGAIN};
    }
    for (;;) {
        switch (WaitForPort(pending->done.handle(), WaitFor::Input, closeEvent, deadline, clock)) {
        case WaitOutcome::Ready: {
            const std::lock_guard lock(pending->mutex);
            return pending->result;
        }
        case WaitOutcome::TimedOut:
            // A TimedOut that clock.now still places before the deadline is waited on again; only
            // once the deadline has passed is timedOut set.
            if (clock.now() < deadline)
                continue;
            timedOut = true;
            return std::nullopt;
        case WaitOutcome::Retry:
            continue;
        // These end with nullopt and timedOut false, which ConnectTo reports as Stopped.
        case WaitOutcome::Closed:
        case WaitOutcome::HungUp:
        case WaitOutcome::Gone:
            return std::nullopt;
        }
    }
}

// The setsockopt results are not checked; the connection goes ahead either way.
void KeepAlive(int socket) {
    const int on = 1;
    ::setsockopt(socket, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
    ::setsockopt(socket, IPPROTO_TCP, TCP_KEEPIDLE, &kKeepAliveIdleSeconds, sizeof kKeepAliveIdleSeconds);
    ::setsockopt(socket, IPPROTO_TCP, TCP_KEEPINTVL, &kKeepAliveIntervalSeconds,
                 sizeof kKeepAliveIntervalSeconds);
    ::setsockopt(socket, IPPROTO_TCP, TCP_KEEPCNT, &kKeepAliveCount, sizeof kKeepAliveCount);
    // A terminal's short requests go out as typed, not held back for more.
    ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

// status stays Failed unless the attempt connects or is stopped. error holds the errno of the
// failing step, and timedOut marks a deadline reached.
struct Attempt {
    ConnectOutcome::Status status = ConnectOutcome::Status::Failed;
    core::UniqueFd socket;
    int error = 0;
    bool timedOut = false;
};

Attempt ConnectOne(const sockaddr_storage& address, socklen_t length, int closeEvent,
                   const MonotonicClock& clock, MonotonicClock::time_point deadline) {
    Attempt attempt;
    // Non-blocking so that connect returns at once and the close event can end the wait;
    // close-on-exec keeps the socket out of child processes.
    core::UniqueFd socket(::socket(address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!socket) {
        attempt.error = errno;
        return attempt;
    }
    // A zero return means the connection was made at once, and the wait is skipped.
    if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), length) != 0) {
        // With EINPROGRESS or EINTR the connection carries on in the background, so both are
        // waited for.
        if (errno != EINPROGRESS && errno != EINTR) {
            attempt.error = errno;
            return attempt;
        }
        // Writability on the non-blocking socket marks the end of the attempt, whether it worked
        // or not; SO_ERROR below tells which.
        for (bool waiting = true; waiting;) {
            switch (WaitForPort(socket.get(), WaitFor::Output, closeEvent, deadline, clock)) {
            case WaitOutcome::Ready:
            case WaitOutcome::HungUp: // a refusal shows as POLLERR: SO_ERROR tells
                waiting = false;
                break;
            case WaitOutcome::TimedOut:
                if (clock.now() < deadline)
                    break;
                attempt.timedOut = true;
                return attempt;
            case WaitOutcome::Retry:
                break;
            case WaitOutcome::Closed:
            case WaitOutcome::Gone:
                attempt.status = ConnectOutcome::Status::Stopped;
                return attempt;
            }
        }
        int error = 0;
        socklen_t size = sizeof error;
        // If SO_ERROR itself cannot be read, that call's errno is taken as the failure.
        if (::getsockopt(socket.get(), SOL_SOCKET, SO_ERROR, &error, &size) != 0)
            error = errno;
        if (error != 0) {
            attempt.error = error;
            return attempt;
        }
    }
    KeepAlive(socket.get());
    attempt.status = ConnectOutcome::Status::Connected;
    attempt.socket = std::move(socket);
    return attempt;
}

// status is left at its default, Failed.
ConnectOutcome Failed(QString why) {
    ConnectOutcome outcome;
    outcome.failure = std::move(why);
    return outcome;
}

QString TimeoutFailure(const NetworkAddress& address, MonotonicClock::time_point::duration timeout) {
    return QCoreApplication::translate(
               "comm::NetworkConnect",
               "连接 %1 超时：%2 秒内没有应答。请检查地址和端口，以及服务器是否在运行。")
        .arg(HostAndPort(address))
        .arg(std::chrono::duration_cast<std::chrono::seconds>(timeout).count());
}

} // namespace

QString HostAndPort(const NetworkAddress& address) {
    // A colon in the host marks an IPv6 address, which is put back in brackets so its colons are
    // not read as the port's: "fe80::1" with port 23 gives "[fe80::1]:23".
    if (address.host.contains(QLatin1Char(':')))
        return QStringLiteral("[%1]:%2").arg(address.host).arg(address.port);
    return QStringLiteral("%1:%2").arg(address.host).arg(address.port);
}

ConnectOutcome ConnectTo(const NetworkAddress& address, int closeEvent, const MonotonicClock& clock,
                         MonotonicClock::time_point::duration timeout) {
    // One deadline covers the look-up and every connect attempt, so the whole call is bounded by
    // timeout.
    const MonotonicClock::time_point deadline = clock.now() + timeout;
    bool timedOut = false;
    const std::optional<Resolved> resolved = Resolve(address, closeEvent, clock, deadline, timedOut);
    if (!resolved) {
        if (timedOut)
            return Failed(TimeoutFailure(address, timeout));
        // No result and no timeout means the close event or the wait ended the look-up.
        return ConnectOutcome{ConnectOutcome::Status::Stopped, {}, {}};
    }
    if (resolved->error != 0)
        return Failed(LookUpFailure(address, resolved->error));
    // Starts as ECONNREFUSED so that a look-up returning no addresses still gets a message;
    // otherwise it ends as the error of the last address tried.
    int lastError = ECONNREFUSED;
    // Addresses are tried in the resolver's order. A refusal moves on to the next one, while a
    // timeout ends the loop, since the shared deadline has then passed for all of them.
    for (std::size_t i = 0; i < resolved->addresses.size(); ++i) {
        Attempt attempt =
            ConnectOne(resolved->addresses[i], resolved->lengths[i], closeEvent, clock, deadline);
        switch (attempt.status) {
        case ConnectOutcome::Status::Connected:
            return ConnectOutcome{ConnectOutcome::Status::Connected, std::move(attempt.socket), {}};
        case ConnectOutcome::Status::Stopped:
            return ConnectOutcome{ConnectOutcome::Status::Stopped, {}, {}};
        case ConnectOutcome::Status::Failed:
            if (attempt.timedOut)
                return Failed(TimeoutFailure(address, timeout));
            lastError = attempt.error;
            break;
        }
    }
    // Every address failed without a timeout; the message carries the last address's error.
    return Failed(QCoreApplication::translate("comm::NetworkConnect",
                                              "无法连接 %1：%2。请检查端口号，以及服务器是否在运行。")
                      .arg(HostAndPort(address), QString::fromLocal8Bit(std::strerror(lastError))));
}

} // namespace comm
