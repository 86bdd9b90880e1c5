// XInput2's raw events behind the key and button table.
#include "platform/qt/raw_input_x11.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>

#include <cstring>
#include "platform/posix/thread_priority.h"

namespace sorami::qt {
namespace {

// Fills atomic tables of keys and buttons from raw XInput2 events on a background thread, so that
// other threads can read them without asking the X server. The factory checks the server and makes
// a wake pipe; the constructor selects the events, seeds the key table and starts the loop, which
// passes each event to the handler. Announcements of injected moves and buttons come the other
// way, as atomic counters that the loop compares or uses up. A byte in the pipe ends the loop's
// wait, either to stop it or to make it look at the watching flag again.
void log_fallback(const char* why) {
  std::fprintf(stderr,
               "Sorami: %s; the key state is asked of the X server at every read, which makes "
               "the replay's steps less regular.\n",
               why);
}

// The version goes in as the one wanted and comes back as the one the server supports, so it is
// tested after the call: 2.1 fails, 2.2 passes. The opcode lets run() tell XInput2's events from
// those of other extensions.
bool has_xinput22(Display* display, int& opcode) {
  int event_base = 0;
  int error_base = 0;
  if (!XQueryExtension(display, "XInputExtension", &opcode, &event_base, &error_base)) {
    return false;
  }
  int major = 2;
  int minor = 2;
  return XIQueryVersion(display, &major, &minor) == Success && (major > 2 || minor >= 2);
}

// One announced event of ours is used up by the first matching XTEST event.
bool take_one(std::atomic<int>& announced) {
  // A failed exchange reloads n, so the loop tests for zero again and the counter never drops
  // below it. From 2, a success leaves the counter at 1 and n at 2, hence true; from 0 nothing is
  // written.
  int n = announced.load(std::memory_order_relaxed);
  while (n > 0 && !announced.compare_exchange_weak(n, n - 1, std::memory_order_relaxed)) {
  }
  return n > 0;
}

}  // namespace

std::unique_ptr<RawInputX11> RawInputX11::start(XConnections& connections) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return nullptr;
  // Watched before the first request, so that a server lost during the version query already goes
  // to the connections' handler.
  connections.watch(display);
  int opcode = 0;
  if (!has_xinput22(display, opcode)) {
    XCloseDisplay(display);
    log_fallback("the X server has no XInput2 2.2");
    return nullptr;
  }
  int wake[2] = {-1, -1};
  // Non-blocking, so that a full pipe cannot hold up the thread that calls watch_pointer().
  if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
    XCloseDisplay(display);
    log_fallback("no pipe for the key-state thread");
    return nullptr;
  }
  return std::unique_ptr<RawInputX11>(
      new RawInputX11(connections, display, opcode, wake[0], wake[1]));
}

namespace {

// The keys and the button always; the pointer's motion only while it is watched, so that a
// mouse moved outside a replay wakes nothing.
void select_raw_events(Display* display, bool motion) {
  unsigned char mask_bits[XIMaskLen(XI_LASTEVENT)] = {};
  XISetMask(mask_bits, XI_RawKeyPress);
  XISetMask(mask_bits, XI_RawKeyRelease);
  XISetMask(mask_bits, XI_RawButtonPress);
  XISetMask(mask_bits, XI_RawButtonRelease);
  if (motion) XISetMask(mask_bits, XI_RawMotion);
  // The masters only: each event once, its source the slave device it came from.
  XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof mask_bits), mask_bits};
  XISelectEvents(display, DefaultRootWindow(display), &mask, 1);
}

}  // namespace

RawInputX11::RawInputX11(XConnections& connections, Display* display, int opcode, int wake_read,
                         int wake_write)
    : connections_(connections),
      display_(display),
      opcode_(opcode),
      wake_read_(wake_read),
      wake_write_(wake_write) {
  // Select first, then seed: a key pressed in between is seen by both, never by neither.
  select_raw_events(display_, false);

  int count = 0;
  XIDeviceInfo* devices = XIQueryDevice(display_, XIAllDevices, &count);
  for (int i = 0; i < count && xtest_device_count_ < static_cast<int>(xtest_devices_.size()); ++i) {
    const bool slave = devices[i].use == XISlavePointer || devices[i].use == XISlaveKeyboard;
    if (slave && devices[i].name && std::strstr(devices[i].name, "XTEST")) {
      xtest_devices_[static_cast<std::size_t>(xtest_device_count_++)] = devices[i].deviceid;
    }
  }
  if (devices) XIFreeDeviceInfo(devices);

  char keys[32] = {};
  XQueryKeymap(display_, keys);
  for (int keycode = 8; keycode < 256; ++keycode) {
    down_[static_cast<std::size_t>(keycode)] = ((keys[keycode / 8] >> (keycode % 8)) & 1) != 0;
  }
  thread_ = std::thread([this] {
    posix::raise_current_thread_priority();  // so that a busy machine does not age the table
    run();
  });
}

RawInputX11::~RawInputX11() {
  const char stop = 1;
  // Byte 1 makes run() return. The join comes before the closing below, since the thread uses both
  // the display and the pipe until it ends.
  [[maybe_unused]] const ssize_t written = write(wake_write_, &stop, 1);
  if (thread_.joinable()) thread_.join();
  XCloseDisplay(display_);
  close(wake_read_);
  close(wake_write_);
}

bool RawInputX11::keycode_down(int keycode) const {
  if (keycode < 0 || keycode > 255) return false;
  return down_[static_cast<std::size_t>(keycode)].load(std::memory_order_relaxed);
}

std::uint32_t RawInputX11::keycode_presses(int keycode) const {
  if (keycode < 0 || keycode > 255) return 0;
  return presses_[static_cast<std::size_t>(keycode)].load(std::memory_order_relaxed);
}

bool RawInputX11::user_button_down() const {
  // One slot for each kind of source, so a release from an XTest client does not clear a button
  // still held on a real device.
  return user_button_[0].load(std::memory_order_relaxed) ||
         user_button_[1].load(std::memory_order_relaxed);
}

// A watch begun or ended counts as a move: a sample the thread is taking meanwhile was asked
// for before it and never counts, in this watch or after it.
void RawInputX11::watch_pointer(bool on) {
  moves_sent_.fetch_add(1, std::memory_order_seq_cst);
  watching_ = on;
  const char wake = 0;
  [[maybe_unused]] const ssize_t written = write(wake_write_, &wake, 1);
}

// Call this before sending the move: it makes every sample stamped with a lower count stale.
void RawInputX11::announce_injected_move() {
  moves_sent_.fetch_add(1, std::memory_order_seq_cst);
}

std::optional<Point> RawInputX11::pointer_since_last_move() const {
  // The position is stored before its count, so a matching count vouches for the position.
  if (!watching_.load() ||
      moves_before_sample_.load(std::memory_order_acquire) != moves_sent_.load()) {
    return std::nullopt;
  }
  return pointer_.load(std::memory_order_relaxed);
}

// Call this before sending the event; one handled while its counter is still 0 is taken for the
// user's.
void RawInputX11::announce_injected_button(bool down) {
  (down ? injected_presses_ : injected_releases_).fetch_add(1, std::memory_order_relaxed);
}

bool RawInputX11::is_xtest_device(int device) const {
  for (int i = 0; i < xtest_device_count_; ++i) {
    if (xtest_devices_[static_cast<std::size_t>(i)] == device) return true;
  }
  return false;
}

bool RawInputX11::handle(int evtype, int source_device, int detail, int flags) {
  switch (evtype) {
    case XI_RawMotion:
      pointer_moved_ = true;
      return false;
    case XI_RawKeyPress:
    case XI_RawKeyRelease: {
      if (detail < 0 || detail > 255 || (flags & XIKeyRepeat)) return false;
      const auto keycode = static_cast<std::size_t>(detail);
      const bool pressed = evtype == XI_RawKeyPress;
      if (pressed) presses_[keycode].fetch_add(1, std::memory_order_relaxed);
      down_[keycode].store(pressed, std::memory_order_relaxed);
      return true;
    }
    case XI_RawButtonPress:
    case XI_RawButtonRelease: {
      if (detail != 1) return false;
      const bool pressed = evtype == XI_RawButtonPress;
      const bool xtest = is_xtest_device(source_device);
      if (xtest && take_one(pressed ? injected_presses_ : injected_releases_)) return false;
      user_button_[xtest ? 1 : 0].store(pressed, std::memory_order_relaxed);
      return true;
    }
    default:
      return false;
  }
}

// Asks the server where the pointer is; the answer stands for the moves announced before the
// question.
void RawInputX11::sample_pointer() {
  const std::uint64_t moves = moves_sent_.load();
  Window root = 0;
  Window child = 0;
  Point at;
  int window_x = 0;
  int window_y = 0;
  unsigned int buttons = 0;
  if (XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &at.x, &at.y, &window_x,
                    &window_y, &buttons)) {
    pointer_.store(at, std::memory_order_relaxed);
    moves_before_sample_.store(moves, std::memory_order_release);
  }
}

// Sleeps until an event or a wake-up comes: while the pointer is watched, each batch of its
// raw motion (the user's or ours) is followed by one question to the server, and nothing else
// wakes the thread.
void RawInputX11::run() {
  pollfd waits[2] = {{ConnectionNumber(display_), POLLIN, 0}, {wake_read_, POLLIN, 0}};
  bool selected_motion = false;
  // A lost server leaves the table as it was last seen; the program is closing then.
  while (!connections_.server_lost()) {
    const bool watching = watching_.load();
    if (watching != selected_motion) {
      select_raw_events(display_, watching);
      selected_motion = watching;
      pointer_moved_ = watching;  // where the watch begins
    }
    bool news = false;
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      XGenericEventCookie* cookie = &event.xcookie;
      if (cookie->type != GenericEvent || cookie->extension != opcode_) continue;
      if (!XGetEventData(display_, cookie)) continue;
      const auto* raw = static_cast<const XIRawEvent*>(cookie->data);
      news |= handle(cookie->evtype, raw->sourceid, raw->detail, raw->flags);
      XFreeEventData(display_, cookie);
    }
    if (news) input_news_.ring();  // after the table has it
    if (connections_.server_lost()) return;
    if (watching && pointer_moved_) {
      pointer_moved_ = false;
      sample_pointer();
      if (XPending(display_) > 0) continue;  // the answer brought events with it
    }
    if (poll(waits, 2, -1) < 0) continue;
    if (waits[1].revents) {
      char wake[16];
      const ssize_t got = read(wake_read_, wake, sizeof wake);
      for (ssize_t i = 0; i < got; ++i) {
        if (wake[i] == 1) return;  // the destructor's; a 0 only wakes the loop
      }
    }
  }
}

}  // namespace sorami::qt
