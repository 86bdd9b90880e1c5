// Real-time mode: calls from the monitor thread reach the window thread the way a desktop
// backend marshals them. No test waits on the clock: threads meet through joins and the
// marshalling itself.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "recording_sink.h"

namespace sorami {
namespace {

// Drives the real-time fake from two threads and checks which thread does the work. The fixture
// opens the window on the test's own thread, which thereby becomes the window thread, while a
// second thread plays the monitor. Posted calls such as a repaint or a title return first and are
// applied at a pump. Blocking calls such as lowering, fitting or an owned message box return once
// the window thread has run them or the window is gone. State shared by the two threads is read
// after a join, or is atomic.
struct Marshalling : ::testing::Test {
  FakePlatform fake{FakeTime::RealTime};
  RecordingSink sink;

  Marshalling() { fake.create_main_window(test_window(&sink)); }

  // Runs the call on another thread, as the monitor would, and waits for it to return.
  template <typename Call>
  void from_monitor(Call call) {
    // The window thread sits in join() here and cannot pump, so while the window is open this
    // suits posted calls and boxes without an owner. A blocking call would wait for a pump that
    // cannot come.
    std::thread(call).join();
  }
};

TEST_F(Marshalling, PostedCallsReturnAtOnceAndApplyWhenTheWindowThreadPumps) {
  from_monitor([&] {
    fake.request_repaint();
    fake.set_title("Sorami - 描き出し中");
  });
  // The monitor has already been joined, so the old values show that the calls are queued, not
  // that they have yet to be made.
  EXPECT_EQ(fake.repaint_requests(), 0);
  EXPECT_EQ(fake.title(), "Sorami");
  fake.pump();
  EXPECT_EQ(fake.repaint_requests(), 1);
  EXPECT_EQ(fake.title(), "Sorami - 描き出し中");
  // One pump both applies the queued calls and delivers the resulting paint. The title change adds
  // no message of its own.
  EXPECT_EQ(sink.kinds(), (std::vector<MessageKind>{MessageKind::Created, MessageKind::Paint}));
}

TEST_F(Marshalling, OnTheWindowThreadCallsRunDirectly) {
  // From another thread this call would wait for a pump. There is none in this test, so it has to
  // run in place.
  fake.fit_client_area({1124, 700});
  fake.set_title("direct");
  EXPECT_EQ(fake.client_size(), (Size{1124, 700}));
  EXPECT_EQ(fake.title(), "direct");
}

TEST_F(Marshalling, BlockingCallsWaitUntilTheWindowThreadHasRunThem) {
  std::atomic<bool> returned{false};
  // A thread of its own instead of from_monitor, because the call returns only after the pump
  // further down.
  std::thread monitor([&] {
    fake.lower_and_shrink();
    returned = true;
  });
  // Without this wait the two checks below could pass simply because the monitor had not made its
  // call yet.
  fake.wait_for_marshalled_call();
  EXPECT_FALSE(returned) << "queued, not yet applied";
  EXPECT_EQ(fake.lower_count(), 0);
  fake.pump();
  monitor.join();
  EXPECT_EQ(fake.lower_count(), 1);
  EXPECT_TRUE(fake.lowered());
}

TEST_F(Marshalling, AnOwnedBoxFromTheMonitorIsShownByTheEventLoop) {
  fake.queue_message_box_answer(MessageBoxAnswer::Yes);
  // Ending the loop while the box is up is what lets run_event_loop return below, with 7 as its
  // code.
  fake.on_modal([&] { fake.end_event_loop(7); });
  // Starts as an answer that is not queued, so Yes at the end must have come back through the
  // call.
  MessageBoxAnswer answer = MessageBoxAnswer::Ok;
  std::thread::id monitor_id;
  std::thread monitor([&] {
    monitor_id = std::this_thread::get_id();
    answer = fake.message_box({MessageBoxOwner::MainWindow, "?", "注意", MessageBoxButtons::YesNo});
  });
  EXPECT_EQ(fake.run_event_loop(), 7);
  monitor.join();
  EXPECT_EQ(answer, MessageBoxAnswer::Yes);
  const auto boxes = fake.message_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caller_thread, monitor_id);
  EXPECT_EQ(boxes[0].shown_thread, std::this_thread::get_id());
}

TEST_F(Marshalling, ABoxWithoutOwnerIsAnsweredOnTheMonitorsThread) {
  std::thread::id monitor_id;
  from_monitor([&] {
    monitor_id = std::this_thread::get_id();
    // Nothing pumps while from_monitor joins, so the test would hang if this box were passed to
    // the window thread.
    fake.message_box({MessageBoxOwner::None, "描画スレッドを緊急破棄しました。", "注意"});
  });
  const auto boxes = fake.message_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].shown_thread, monitor_id);
}

TEST_F(Marshalling, DestroyingTheWindowReleasesAWaitingCaller) {
  std::thread monitor([&] { fake.fit_client_area({1124, 700}); });
  fake.wait_for_marshalled_call();
  // Takes the place of a pump while the call is still queued. The call is dropped and counted, no
  // size is logged, and the caller is released, without which join() would hang.
  fake.destroy_main_window();
  monitor.join();
  EXPECT_TRUE(fake.fitted_sizes().empty());
  EXPECT_EQ(fake.dropped_calls(), 1);
}

TEST_F(Marshalling, OnceTheWindowIsGoneEveryMarshalledCallReturnsAtOnce) {
  fake.destroy_main_window();
  fake.queue_message_box_answer(MessageBoxAnswer::Yes);
  // Starts as Yes so that No can only have been written by the call.
  MessageBoxAnswer answer = MessageBoxAnswer::Yes;
  from_monitor([&] {
    fake.request_repaint();
    fake.set_title("late");
    fake.lower_and_shrink();
    fake.fit_client_area({1124, 700});
    answer = fake.message_box({MessageBoxOwner::MainWindow, "?", "注意", MessageBoxButtons::YesNo});
  });
  EXPECT_EQ(answer, MessageBoxAnswer::No) << "the default answer, not the queued one";
  // The repaint, title, lowering, fitting and message box each count once, whether posted or
  // blocking.
  EXPECT_EQ(fake.dropped_calls(), 5);
  EXPECT_TRUE(fake.window_events().empty());
  EXPECT_TRUE(fake.message_boxes().empty());
  EXPECT_EQ(fake.title(), "Sorami");
  fake.end_event_loop(0);
  EXPECT_EQ(fake.run_event_loop(), 0) << "the loop still ends";
}

// Both threads at once: the window thread's loop serves the monitor's blocking calls until
// the monitor's last posted repaint tells the window to close.
TEST_F(Marshalling, TheLoopServesTheMonitorUntilItEnds) {
  // Set before the monitor starts, so the handler does not change while messages arrive. The
  // closing chain is a paint under the title "done", then the destruction, then Destroyed, which
  // ends the loop.
  sink.during = [&](const Message& m) {
    if (m.kind == MessageKind::Paint && fake.title() == "done") fake.destroy_main_window();
    if (m.kind == MessageKind::Destroyed) fake.end_event_loop(0);
  };
  std::thread monitor([&] {
    for (int i = 0; i < 50; ++i) {
      fake.request_repaint();
      fake.lower_and_shrink();
      fake.fit_client_area({900, 528});
    }
    // Posted ahead of the last repaint, so that the paint it causes finds the new title and closes
    // the window.
    fake.set_title("done");
    fake.request_repaint();
  });
  EXPECT_EQ(fake.run_event_loop(), 0);
  monitor.join();
  EXPECT_EQ(fake.lower_count(), 50);
  EXPECT_EQ(fake.fitted_sizes().size(), 50u);
  // Fifty from the loop and one after the title "done".
  EXPECT_EQ(fake.repaint_requests(), 51);
  EXPECT_EQ(fake.dropped_calls(), 0);
}

}  // namespace
}  // namespace sorami
