/*
 * Shows an image above the other windows as a layer-shell surface that takes no pointer or
 * keyboard input. show() creates the surface when there is none, has the compositor confirm a new
 * size or place, and then attaches a fresh shared-memory copy of the pixels. The listeners write
 * to Parts and run only while show() drains or makes its round trip, so a closed surface and
 * released buffers are dealt with at a later show(). hide() and the destructor both end in
 * Parts::destroy().
 */
#include "platform/wayland/overlay_surface.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstring>
#include <string>

#include "platform/wayland/connection.h"
#include "platform/wayland/layer_shell_protocol.h"

namespace sorami::wayland {
namespace {

// A buffer handed to the compositor, freed once the compositor lets go of it.
struct SharedBuffer {
  wl_buffer* buffer = nullptr;
  void* pixels = nullptr;
  std::size_t bytes = 0;
};

// The compositor reads the memory until this event, so unmapping it earlier could change what is
// on screen. The struct frees itself here, as nothing else keeps a pointer to it.
void released(void* data, wl_buffer* /*buffer*/) {
  auto* shared = static_cast<SharedBuffer*>(data);
  wl_buffer_destroy(shared->buffer);
  munmap(shared->pixels, shared->bytes);
  delete shared;  // NOLINT(cppcoreguidelines-owning-memory): owned by the compositor till now
}
constexpr wl_buffer_listener kBufferListener = {released};

// A copy of the pixels in shared memory; nullptr when the system refuses.
SharedBuffer* share(wl_shm* shm, const std::uint32_t* pixels, int width, int height) {
  // Four bytes a pixel and no gap between rows: 100 x 50 pixels give a stride of 400 and 20000
  // bytes.
  const int stride = width * 4;
  const std::size_t bytes = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
  const int fd = memfd_create("sorami-overlay", MFD_CLOEXEC);
  if (fd < 0) return nullptr;
  // A new memfd is empty, and writing to a mapping beyond the file's end would kill the process
  // with SIGBUS.
  if (ftruncate(fd, static_cast<off_t>(bytes)) < 0) {
    close(fd);
    return nullptr;
  }
  void* mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (mapped == MAP_FAILED) {
    close(fd);
    return nullptr;
  }
  // Copied, so the caller may reuse its pixels as soon as show() returns. Wayland takes ARGB8888
  // as premultiplied by alpha: half-transparent white is 0x80808080.
  std::memcpy(mapped, pixels, bytes);
  wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<std::int32_t>(bytes));
  auto* shared = new SharedBuffer{
      // NOLINT(cppcoreguidelines-owning-memory): see released
      wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_ARGB8888), mapped,
      bytes};
  // The buffer keeps the pool's memory alive at the compositor, and the mapping outlives its
  // descriptor, so both can go at once.
  wl_shm_pool_destroy(pool);
  close(fd);
  wl_buffer_add_listener(shared->buffer, &kBufferListener, shared);
  return shared;
}

}  // namespace

struct OverlaySurface::Parts {
  Connections& connections;
  std::string name;
  // The connection of the thread that last called show(). The surface lives on it, so destroy()
  // belongs on that same thread.
  Connection* connection = nullptr;
  wl_surface* surface = nullptr;
  zwlr_layer_surface_v1* layer = nullptr;
  std::uint32_t configure_serial = 0;
  bool configured = false;
  bool closed = false;
  int width = 0;
  int height = 0;
  int x = 0;
  int y = 0;

  // The layer surface goes before the wl_surface whose role it is. The pointers are cleared, so a
  // second call destroys nothing, and the null layer makes the next show() place the surface anew.
  // The flush is needed because the destroy requests are only queued.
  void destroy() {
    if (layer) zwlr_layer_surface_v1_destroy(layer);
    if (surface) wl_surface_destroy(surface);
    layer = nullptr;
    surface = nullptr;
    configured = false;
    closed = false;
    if (connection) connection->flush();
  }
};

namespace {

void configure(void* data, zwlr_layer_surface_v1* layer, std::uint32_t serial,
               std::uint32_t /*width*/, std::uint32_t /*height*/) {
  auto* parts = static_cast<OverlaySurface::Parts*>(data);
  // The compositor requires this answer before a buffer may be committed.
  zwlr_layer_surface_v1_ack_configure(layer, serial);
  parts->configure_serial = serial;
  parts->configured = true;
}
void closed(void* data, zwlr_layer_surface_v1* /*layer*/) {
  static_cast<OverlaySurface::Parts*>(data)->closed = true;  // its output went away
}
constexpr zwlr_layer_surface_v1_listener kLayerListener = {configure, closed};

// The output whose logical rectangle holds the point; the first when none does.
const OutputPlace* output_at(const Globals& globals, int x, int y) {
  // The right and bottom edges are exclusive: with two outputs 1920 wide side by side from 0, x =
  // 1919 is on the first and x = 1920 on the second. A place still at zero size never matches.
  for (const auto& place : globals.outputs) {
    if (x >= place->x && y >= place->y && x < place->x + place->width &&
        y < place->y + place->height) {
      return place.get();
    }
  }
  return globals.outputs.empty() ? nullptr : globals.outputs.front().get();
}

}  // namespace

OverlaySurface::OverlaySurface(Connections& connections, const char* name)
    : parts_(new Parts{connections, name}) {}

OverlaySurface::~OverlaySurface() {
  parts_->destroy();
}

bool OverlaySurface::offered() {
  Connection* connection = parts_->connections.for_this_thread();
  return connection && connection->globals().layer_shell && connection->globals().compositor &&
         connection->globals().shm;
}

void OverlaySurface::show(const std::uint32_t* pixels, int width, int height, int x, int y) {
  Parts& p = *parts_;
  // offered() has checked the connection and the globals, so they are used below without another
  // test.
  if (!offered() || width <= 0 || height <= 0) return;
  p.connection = p.connections.for_this_thread();
  const Globals& globals = p.connection->globals();
  p.connection->drain();  // buffer releases, a closed surface
  const OutputPlace* output = output_at(globals, x, y);
  if (!output) return;
  // This has to follow the drain, which is where the closed event arrives, and precede the test
  // below, which then finds no layer and builds a new one.
  if (p.closed) p.destroy();
  const bool placed_anew =
      !p.layer || width != p.width || height != p.height || x != p.x || y != p.y;
  if (!p.layer) {
    p.surface = wl_compositor_create_surface(globals.compositor);
    // An empty input region: the pointer never meets the surface.
    wl_region* nothing = wl_compositor_create_region(globals.compositor);
    wl_surface_set_input_region(p.surface, nothing);
    wl_region_destroy(nothing);
    p.layer =
        zwlr_layer_shell_v1_get_layer_surface(globals.layer_shell, p.surface, output->output,
                                              ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, p.name.c_str());
    zwlr_layer_surface_v1_add_listener(p.layer, &kLayerListener, &p);
    // Anchored to the top left corner, the surface is placed by its top and left margins alone.
    zwlr_layer_surface_v1_set_anchor(
        p.layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT);
    zwlr_layer_surface_v1_set_exclusive_zone(p.layer, -1);  // over panels too, moving nothing
    zwlr_layer_surface_v1_set_keyboard_interactivity(p.layer, 0);
  }
  if (placed_anew) {
    zwlr_layer_surface_v1_set_size(p.layer, static_cast<std::uint32_t>(width),
                                   static_cast<std::uint32_t>(height));
    // Margins count from the output's corner, not the layout's: on an output at (1920, 0), the
    // point (2000, 30) gives a left margin of 80 and a top margin of 30.
    zwlr_layer_surface_v1_set_margin(p.layer, y - output->y, 0, 0, x - output->x);
    wl_surface_commit(p.surface);
    // Cleared before the round trip, so that only a configure event dispatched in it counts as the
    // answer.
    p.configured = false;
    // The compositor answers the new size and place before a buffer may follow.
    if (!p.connection->round_trip() || !p.configured) return;
    p.width = width;
    p.height = height;
    p.x = x;
    p.y = y;
  }
  // Each call shares a new buffer, since the compositor may still be reading the last one; that
  // one is freed in released.
  SharedBuffer* shared = share(globals.shm, pixels, width, height);
  if (!shared) return;
  wl_surface_attach(p.surface, shared->buffer, 0, 0);
  // Without damage the compositor need not redraw the changed pixels.
  wl_surface_damage_buffer(p.surface, 0, 0, width, height);
  wl_surface_commit(p.surface);
  p.connection->flush();
}

void OverlaySurface::hide() {
  parts_->destroy();
}

}  // namespace sorami::wayland
