#pragma once
// CPU time of a process or a thread as the kernel counts it, read from /proc: for figures of
// other processes and of threads the benchmark did not start itself.
#include <string>

namespace bench {

// User and system time in seconds from a stat file ("/proc/<pid>/stat",
// "/proc/self/task/<tid>/stat"); 0 when it cannot be read.
double CpuSecondsOfStat(const std::string& statPath);

} // namespace bench
