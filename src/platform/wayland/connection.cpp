/*
 * Opens a thread's own connection to the compositor, binds the globals and keeps the socket moving
 * in both directions. open() needs its round trips in order: the first brings the registry's
 * announcements, which global_added binds, and the second brings the outputs' logical rectangles.
 * The listeners write straight into the Globals inside the Connection, and they run only while one
 * of its methods dispatches. A failed call to libwayland sets lost_, which is never cleared, and
 * from then on Connections answers that thread with nullptr.
 */
#include "platform/wayland/connection.h"

#include <poll.h>
#include <wayland-client.h>

#include <cerrno>
#include <cstring>

#include "fake-input-client-protocol.h"
#include "platform/wayland/layer_shell_protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"

namespace sorami::wayland {
namespace {

constexpr int kFlushWaitMs = 1000;  // a compositor that reads nothing for this long is stuck

// The data pointer is the OutputPlace given when the listener was added. It stays valid while the
// outputs vector grows, because the vector holds pointers to the places and not the places
// themselves.
void logical_position(void* data, zxdg_output_v1* /*output*/, std::int32_t x, std::int32_t y) {
  auto* place = static_cast<OutputPlace*>(data);
  place->x = x;
  place->y = y;
}
void logical_size(void* data, zxdg_output_v1* /*output*/, std::int32_t width, std::int32_t height) {
  auto* place = static_cast<OutputPlace*>(data);
  place->width = width;
  place->height = height;
}
// Empty, but needed in the table: libwayland aborts the program when an event arrives whose
// listener entry is null.
void output_done(void* /*data*/, zxdg_output_v1* /*output*/) {}
void output_name(void* /*data*/, zxdg_output_v1* /*output*/, const char* /*name*/) {}
void output_description(void* /*data*/, zxdg_output_v1* /*output*/, const char* /*text*/) {}
constexpr zxdg_output_v1_listener kOutputListener = {logical_position, logical_size, output_done,
                                                     output_name, output_description};

// The capabilities are a bit mask that replaces the former one whole, so a keyboard that comes or
// goes shows after the next dispatch.
void seat_capabilities(void* data, wl_seat* /*seat*/, std::uint32_t capabilities) {
  static_cast<Globals*>(data)->seat_capabilities = capabilities;
}
void seat_name(void* /*data*/, wl_seat* /*seat*/, const char* /*name*/) {}
constexpr wl_seat_listener kSeatListener = {seat_capabilities, seat_name};

// Binding a higher version than the compositor offers is a protocol error, which ends the
// connection. With 4 wanted, an offer of 3 binds 3 and an offer of 6 binds 4, so no event newer
// than the listeners know can arrive.
std::uint32_t up_to(std::uint32_t offered, std::uint32_t wanted) {
  return offered < wanted ? offered : wanted;
}

void global_added(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                  std::uint32_t version) {
  auto& globals = *static_cast<Globals*>(data);
  const auto is = [interface](const wl_interface& known) {
    return std::strcmp(interface, known.name) == 0;
  };
  const auto bind = [&](const wl_interface& known, std::uint32_t wanted) {
    return wl_registry_bind(registry, name, &known, up_to(version, wanted));
  };
  if (is(wl_compositor_interface)) {
    globals.compositor = static_cast<wl_compositor*>(bind(wl_compositor_interface, 4));
  } else if (is(wl_shm_interface)) {
    globals.shm = static_cast<wl_shm*>(bind(wl_shm_interface, 1));
  } else if (is(wl_seat_interface) && !globals.seat) {
    // The first seat announced is kept; the condition above passes over later ones.
    globals.seat = static_cast<wl_seat*>(bind(wl_seat_interface, 5));
    wl_seat_add_listener(globals.seat, &kSeatListener, &globals);
  } else if (is(wl_output_interface)) {
    // The place stays at zero size until open() asks for its xdg_output and the answer has been
    // dispatched.
    auto place = std::make_unique<OutputPlace>();
    place->output = static_cast<wl_output*>(bind(wl_output_interface, 2));
    globals.outputs.push_back(std::move(place));
  } else if (is(zxdg_output_manager_v1_interface)) {
    globals.output_manager =
        static_cast<zxdg_output_manager_v1*>(bind(zxdg_output_manager_v1_interface, 2));
  } else if (is(zwlr_virtual_pointer_manager_v1_interface)) {
    globals.virtual_pointers = static_cast<zwlr_virtual_pointer_manager_v1*>(
        bind(zwlr_virtual_pointer_manager_v1_interface, 2));
  } else if (is(zwlr_layer_shell_v1_interface)) {
    globals.layer_shell = static_cast<zwlr_layer_shell_v1*>(bind(zwlr_layer_shell_v1_interface, 4));
  } else if (is(org_kde_kwin_fake_input_interface) && version >= 3) {
    // Version 3 brought absolute motion, which the replay needs.
    globals.fake_input =
        static_cast<org_kde_kwin_fake_input*>(bind(org_kde_kwin_fake_input_interface, 4));
  }
  // Tested apart from the chain above, since a KWin global counts even when it is not bound, such
  // as a fake input below version 3. The 13 is the length of the prefix.
  if (std::strncmp(interface, "org_kde_kwin_", 13) == 0) globals.kwin = true;
}

void global_removed(void* /*data*/, wl_registry* /*registry*/, std::uint32_t /*name*/) {}

constexpr wl_registry_listener kRegistryListener = {global_added, global_removed};

}  // namespace

std::unique_ptr<Connection> Connection::open() {
  wl_display* display = wl_display_connect(nullptr);
  if (!display) return nullptr;
  // From here the Connection owns the display, so each early return below disconnects through the
  // destructor.
  std::unique_ptr<Connection> connection(new Connection(display));
  Globals& globals = connection->globals_;
  connection->registry_ = wl_display_get_registry(display);
  wl_registry_add_listener(connection->registry_, &kRegistryListener, &globals);
  if (!connection->round_trip()) return nullptr;
  if (globals.output_manager) {
    // This waits for the end of the first round trip because the registry may announce an output
    // before the output manager.
    for (auto& place : globals.outputs) {
      place->xdg_output =
          zxdg_output_manager_v1_get_xdg_output(globals.output_manager, place->output);
      zxdg_output_v1_add_listener(place->xdg_output, &kOutputListener, place.get());
    }
    if (!connection->round_trip()) return nullptr;
  }
  return connection;
}

// The proxies go before wl_display_disconnect, since destroying one still uses the display. An
// output may lack its xdg_output, when there is no manager or the first round trip failed.
Connection::~Connection() {
  for (auto& place : globals_.outputs) {
    if (place->xdg_output) zxdg_output_v1_destroy(place->xdg_output);
    wl_output_destroy(place->output);
  }
  if (globals_.layer_shell) zwlr_layer_shell_v1_destroy(globals_.layer_shell);
  if (globals_.fake_input) org_kde_kwin_fake_input_destroy(globals_.fake_input);
  if (globals_.virtual_pointers) {
    zwlr_virtual_pointer_manager_v1_destroy(globals_.virtual_pointers);
  }
  if (globals_.output_manager) zxdg_output_manager_v1_destroy(globals_.output_manager);
  if (globals_.seat) wl_seat_destroy(globals_.seat);
  if (globals_.shm) wl_shm_destroy(globals_.shm);
  if (globals_.compositor) wl_compositor_destroy(globals_.compositor);
  if (registry_) wl_registry_destroy(registry_);
  wl_display_disconnect(display_);
}

bool Connection::flush() {
  if (lost_) return false;
  while (wl_display_flush(display_) < 0) {
    // EAGAIN means that the socket is full and part of the requests is still queued, so the loop
    // waits and flushes again. Any other error is final.
    if (errno != EAGAIN) {
      lost_ = true;
      return false;
    }
    pollfd writable{wl_display_get_fd(display_), POLLOUT, 0};
    if (poll(&writable, 1, kFlushWaitMs) < 0 && errno != EINTR) {
      lost_ = true;
      return false;
    }
  }
  return true;
}

// Once lost_ is set, libwayland is not called again. The listeners run inside
// wl_display_roundtrip, on the calling thread.
bool Connection::round_trip() {
  if (lost_ || wl_display_roundtrip(display_) < 0) lost_ = true;
  return !lost_;
}

bool Connection::drain() {
  if (lost_) return false;
  // Preparing to read is refused while events are still queued, so those are dispatched first.
  while (wl_display_prepare_read(display_) != 0) {
    if (wl_display_dispatch_pending(display_) < 0) return !(lost_ = true);
  }
  // After a successful prepare, exactly one of reading or cancelling has to follow, or a later
  // read could wait for this one. The timeout of 0 only asks whether bytes are there.
  pollfd readable{wl_display_get_fd(display_), POLLIN, 0};
  if (poll(&readable, 1, 0) > 0) {
    if (wl_display_read_events(display_) < 0) return !(lost_ = true);
  } else {
    wl_display_cancel_read(display_);
  }
  // Reading only puts the events in the queue; the listeners run here.
  if (wl_display_dispatch_pending(display_) < 0) lost_ = true;
  return !lost_;
}

Connections::~Connections() = default;

Connection* Connections::for_this_thread() {
  const std::thread::id me = std::this_thread::get_id();
  const std::lock_guard hold(mutex_);
  for (auto& [thread, connection] : connections_) {
    // A thread's entry stays for good, null or lost included, so a failed opening is not tried
    // again. The lock is held during open() too, so other threads wait out its round trips.
    if (thread == me) return connection && !connection->lost() ? connection.get() : nullptr;
  }
  connections_.emplace_back(me, Connection::open());
  Connection* opened = connections_.back().second.get();
  return opened;
}

}  // namespace sorami::wayland
