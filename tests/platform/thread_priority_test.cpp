// The priority raise reports what the thread really got.
#include "platform/posix/thread_priority.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <thread>

namespace sorami::posix {
namespace {

struct ThreadState {
  ObtainedPriority obtained;
  // The -1 matches no scheduling policy, so a failed read cannot pass for a real one.
  int policy = -1;
  int fifo_priority = -1;
  int nice = 0;
};

// Raises and measures on a thread that then ends, so the test's own thread is not the one changed.
// The join comes before the return, so the state is complete and outlives the reference to it.
ThreadState raise_on_a_fresh_thread() {
  ThreadState state;
  std::thread([&state] {
    state.obtained = raise_current_thread_priority();
    sched_param parameters{};
    pthread_getschedparam(pthread_self(), &state.policy, &parameters);
    state.fifo_priority = parameters.sched_priority;
    // Linux keeps a nice value for each thread, so the thread's id is passed to read this one's.
    state.nice = getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
  }).join();
  return state;
}

// What is granted depends on the machine's limits, so any of the three outcomes passes if the
// report agrees with what the system says.
TEST(ThreadPriority, TheReportMatchesTheThreadsScheduling) {
  const ThreadState state = raise_on_a_fresh_thread();
  switch (state.obtained.kind) {
    case PriorityKind::RealTime:
      EXPECT_EQ(state.policy, SCHED_FIFO);
      EXPECT_EQ(state.fifo_priority, state.obtained.level);
      // A real-time level may be lower than the constant, never higher.
      EXPECT_LE(state.obtained.level, kModerateRealTimePriority);
      break;
    case PriorityKind::Nice:
      EXPECT_EQ(state.policy, SCHED_OTHER);
      EXPECT_EQ(state.nice, state.obtained.level);
      break;
    case PriorityKind::Unchanged:
      EXPECT_EQ(state.policy, SCHED_OTHER);
      EXPECT_EQ(state.nice, state.obtained.level);
      break;
  }
  // The raise is the thread's own: the test's thread keeps its scheduling.
  int policy = -1;
  sched_param parameters{};
  pthread_getschedparam(pthread_self(), &policy, &parameters);
  EXPECT_EQ(policy, SCHED_OTHER);
  std::cout << "obtained: " << describe(state.obtained) << "\n";
}

TEST(ThreadPriority, DescriptionsNameWhatWasObtained) {
  EXPECT_EQ(describe({PriorityKind::RealTime, 10}), "SCHED_FIFO 10");
  EXPECT_EQ(describe({PriorityKind::Nice, -20}), "nice -20");
  EXPECT_EQ(describe({PriorityKind::Unchanged, 0}), "unchanged (nice 0)");
}

}  // namespace
}  // namespace sorami::posix
