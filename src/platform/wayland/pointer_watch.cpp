/*
 * Finds the pointer by laying transparent layer-shell covers over the outputs and turning the
 * enter and motion events they get into layout coordinates. The probe and the fence share one set
 * of covers and one recorded point in Parts, so a probe is refused while a fence is up. Both go
 * through ready(), which ties the watch to a thread's connection, then take_pointer() and show();
 * hide() takes the covers down. Events are dispatched while that thread makes a round trip or
 * drains the connection, and the callbacks write into Parts without a lock.
 */
#include "platform/wayland/pointer_watch.h"

#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <thread>
#include <vector>

#include "platform/wayland/connection.h"
#include "platform/wayland/layer_shell_protocol.h"
#include "viewporter-client-protocol.h"

namespace sorami::wayland {
namespace {

// The monotonic clock keeps a change of the system time from stretching or cutting the probe's
// wait. 12 s and 345,678,901 ns give 12345.
std::int64_t now_ms() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

// One output's cover: a surface on the overlay layer, stretched from one transparent pixel.
struct Cover {
  // Borrowed from the connection's list of outputs; saw() reads its corner for as long as the
  // cover stands.
  const OutputPlace* place = nullptr;
  wl_surface* surface = nullptr;
  zwlr_layer_surface_v1* layer = nullptr;
  wp_viewport* viewport = nullptr;
  int width = 0;  // as configured
  int height = 0;
};

}  // namespace

// Its address is the user data of the registry and pointer listeners, so it must stay put while
// they live; PointerWatch holds it by unique_ptr.
struct PointerWatch::Parts {
  explicit Parts(Connections& on) : connections(on) {}
  Connections& connections;
  std::thread::id thread;  // the one whose connection the watch uses
  Connection* connection = nullptr;
  wl_registry* registry = nullptr;
  wp_viewporter* viewporter = nullptr;
  wl_pointer* pointer = nullptr;
  wl_buffer* clear = nullptr;  // one transparent pixel, kept
  std::vector<Cover> covers;
  wl_surface* focus = nullptr;  // the cover the pointer is in
  // The last point seen, in layout coordinates. It outlives a leave event and is cleared only when
  // a probe or a fence starts.
  std::optional<Point> entered;
  bool fencing = false;
  bool holed = false;  // a hole has been set since begin_fence

  Connection* ready();
  bool take_pointer();
  void show(bool take_everything);
  void hide();
  void saw(wl_surface* surface, wl_fixed_t x, wl_fixed_t y);
};

namespace {

void global_added(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                  std::uint32_t /*version*/) {
  auto* parts = static_cast<PointerWatch::Parts*>(data);
  if (std::strcmp(interface, wp_viewporter_interface.name) == 0) {
    // Runs during the round trip in ready(), which is why the viewporter can be tested right after
    // it.
    parts->viewporter =
        static_cast<wp_viewporter*>(wl_registry_bind(registry, name, &wp_viewporter_interface, 1));
  }
}
void global_removed(void* /*data*/, wl_registry* /*registry*/, std::uint32_t /*name*/) {}
constexpr wl_registry_listener kRegistryListener = {global_added, global_removed};

void configured(void* data, zwlr_layer_surface_v1* layer, std::uint32_t serial, std::uint32_t width,
                std::uint32_t height) {
  auto* cover = static_cast<Cover*>(data);
  // The protocol wants the configure acknowledged before the commit that answers it, which is the
  // one in show() that attaches the pixel.
  zwlr_layer_surface_v1_ack_configure(layer, serial);
  cover->width = static_cast<int>(width);
  cover->height = static_cast<int>(height);
}
void closed(void* /*data*/, zwlr_layer_surface_v1* /*layer*/) {}
constexpr zwlr_layer_surface_v1_listener kLayerListener = {configured, closed};

void pointer_enter(void* data, wl_pointer* /*pointer*/, std::uint32_t /*serial*/,
                   wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
  static_cast<PointerWatch::Parts*>(data)->saw(surface, x, y);
}
void pointer_leave(void* data, wl_pointer* /*pointer*/, std::uint32_t /*serial*/,
                   wl_surface* /*surface*/) {
  // Only the focus goes; the point in entered stays, so a pointer that crossed the fence and left
  // is still reported.
  static_cast<PointerWatch::Parts*>(data)->focus = nullptr;
}
void pointer_motion(void* data, wl_pointer* /*pointer*/, std::uint32_t /*time*/, wl_fixed_t x,
                    wl_fixed_t y) {
  auto* parts = static_cast<PointerWatch::Parts*>(data);
  // A motion event names no surface, so the one from the last enter supplies the output's offset.
  if (parts->focus) parts->saw(parts->focus, x, y);
}
void pointer_button(void* /*data*/, wl_pointer* /*pointer*/, std::uint32_t /*serial*/,
                    std::uint32_t /*time*/, std::uint32_t /*button*/, std::uint32_t /*state*/) {}
void pointer_axis(void* /*data*/, wl_pointer* /*pointer*/, std::uint32_t /*time*/,
                  std::uint32_t /*axis*/, wl_fixed_t /*value*/) {}
void pointer_frame(void* /*data*/, wl_pointer* /*pointer*/) {}
void pointer_axis_source(void* /*data*/, wl_pointer* /*pointer*/, std::uint32_t /*source*/) {}
void pointer_axis_stop(void* /*data*/, wl_pointer* /*pointer*/, std::uint32_t /*time*/,
                       std::uint32_t /*axis*/) {}
void pointer_axis_discrete(void* /*data*/, wl_pointer* /*pointer*/, std::uint32_t /*axis*/,
                           std::int32_t /*discrete*/) {}
void pointer_axis_value120(void* /*data*/, wl_pointer* /*pointer*/, std::uint32_t /*axis*/,
                           std::int32_t /*value120*/) {}
// libwayland calls the slot of whichever event arrives and aborts on a null one, so events of no
// interest get empty handlers too.
constexpr wl_pointer_listener kPointerListener = {
    pointer_enter,         pointer_leave,        pointer_motion,      pointer_button,
    pointer_axis,          pointer_frame,        pointer_axis_source, pointer_axis_stop,
    pointer_axis_discrete, pointer_axis_value120};

// One transparent pixel in shared memory; nullptr when the system refuses.
wl_buffer* transparent_pixel(wl_shm* shm) {
  const int fd = memfd_create("sorami-pointer-watch", MFD_CLOEXEC);
  if (fd < 0) return nullptr;
  if (ftruncate(fd, 4) < 0) {  // zero bytes: a pixel with no alpha
    close(fd);
    return nullptr;
  }
  wl_shm_pool* pool = wl_shm_create_pool(shm, fd, 4);
  wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, 1, 1, 4, WL_SHM_FORMAT_ARGB8888);
  // The buffer keeps the pool's memory alive on the server, and libwayland duplicated the
  // descriptor when the request was made, so both can go before the buffer is used.
  wl_shm_pool_destroy(pool);
  close(fd);
  return buffer;
}

}  // namespace

// The calling thread's connection with the viewporter bound, at its first call; nullptr when
// the compositor lacks a part or another thread uses the watch.
Connection* PointerWatch::Parts::ready() {
  // Only the first successful call binds the watch to a thread. When that thread gets no
  // connection the field stays null, and a later call, from whichever thread, starts over.
  if (!connection) {
    thread = std::this_thread::get_id();
    connection = connections.for_this_thread();
    if (!connection) return nullptr;
    registry = wl_display_get_registry(connection->display());
    wl_registry_add_listener(registry, &kRegistryListener, this);
    if (!connection->round_trip()) return nullptr;
    const Globals& globals = connection->globals();
    if (globals.shm) clear = transparent_pixel(globals.shm);
  }
  if (thread != std::this_thread::get_id() || connection->lost()) return nullptr;
  const Globals& globals = connection->globals();
  if (!viewporter || !clear || !globals.layer_shell || !globals.compositor || !globals.seat) {
    return nullptr;
  }
  return connection;
}

// The seat's pointer, taken again when it comes back: one taken while the seat had no pointer
// device (a headless compositor before the first virtual pointer) never hears a thing.
bool PointerWatch::Parts::take_pointer() {
  const Globals& globals = connection->globals();
  const bool has_pointer = (globals.seat_capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
  // Without the capability the old pointer object is dead, and no leave event need follow, so the
  // focus is cleared here as well.
  if (!has_pointer && pointer) {
    wl_pointer_destroy(pointer);
    pointer = nullptr;
    focus = nullptr;
  }
  if (has_pointer && !pointer) {
    pointer = wl_seat_get_pointer(globals.seat);
    wl_pointer_add_listener(pointer, &kPointerListener, this);
  }
  return pointer != nullptr;
}

// Adds the output's corner to the position within the cover. On an output at x = 1920, a
// fixed-point 2752 is 10.75, cut to 10, which gives 1930. A surface that is not a cover is
// ignored.
void PointerWatch::Parts::saw(wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
  const auto cover = std::find_if(covers.begin(), covers.end(),
                                  [surface](const Cover& c) { return c.surface == surface; });
  if (cover == covers.end()) return;
  focus = surface;
  entered = Point{cover->place->x + wl_fixed_to_int(x), cover->place->y + wl_fixed_to_int(y)};
}

// Covers every output; with take_everything the covers take the pointer everywhere, else
// nowhere until a hole is set.
void PointerWatch::Parts::show(bool take_everything) {
  const Globals& globals = connection->globals();
  covers.reserve(globals.outputs.size());
  for (const auto& place : globals.outputs) {
    // An output whose size is not known yet gets no cover.
    if (place->width <= 0 || place->height <= 0) continue;
    Cover cover;
    cover.place = place.get();
    covers.push_back(cover);
  }
  // Starts once the vector is complete: the address of each element becomes its listener's data,
  // and a later push_back could move the elements.
  for (Cover& cover : covers) {
    cover.surface = wl_compositor_create_surface(globals.compositor);
    // A new surface takes input over its whole area, so a fence needs an explicitly empty region
    // to start with.
    if (!take_everything) {
      wl_region* nothing = wl_compositor_create_region(globals.compositor);
      wl_surface_set_input_region(cover.surface, nothing);
      wl_region_destroy(nothing);
    }
    cover.layer = zwlr_layer_shell_v1_get_layer_surface(
        globals.layer_shell, cover.surface, cover.place->output, ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY,
        "sorami-pointer-watch");
    zwlr_layer_surface_v1_add_listener(cover.layer, &kLayerListener, &cover);
    zwlr_layer_surface_v1_set_anchor(
        cover.layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                         ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
    // -1 stretches the cover under panels too instead of leaving their reserved strips free, so
    // its origin is the output's corner, as saw() assumes.
    zwlr_layer_surface_v1_set_exclusive_zone(cover.layer, -1);
    zwlr_layer_surface_v1_set_keyboard_interactivity(cover.layer, 0);
    cover.viewport = wp_viewporter_get_viewport(viewporter, cover.surface);
    // The first commit must carry no buffer; it is what asks the compositor for the configure
    // event awaited below.
    wl_surface_commit(cover.surface);
  }
  // The compositor answers each cover's size before its pixel may follow.
  if (!connection->round_trip()) return;
  for (Cover& cover : covers) {
    // A zero size leaves the choice to the client, and the viewport accepts no zero destination,
    // so the output's own size stands in.
    if (cover.width <= 0 || cover.height <= 0) {
      cover.width = cover.place->width;
      cover.height = cover.place->height;
    }
    // All covers share the one pixel; the viewport stretches it to the cover's size, while the
    // damage is counted in buffer pixels, hence 1 by 1.
    wl_surface_attach(cover.surface, clear, 0, 0);
    wp_viewport_set_destination(cover.viewport, cover.width, cover.height);
    wl_surface_damage_buffer(cover.surface, 0, 0, 1, 1);
    wl_surface_commit(cover.surface);
  }
  connection->flush();
}

// Takes the extension objects down before the surface they belong to, as the layer-shell role must
// go before its wl_surface. The focus pointed at one of these surfaces, so it is cleared too.
void PointerWatch::Parts::hide() {
  for (Cover& cover : covers) {
    wp_viewport_destroy(cover.viewport);
    zwlr_layer_surface_v1_destroy(cover.layer);
    wl_surface_destroy(cover.surface);
  }
  covers.clear();
  focus = nullptr;
  if (connection) connection->flush();
}

PointerWatch::PointerWatch(Connections& connections)
    : parts_(std::make_unique<Parts>(connections)) {}

PointerWatch::~PointerWatch() {
  Parts& p = *parts_;
  // A watch that never probed or fenced has no connection and nothing to release.
  if (!p.connection || p.connection->lost()) return;
  p.hide();
  if (p.pointer) wl_pointer_destroy(p.pointer);
  if (p.clear) wl_buffer_destroy(p.clear);
  if (p.viewporter) wp_viewporter_destroy(p.viewporter);
  if (p.registry) wl_registry_destroy(p.registry);
  p.connection->flush();
}

// Asked without taking the calling thread's connection for the watch.
bool PointerWatch::offered() {
  Connection* connection = parts_->connections.for_this_thread();
  if (!connection) return false;
  const Globals& globals = connection->globals();
  if (!globals.layer_shell || !globals.compositor || !globals.seat || !globals.shm) return false;
  struct Found {
    bool viewporter = false;
  } found;
  constexpr wl_registry_listener kLook = {
      [](void* data, wl_registry* /*registry*/, std::uint32_t /*name*/, const char* interface,
         std::uint32_t /*version*/) {
        if (std::strcmp(interface, wp_viewporter_interface.name) == 0) {
          static_cast<Found*>(data)->viewporter = true;
        }
      },
      [](void* /*data*/, wl_registry* /*registry*/, std::uint32_t /*name*/) {}};
  wl_registry* registry = wl_display_get_registry(connection->display());
  wl_registry_add_listener(registry, &kLook, &found);
  connection->round_trip();
  // Must go before returning: the listener's data is the local found.
  wl_registry_destroy(registry);
  return found.viewporter;
}

std::optional<Point> PointerWatch::probe() {
  Parts& p = *parts_;
  if (p.fencing || !p.ready() || !p.take_pointer()) return std::nullopt;
  // Forgets the point of an earlier probe or fence, which would otherwise end the wait at once and
  // be returned as current.
  p.entered.reset();
  p.show(true);
  const std::int64_t deadline = now_ms() + kProbeWaitMs;
  // Each poll gets only the time left: after 20 ms of events that brought no entry, the next waits
  // at most 30 of the 50.
  for (std::int64_t now = now_ms(); !p.entered && now < deadline; now = now_ms()) {
    pollfd readable{wl_display_get_fd(p.connection->display()), POLLIN, 0};
    poll(&readable, 1, static_cast<int>(deadline - now));
    if (!p.connection->drain()) break;
  }
  const std::optional<Point> seen = p.entered;
  p.hide();
  return seen;
}

void PointerWatch::begin_fence() {
  Parts& p = *parts_;
  if (p.fencing || !p.ready() || !p.take_pointer()) return;
  p.entered.reset();
  p.holed = false;
  p.show(false);
  // Set last, so when a precondition fails the other fence calls do nothing.
  p.fencing = true;
}

void PointerWatch::fence_hole(Point from, Point to) {
  Parts& p = *parts_;
  if (!p.fencing || p.connection->lost()) return;
  const Globals& globals = p.connection->globals();
  // A move from (100, 200) to (130, 180) gives left 92, top 172, right 139 and bottom 209, a hole
  // of 47 by 37. The extra 1 makes right and bottom exclusive edges, so the margin is 8 pixels on
  // both sides.
  const int left = std::min(from.x, to.x) - kFenceMarginPx;
  const int top = std::min(from.y, to.y) - kFenceMarginPx;
  const int right = std::max(from.x, to.x) + kFenceMarginPx + 1;
  const int bottom = std::max(from.y, to.y) + kFenceMarginPx + 1;
  for (Cover& cover : p.covers) {
    wl_region* region = wl_compositor_create_region(globals.compositor);
    wl_region_add(region, 0, 0, cover.width, cover.height);
    // The hole is shifted into the cover's own coordinates. Where it lies outside a cover, the
    // subtraction removes nothing and that cover takes the pointer everywhere.
    wl_region_subtract(region, left - cover.place->x, top - cover.place->y, right - left,
                       bottom - top);
    wl_surface_set_input_region(cover.surface, region);
    wl_region_destroy(region);
    // The input region is pending state and takes effect with this commit; it replaces the former
    // hole rather than adding to it.
    wl_surface_commit(cover.surface);
  }
  p.holed = true;
  p.connection->flush();
}

std::optional<Point> PointerWatch::fence_taken() {
  Parts& p = *parts_;
  if (!p.fencing) return std::nullopt;
  // Dispatches what has arrived, which may set entered through saw(). Reading does not clear the
  // point, so later calls return it again until the fence ends.
  p.connection->drain();
  return p.entered;
}

void PointerWatch::end_fence() {
  Parts& p = *parts_;
  if (!p.fencing) return;
  p.fencing = false;
  p.hide();
}

}  // namespace sorami::wayland
