// The keyboard and the left button as the user holds them, kept in memory by a thread of its
// own: it listens on a connection of its own to XInput2's raw key and button events (and,
// during a replay, motion) on the root window, which report the physical devices whatever window
// has the focus, after seeding its table from one XQueryKeymap. The replay and the monitor read the
// table without asking the server, so no round trip falls on the replay's path. A press is also
// counted, so a tap between two reads is not lost.
//
// The button is the user's only: a press or release that comes from the server's XTEST devices
// and matches one the injector announced is ours and changes nothing. (Under Xvfb every device
// is XTEST, and another XTest client's button is the user's.)
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <thread>

#include "platform/ground.h"
#include "platform/posix/wake_pipe.h"
#include "platform/qt/x_connections.h"

struct _XDisplay;

namespace sorami::qt {

class RawInputX11 {
 public:
  // Starts the thread on a connection that the connections watch for the server's loss;
  // nullptr (and a line in the log, once) when the server has no XInput2 2.2.
  static std::unique_ptr<RawInputX11> start(XConnections& connections);
  ~RawInputX11();  // stops the thread and closes its connection
  RawInputX11(const RawInputX11&) = delete;
  RawInputX11& operator=(const RawInputX11&) = delete;

  // X keycodes 8..255; any other reads as up with no presses.
  bool keycode_down(int keycode) const;
  // Presses of the keycode since start-up; wraps.
  std::uint32_t keycode_presses(int keycode) const;
  bool user_button_down() const;
  // Readable once a key or the button has gone down or up since the last drain_input_news.
  int input_news() const { return input_news_.read_end(); }
  void drain_input_news() { input_news_.drain(); }

  // The injector says a left-button press or release of ours is on its way to the server.
  void announce_injected_button(bool down);

  // While watching (a replay), the thread also listens to the pointer's raw motion and asks the
  // server where the pointer is after each. A position counts only while watching and once it
  // was asked for after the injector's last move (announced here) and after the watch began, so
  // that a late answer never reads as the user's move, nor a replay's as where the user put it.
  void watch_pointer(bool on);
  void announce_injected_move();
  std::optional<Point> pointer_since_last_move() const;

 private:
  RawInputX11(XConnections& connections, _XDisplay* display, int opcode, int wake_read,
              int wake_write);
  void run();
  // Whether the event changed a key or the button.
  bool handle(int evtype, int source_device, int detail, int flags);
  void sample_pointer();
  bool is_xtest_device(int device) const;

  const XConnections& connections_;
  _XDisplay* display_;
  const int opcode_;
  const int wake_read_;
  const int wake_write_;
  std::array<int, 8> xtest_devices_{};
  int xtest_device_count_ = 0;
  std::array<std::atomic<bool>, 256> down_{};
  std::array<std::atomic<std::uint32_t>, 256> presses_{};
  std::array<std::atomic<bool>, 2> user_button_{};  // [0] a real device, [1] another XTest client
  std::atomic<bool> watching_{false};
  std::atomic<std::uint64_t> moves_sent_{0};
  std::atomic<std::uint64_t> moves_before_sample_{~std::uint64_t{0}};  // none yet
  std::atomic<Point> pointer_{Point{}};
  bool pointer_moved_ = false;  // the thread's: a raw motion since its last question
  std::atomic<int> injected_presses_{0};
  std::atomic<int> injected_releases_{0};
  posix::WakePipe input_news_;
  std::thread thread_;
};

}  // namespace sorami::qt
