#include "comm/ThreadPriority.h"

#include <algorithm>
#include <cerrno>
#include <sys/resource.h>
#include <unistd.h>

namespace comm {

namespace {

constexpr int kHighestNice = -20;
constexpr int kWriterNice = -5;

// The lowest nice value this process may set: -20 with the privilege, else what
// RLIMIT_NICE grants (its value v allows nice down to 20 - v).
int LowestPermittedNice() {
    if (::geteuid() == 0)
        return kHighestNice;
    rlimit limit{};
    if (::getrlimit(RLIMIT_NICE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return kHighestNice;
    const long permitted = 20 - static_cast<long>(limit.rlim_cur);
    return static_cast<int>(std::clamp(permitted, static_cast<long>(kHighestNice), 19L));
}

} // namespace

void RaiseCurrentThreadPriority(WorkerRole role) noexcept {
    // On Linux the nice value belongs to the thread: PRIO_PROCESS with a thread id.
    const id_t self = static_cast<id_t>(::gettid());
    errno = 0;
    const int current = ::getpriority(PRIO_PROCESS, self);
    if (current == -1 && errno != 0)
        return;
    const int wanted = role == WorkerRole::Reader ? kHighestNice : kWriterNice;
    const int target = std::max(wanted, LowestPermittedNice());
    if (target < current)
        ::setpriority(PRIO_PROCESS, self, target); // a refusal keeps the current weight
}

} // namespace comm
