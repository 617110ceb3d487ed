#pragma once
// CPU time and memory as the kernel counts them, for the benchmarks' figures: of this process,
// of its threads (from /proc, so also threads the benchmark did not start itself), and of other
// processes.
#include <map>
#include <string>

namespace bench {

// User and system time in seconds from a stat file ("/proc/<pid>/stat",
// "/proc/self/task/<tid>/stat"); 0 when it cannot be read.
double CpuSecondsOfStat(const std::string& statPath);

// User and system time of getrusage's `who` (RUSAGE_SELF, RUSAGE_THREAD).
double CpuSeconds(int who);
// CPU time of the calling thread to the nanosecond, for intervals as short as one batch.
double ThreadCpuSeconds();
// CPU time of every thread of this process, by thread id.
std::map<int, double> ThreadCpuSecondsById();
std::string ThreadName(int tid);

// Resident memory now, and at its peak so far.
long ResidentKiB();
long PeakResidentKiB();

} // namespace bench
