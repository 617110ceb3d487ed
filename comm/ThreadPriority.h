#pragma once
// Scheduling weight of the port's worker threads. Only nice values are used, never a
// real-time class: a runaway reader must not be able to freeze the machine.

namespace comm {

enum class WorkerRole {
    Reader, // the highest weight this process may set
    Writer, // above normal
};

// Applies to the calling thread; a refusal leaves the thread as it was.
void RaiseCurrentThreadPriority(WorkerRole role) noexcept;

} // namespace comm
