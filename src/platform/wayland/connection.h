// One connection to the compositor and the globals Sorami binds on it. A libwayland connection
// serves many threads only through queues of their own, so, as with X, every thread that talks
// to the compositor opens its own (Connections) and none shares one.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

struct wl_display;
struct wl_registry;
struct wl_compositor;
struct wl_shm;
struct wl_seat;
struct wl_output;
struct zxdg_output_manager_v1;
struct zxdg_output_v1;
struct zwlr_virtual_pointer_manager_v1;
struct zwlr_layer_shell_v1;
struct org_kde_kwin_fake_input;

namespace sorami::wayland {

// An output's place in the layout, in the compositor's logical pixels.
struct OutputPlace {
  wl_output* output = nullptr;
  zxdg_output_v1* xdg_output = nullptr;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

struct Globals {
  wl_compositor* compositor = nullptr;
  wl_shm* shm = nullptr;
  wl_seat* seat = nullptr;
  std::uint32_t seat_capabilities = 0;  // wl_seat's, as last announced
  zxdg_output_manager_v1* output_manager = nullptr;
  zwlr_virtual_pointer_manager_v1* virtual_pointers = nullptr;
  zwlr_layer_shell_v1* layer_shell = nullptr;
  // KWin offers it only to a program its desktop file names (see kwin_fake_input.h).
  org_kde_kwin_fake_input* fake_input = nullptr;
  bool kwin = false;  // a global of KWin's own was offered: this is KWin
  std::vector<std::unique_ptr<OutputPlace>> outputs;
};

class Connection {
 public:
  // The compositor of $WAYLAND_DISPLAY with its globals bound and the outputs' places known;
  // nullptr when there is none.
  static std::unique_ptr<Connection> open();
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  wl_display* display() const { return display_; }
  const Globals& globals() const { return globals_; }

  // Sends every queued request. Where the compositor's socket is full it waits until it can
  // write again rather than leave the requests queued: libwayland ends the connection once its
  // own buffer overflows. False once the connection is lost.
  bool flush();
  // Waits until the compositor has handled every request so far, dispatching its answers.
  bool round_trip();
  // Reads and dispatches whatever the compositor has sent, without waiting, so that its
  // messages never pile up on a connection that only writes.
  bool drain();
  bool lost() const { return lost_; }

 private:
  explicit Connection(wl_display* display) : display_(display) {}
  wl_display* display_;
  wl_registry* registry_ = nullptr;
  Globals globals_;
  bool lost_ = false;
};

// The calling thread's connection, opened at its first call; nullptr when there is no
// compositor or the connection was lost.
class Connections {
 public:
  Connections() = default;
  ~Connections();
  Connections(const Connections&) = delete;
  Connections& operator=(const Connections&) = delete;
  Connection* for_this_thread();

 private:
  std::mutex mutex_;
  std::vector<std::pair<std::thread::id, std::unique_ptr<Connection>>> connections_;
};

}  // namespace sorami::wayland
