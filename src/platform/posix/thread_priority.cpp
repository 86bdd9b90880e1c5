// Real-time scheduling where permitted, else the best nice value, for the calling thread.
#include "platform/posix/thread_priority.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>

namespace sorami::posix {
namespace {

bool set_fifo(int priority) {
  sched_param parameters{};
  parameters.sched_priority = priority;
  return pthread_setschedparam(pthread_self(), SCHED_FIFO, &parameters) == 0;
}

// An unprivileged user may still have a real-time allowance in RLIMIT_RTPRIO.
int rtprio_allowance() {
  rlimit limit{};
  if (getrlimit(RLIMIT_RTPRIO, &limit) != 0) return 0;
  if (limit.rlim_cur == RLIM_INFINITY) return kModerateRealTimePriority;
  return static_cast<int>(std::min<rlim_t>(limit.rlim_cur, kModerateRealTimePriority));
}

}  // namespace

ObtainedPriority raise_current_thread_priority() {
  const int wanted = std::min(kModerateRealTimePriority, sched_get_priority_max(SCHED_FIFO));
  if (set_fifo(wanted)) return {PriorityKind::RealTime, wanted};
  const int allowed = rtprio_allowance();
  if (allowed >= sched_get_priority_min(SCHED_FIFO) && allowed < wanted && set_fifo(allowed)) {
    return {PriorityKind::RealTime, allowed};
  }

  // On Linux a nice value set on a thread id applies to that thread alone. RLIMIT_NICE bounds
  // how low it may go, so the first value accepted from -20 upwards is the best there is.
  const auto thread_id = static_cast<id_t>(syscall(SYS_gettid));
  const int current = getpriority(PRIO_PROCESS, thread_id);
  for (int nice = -20; nice < current; ++nice) {
    if (setpriority(PRIO_PROCESS, thread_id, nice) == 0) return {PriorityKind::Nice, nice};
  }
  return {PriorityKind::Unchanged, current};
}

std::string describe(const ObtainedPriority& priority) {
  switch (priority.kind) {
    case PriorityKind::RealTime:
      return "SCHED_FIFO " + std::to_string(priority.level);
    case PriorityKind::Nice:
      return "nice " + std::to_string(priority.level);
    case PriorityKind::Unchanged:
      break;
  }
  return "unchanged (nice " + std::to_string(priority.level) + ")";
}

}  // namespace sorami::posix
