// Calls from the monitor thread reach the GUI thread: posted ones return at once, blocking
// ones when the GUI thread's event loop has run them, boxes one at a time, and nothing waits
// once the window is gone.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "qt_test_support.h"

namespace sorami::test {
namespace {

using Marshalling = WindowTest;
using namespace std::chrono_literals;

// A message box with a parent is still a top-level widget in Qt, so this finds owned and ownerless
// boxes alike. It touches widgets and therefore has to run on the GUI thread.
std::vector<QMessageBox*> visible_boxes() {
  std::vector<QMessageBox*> boxes;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
      boxes.push_back(box);
    }
  }
  return boxes;
}

TEST_F(Marshalling, ABlockingCallFromTheMonitorCompletesWhileTheLoopRuns) {
  std::atomic<bool> returned{false};
  std::thread monitor([&] {
    // The title is posted and the resize blocks, so by the time the resize returns the title set
    // before it must be in place too.
    platform.set_title("Sorami 10% 0:42");
    platform.fit_client_area({1124, 700});
    returned = true;
  });
  // This thread is the GUI thread and does not turn its loop while it sleeps, so the monitor gets
  // as far as the blocking call and stays there.
  std::this_thread::sleep_for(20ms);
  EXPECT_FALSE(returned) << "it waits for the GUI thread";
  EXPECT_EQ(platform.client_size(), (Size{900, 528}));
  EXPECT_TRUE(run_loop_until(platform, [&] { return returned.load(); }));
  // The join has to follow the loop. Joining earlier would deadlock, with this thread waiting for
  // the monitor and the monitor waiting for this thread.
  monitor.join();
  EXPECT_EQ(platform.client_size(), (Size{1124, 700}));
  EXPECT_EQ(window().windowTitle(), "Sorami 10% 0:42") << "posted before, so applied before";
}

TEST_F(Marshalling, AnOwnedBoxFromTheMonitorIsShownOnTheGuiThreadWithItsTexts) {
  std::atomic<bool> answered{false};
  MessageBoxAnswer answer = MessageBoxAnswer::Ok;
  std::thread monitor([&] {
    answer = platform.message_box({MessageBoxOwner::MainWindow, "全部消しますか？\n本当に", "注意",
                                   MessageBoxButtons::YesNo, MessageBoxIcon::Information});
    answered = true;
  });
  QString caption, text, yes, no;
  QWidget* parent = nullptr;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  EXPECT_TRUE(run_loop_until(platform, [&] {
    const auto boxes = visible_boxes();
    // The empty caption marks the first sight of the box, so it is read and clicked once even if a
    // later poll still finds it. Everything is copied out before the click, because the box may
    // not outlive its answer.
    if (!boxes.empty() && caption.isEmpty()) {
      QMessageBox* box = boxes.front();
      caption = box->windowTitle();
      text = box->text();
      icon = box->icon();
      parent = box->parentWidget();
      yes = box->button(QMessageBox::Yes)->text();
      no = box->button(QMessageBox::No)->text();
      EXPECT_EQ(static_cast<QAbstractButton*>(box->defaultButton()), box->button(QMessageBox::Yes));
      box->button(QMessageBox::Yes)->click();
    }
    return answered.load();
  }));
  monitor.join();
  EXPECT_EQ(answer, MessageBoxAnswer::Yes);
  EXPECT_EQ(caption, "注意");
  EXPECT_EQ(text, "全部消しますか？\n本当に");
  EXPECT_EQ(icon, QMessageBox::Information);
  EXPECT_EQ(parent, &window());
  // Looks for the word inside the label, so a mnemonic added to the button text does not matter.
  EXPECT_TRUE(yes.contains("はい")) << yes.toStdString();
  EXPECT_TRUE(no.contains("いいえ")) << no.toStdString();
}

// The emergency stop's box has no owner; the shell's own box is open when it comes.
TEST_F(Marshalling, ABoxFromTheMonitorWaitsUntilTheOpenBoxIsClosed) {
  std::atomic<bool> answered{false};
  std::size_t most_at_once = 0;
  std::vector<std::string> order;
  // Starts as the main window, so that a null pointer at the end can only have come from the
  // second box.
  QWidget* monitor_box_parent = &window();
  // The shell's box is opened from inside the loop because the call does not return until the box
  // is closed. Called directly, it would keep the test from reaching the polling below.
  QTimer::singleShot(0, [&] {
    platform.message_box({MessageBoxOwner::MainWindow, "shell", "A"});
    order.push_back("A closed");
  });
  std::thread monitor;
  int ticks_with_a = 0;
  EXPECT_TRUE(run_loop_until(platform, [&] {
    const auto boxes = visible_boxes();
    most_at_once = std::max(most_at_once, boxes.size());
    // With no box or with two there is nothing to click; a second box has already been recorded in
    // the maximum above.
    if (boxes.size() != 1) return answered.load();
    QMessageBox* box = boxes.front();
    if (box->windowTitle() == "A") {
      // The monitor starts once A is on the screen, so its request is sure to come while A is
      // open. The joinable check keeps later polls from starting a second thread.
      if (!monitor.joinable()) {
        monitor = std::thread([&] {
          platform.message_box({MessageBoxOwner::None, "描画スレッドを緊急破棄しました。", "B"});
          answered = true;
        });
      } else if (++ticks_with_a == 30) {
        // A is left open for 30 more polls after the monitor starts, which gives B time to appear
        // if it were not held back.
        box->button(QMessageBox::Ok)->click();
      }
    } else if (box->windowTitle() == "B") {
      order.push_back("B shown");
      monitor_box_parent = box->parentWidget();
      box->button(QMessageBox::Ok)->click();
    }
    return answered.load();
  }));
  monitor.join();
  EXPECT_EQ(most_at_once, 1u);
  EXPECT_EQ(order, (std::vector<std::string>{"A closed", "B shown"}));
  EXPECT_EQ(monitor_box_parent, nullptr) << "a box without owner";
}

TEST_F(Marshalling, OnceTheWindowIsGoneEveryMarshalledCallReturnsAtOnce) {
  // A call already waiting for the GUI thread, which is not turning its loop.
  auto waiting = std::async(std::launch::async, [&] { platform.lower_and_shrink(); });
  // Gives the call time to start waiting, so that destroying the window has to release a waiter
  // and not just refuse a newcomer.
  std::this_thread::sleep_for(20ms);
  platform.destroy_main_window();
  ASSERT_EQ(waiting.wait_for(2s), std::future_status::ready);
  auto later = std::async(std::launch::async, [&] {
    platform.request_repaint();
    platform.set_title("gone");
    platform.fit_client_area({1124, 700});
    platform.lower_and_shrink();
    return platform.message_box({MessageBoxOwner::MainWindow, "?", "注意", MessageBoxButtons::YesNo,
                                 MessageBoxIcon::Information});
  });
  ASSERT_EQ(later.wait_for(2s), std::future_status::ready);
  // A yes-or-no question that nobody could see is answered No, the choice that does not go ahead.
  EXPECT_EQ(later.get(), MessageBoxAnswer::No);
  // The repaint, title and resize requests must leave no message behind them, neither the call
  // that was waiting nor the later ones.
  EXPECT_EQ(sink.kinds(), (std::vector<MessageKind>{MessageKind::Destroyed}));
}

TEST_F(Marshalling, AnOpenBoxEndsWithItsDefaultAnswerWhenTheWindowGoes) {
  std::atomic<bool> answered{false};
  // Starts as Yes, so the No expected below must come from the call. Yes is the button Enter would
  // press, but a box closed by the window's end counts as No.
  MessageBoxAnswer answer = MessageBoxAnswer::Yes;
  std::thread monitor([&] {
    answer = platform.message_box({MessageBoxOwner::MainWindow, "?", "注意",
                                   MessageBoxButtons::YesNo, MessageBoxIcon::Information});
    answered = true;
  });
  EXPECT_TRUE(run_loop_until(platform, [&] {
    // The window is destroyed from within the loop while the box is up, and the monitor is still
    // blocked in its call at that moment.
    if (!visible_boxes().empty()) platform.destroy_main_window();
    return answered.load();
  }));
  monitor.join();
  EXPECT_EQ(answer, MessageBoxAnswer::No);
}

}  // namespace
}  // namespace sorami::test
