// The queue both Linux backends marshal through, where the window goes away while calls wait:
// no caller hangs, and none returns while its task may still write to what it lent.
#include "platform/posix/call_queue.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace sorami::posix {
namespace {

TEST(CallQueue, ATaskThatClosesTheQueueFinishesBeforeItsCallerReturns) {
  CallQueue queue;
  int written = 0;
  auto caller = std::async(std::launch::async, [&] {
    return queue.call([&] {
      queue.close();
      // Time for a released caller to leave, were it released.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      written = 1;  // the caller's own variable
    });
  });
  queue.wait_for_work();
  queue.run_pending();
  EXPECT_TRUE(caller.get());
  EXPECT_EQ(written, 1);
  EXPECT_FALSE(queue.post([] {})) << "closed for good";
}

TEST(CallQueue, ClosingReleasesACallerWhoseTaskFinishesLater) {
  CallQueue queue(CallQueue::Start::Closed);
  EXPECT_FALSE(queue.call([] {})) << "nothing is taken before the window exists";
  queue.open();
  CallQueue::Done kept;
  auto caller = std::async(std::launch::async, [&] {
    return queue.call_until_done([&](CallQueue::Done done) { kept = std::move(done); });
  });
  queue.wait_for_work();
  queue.run_pending();  // the task has run; its end is to come, from a later event
  ASSERT_TRUE(kept);
  EXPECT_EQ(caller.wait_for(std::chrono::milliseconds(20)), std::future_status::timeout);
  queue.close();
  EXPECT_FALSE(caller.get());
  kept();  // the caller has left: nothing to tell
}

}  // namespace
}  // namespace sorami::posix
