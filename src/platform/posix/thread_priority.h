// Raising the calling thread's scheduling priority as far as the user may, so that the replay
// wakes promptly from its millisecond sleeps while the machine is busy.
#pragma once

#include <string>

namespace sorami::posix {

enum class PriorityKind {
  RealTime,   // SCHED_FIFO; level is its priority
  Nice,       // a lower nice value for this thread alone; level is the nice value
  Unchanged,  // every request was refused; level is the thread's nice value as it stays
};

struct ObtainedPriority {
  PriorityKind kind = PriorityKind::Unchanged;
  int level = 0;
};

// The real-time priority asked for: above every ordinary thread, well below the kernel's own
// threads and the audio servers, which run higher.
inline constexpr int kModerateRealTimePriority = 10;

// Tries SCHED_FIFO at kModerateRealTimePriority (or the highest that RLIMIT_RTPRIO allows),
// then the lowest nice value the thread may take, and otherwise leaves the thread as it was.
// Refusals are not errors.
ObtainedPriority raise_current_thread_priority();

// "SCHED_FIFO 10", "nice -20", "unchanged (nice 0)".
std::string describe(const ObtainedPriority& priority);

}  // namespace sorami::posix
