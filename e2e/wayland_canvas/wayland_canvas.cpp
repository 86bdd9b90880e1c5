// The Wayland end-to-end tests' target: a native window (xdg-shell, wl_shm) that draws a line
// from each pointer position to the next while the left button is down, as a paint program's
// pencil does, and logs every pointer and key event with the monotonic microseconds of its
// receipt:
//   M recv_us time_ms x y | B recv_us time_ms button state | K recv_us time_ms key state
//   ENTER recv_us x y | LEAVE recv_us | KENTER recv_us | KLEAVE recv_us | SIZE w h
// Usage: wayland_canvas LOG APP_ID [fullscreen]; fullscreen asks to cover the output, where
// the compositor floats new windows (KWin, mutter) rather than tiling them. SIGTERM ends it,
// writing its picture to LOG.ppm (white paper, black ink) so that no screenshot tool is needed.
#include <linux/input-event-codes.h>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "xdg-shell-client-protocol.h"

namespace {

// Set by the handler and read by the loop in main. The volatile sig_atomic_t type lets a signal
// handler store to it while the loop still sees the change; the log and the picture are written
// after the loop, never from the handler.
volatile std::sig_atomic_t stop_requested = 0;
void on_signal(int /*signal*/) {
  stop_requested = 1;
}

// The seconds and nanoseconds are folded into one count, the rest below a microsecond dropped: 2 s
// and 345678 ns give 2000345.
long now_us() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000000L + now.tv_nsec / 1000;
}

// The state every listener works on. It lives on main's stack, and its address is passed as the
// user data of each listener that needs it, so it must outlive the event loop.
struct Canvas {
  FILE* log = nullptr;
  wl_compositor* compositor = nullptr;
  wl_shm* shm = nullptr;
  xdg_wm_base* wm_base = nullptr;
  wl_seat* seat = nullptr;
  wl_pointer* pointer = nullptr;
  wl_keyboard* keyboard = nullptr;
  wl_surface* surface = nullptr;
  wl_buffer* buffer = nullptr;
  std::uint32_t* pixels = nullptr;
  // The size of the page now mapped at pixels. It stays 0 by 0 until make_buffer first runs, so
  // put_dot rejects every position before there is memory to write to.
  int width = 0;
  int height = 0;
  // The size the next make_buffer call will use. It is kept apart from width and height because
  // those are still needed to unmap the old page.
  int asked_width = 640;
  int asked_height = 480;
  bool configured = false;
  // True between a commit and the compositor's frame callback. While it holds, changes only set
  // dirty, and frame_done commits them together.
  bool frame_pending = false;
  bool dirty = false;
  bool closed = false;
  bool button_down = false;
  // Whether last_x and last_y hold a position inside the window from which a line may start.
  bool have_last = false;
  int last_x = 0;
  int last_y = 0;
};

// Clips to the page, so a line may run past the edges and only its visible part is inked. The top
// byte of a pixel is unused in XRGB8888, which makes zero plain black.
void put_dot(Canvas& c, int x, int y) {
  if (x >= 0 && y >= 0 && x < c.width && y < c.height) c.pixels[y * c.width + x] = 0x000000;
}

// Bresenham, one pixel wide: the ink lands exactly where the events say.
void draw_line(Canvas& c, int x0, int y0, int x1, int y1) {
  // dy is kept negative so that one error term serves both axes. From (0,0) to (3,1), dx is 3, dy
  // is -1 and error starts at 2; the pixels inked are (0,0), (1,0), (2,1) and (3,1), with y
  // stepping once, when twice is 2 and so no more than dx.
  const int dx = std::abs(x1 - x0);
  const int dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1;
  const int sy = y0 < y1 ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    put_dot(c, x0, y0);
    // The test comes after the dot, so both ends are inked and a line of no length still leaves
    // one pixel.
    if (x0 == x1 && y0 == y1) return;
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x0 += sx;
    }
    if (twice <= dx) {
      error += dx;
      y0 += sy;
    }
  }
}

// A new white page of the configured size; what was drawn goes (the tests draw after the
// window has its size).
void make_buffer(Canvas& c) {
  // A configure that leaves the size alone, such as a change of focus, must not wipe the ink.
  if (c.buffer && c.width == c.asked_width && c.height == c.asked_height) return;
  if (c.buffer) {
    wl_buffer_destroy(c.buffer);
    // The length is computed from the old width and height, so this has to come before they are
    // overwritten below.
    munmap(c.pixels, static_cast<std::size_t>(c.width) * static_cast<std::size_t>(c.height) * 4);
  }
  c.width = c.asked_width;
  c.height = c.asked_height;
  const int stride = c.width * 4;
  const int size = stride * c.height;
  const int fd = memfd_create("wayland-canvas", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, size) < 0) std::exit(1);
  void* data =
      mmap(nullptr, static_cast<std::size_t>(size), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (data == MAP_FAILED) std::exit(1);
  wl_shm_pool* pool = wl_shm_create_pool(c.shm, fd, size);
  c.buffer = wl_shm_pool_create_buffer(pool, 0, c.width, c.height, stride, WL_SHM_FORMAT_XRGB8888);
  // The buffer keeps the pool's memory alive on the compositor's side, and the mapping does so on
  // this side, so neither the pool object nor the descriptor is needed any longer.
  wl_shm_pool_destroy(pool);
  close(fd);
  c.pixels = static_cast<std::uint32_t*>(data);
  for (int i = 0; i < c.width * c.height; ++i) c.pixels[i] = 0xFFFFFF;
  std::fprintf(c.log, "SIZE %d %d\n", c.width, c.height);
  std::fflush(c.log);
  // If a frame is still pending, commit_frame will decline the new page; this flag makes
  // frame_done show it later.
  c.dirty = true;
}

void commit_frame(Canvas& c);

void frame_done(void* data, wl_callback* callback, std::uint32_t /*time*/) {
  auto& c = *static_cast<Canvas*>(data);
  wl_callback_destroy(callback);
  // Cleared before commit_frame is called, which would otherwise return at once. A frame callback
  // fires a single time, so each commit asks for a new one.
  c.frame_pending = false;
  if (c.dirty) commit_frame(c);
}
const wl_callback_listener kFrameListener = {frame_done};

// One commit a display frame, as a paint program paces itself.
void commit_frame(Canvas& c) {
  // xdg-shell forbids attaching a buffer before the first configure has been acknowledged.
  // Returning here leaves dirty as it was, so a change held back by a pending frame is not lost.
  if (!c.buffer || !c.configured || c.frame_pending) return;
  // The callback request belongs to the next commit, so it has to be made before
  // wl_surface_commit.
  wl_callback* callback = wl_surface_frame(c.surface);
  wl_callback_add_listener(callback, &kFrameListener, &c);
  wl_surface_attach(c.surface, c.buffer, 0, 0);
  wl_surface_damage_buffer(c.surface, 0, 0, c.width, c.height);
  wl_surface_commit(c.surface);
  c.frame_pending = true;
  c.dirty = false;
}

void ping(void* /*data*/, xdg_wm_base* base, std::uint32_t serial) {
  // The serial is echoed so that the compositor can match the answer to its ping; a client that
  // stays silent may be treated as hung.
  xdg_wm_base_pong(base, serial);
}
const xdg_wm_base_listener kWmListener = {ping};

// Ends a configure sequence: toplevel_configure has already stored the size by now. The
// acknowledgement must precede the commit that answers it.
void surface_configure(void* data, xdg_surface* surface, std::uint32_t serial) {
  auto& c = *static_cast<Canvas*>(data);
  xdg_surface_ack_configure(surface, serial);
  c.configured = true;
  make_buffer(c);
  commit_frame(c);
}
const xdg_surface_listener kSurfaceListener = {surface_configure};

void toplevel_configure(void* data, xdg_toplevel* /*toplevel*/, std::int32_t width,
                        std::int32_t height, wl_array* /*states*/) {
  auto& c = *static_cast<Canvas*>(data);
  // A zero means the client may choose, so the previous request stands, at first 640 by 480.
  if (width > 0 && height > 0) {
    c.asked_width = width;
    c.asked_height = height;
  }
}
void toplevel_close(void* data, xdg_toplevel* /*toplevel*/) {
  // Only a flag, so that main leaves its loop normally and still writes the log's end and the
  // picture.
  static_cast<Canvas*>(data)->closed = true;
}
// Bound at version 1: the later events never come.
const xdg_toplevel_listener kToplevelListener = {toplevel_configure, toplevel_close, nullptr,
                                                 nullptr};

void pointer_enter(void* data, wl_pointer* /*pointer*/, std::uint32_t /*serial*/,
                   wl_surface* /*surface*/, wl_fixed_t x, wl_fixed_t y) {
  auto& c = *static_cast<Canvas*>(data);
  // Coordinates are fixed point with 8 fractional bits, and the fraction is dropped: 2752 stands
  // for 10.75 and gives 10.
  c.last_x = wl_fixed_to_int(x);
  c.last_y = wl_fixed_to_int(y);
  c.have_last = true;
  std::fprintf(c.log, "ENTER %ld %d %d\n", now_us(), c.last_x, c.last_y);
}
void pointer_leave(void* data, wl_pointer* /*pointer*/, std::uint32_t /*serial*/,
                   wl_surface* /*surface*/) {
  auto& c = *static_cast<Canvas*>(data);
  // Forgetting the position keeps a line from being drawn across the gap to where the pointer next
  // enters.
  c.have_last = false;
  std::fprintf(c.log, "LEAVE %ld\n", now_us());
}
void pointer_motion(void* data, wl_pointer* /*pointer*/, std::uint32_t time, wl_fixed_t fx,
                    wl_fixed_t fy) {
  auto& c = *static_cast<Canvas*>(data);
  const int x = wl_fixed_to_int(fx);
  const int y = wl_fixed_to_int(fy);
  std::fprintf(c.log, "M %ld %u %d %d\n", now_us(), time, x, y);
  // The segment is drawn into memory only; pointer_frame or frame_done commits it. The position is
  // updated below even with the button up, since a press carries no coordinates and relies on it.
  if (c.button_down && c.have_last) {
    draw_line(c, c.last_x, c.last_y, x, y);
    c.dirty = true;
  }
  c.last_x = x;
  c.last_y = y;
  c.have_last = true;
}
void pointer_button(void* data, wl_pointer* /*pointer*/, std::uint32_t /*serial*/,
                    std::uint32_t time, std::uint32_t button, std::uint32_t state) {
  auto& c = *static_cast<Canvas*>(data);
  std::fprintf(c.log, "B %ld %u %u %u\n", now_us(), time, button, state);
  std::fflush(c.log);
  // The event is logged before this test, so other buttons appear in the log although they never
  // draw.
  if (button != BTN_LEFT) return;
  c.button_down = state == WL_POINTER_BUTTON_STATE_PRESSED;
  if (c.button_down && c.have_last) {
    // A click without movement leaves a dot as well.
    put_dot(c, c.last_x, c.last_y);
    c.dirty = true;
  }
}
// libwayland aborts when an event reaches a null listener slot, so events of no interest still
// need empty handlers.
void pointer_axis(void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {}
void pointer_frame(void* data, wl_pointer* /*pointer*/) {
  auto& c = *static_cast<Canvas*>(data);
  // The compositor closes each group of related pointer events with a frame event, so the group's
  // ink goes out in one commit.
  if (c.dirty) commit_frame(c);
}
void pointer_axis_source(void*, wl_pointer*, std::uint32_t) {}
void pointer_axis_stop(void*, wl_pointer*, std::uint32_t, std::uint32_t) {}
void pointer_axis_discrete(void*, wl_pointer*, std::uint32_t, std::int32_t) {}
const wl_pointer_listener kPointerListener = {
    pointer_enter,         pointer_leave, pointer_motion,      pointer_button,
    pointer_axis,          pointer_frame, pointer_axis_source, pointer_axis_stop,
    pointer_axis_discrete, nullptr};  // seat v5

void keyboard_keymap(void*, wl_keyboard*, std::uint32_t, std::int32_t fd, std::uint32_t) {
  // The descriptor belongs to the receiver, so it would leak with each keymap if left open.
  close(fd);
}
void keyboard_enter(void* data, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {
  std::fprintf(static_cast<Canvas*>(data)->log, "KENTER %ld\n", now_us());
}
void keyboard_leave(void* data, wl_keyboard*, std::uint32_t, wl_surface*) {
  std::fprintf(static_cast<Canvas*>(data)->log, "KLEAVE %ld\n", now_us());
}
void keyboard_key(void* data, wl_keyboard*, std::uint32_t, std::uint32_t time, std::uint32_t key,
                  std::uint32_t state) {
  auto& c = *static_cast<Canvas*>(data);
  std::fprintf(c.log, "K %ld %u %u %u\n", now_us(), time, key, state);
  std::fflush(c.log);
}
void keyboard_modifiers(void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t,
                        std::uint32_t, std::uint32_t) {}
void keyboard_repeat(void*, wl_keyboard*, std::int32_t, std::int32_t) {}
const wl_keyboard_listener kKeyboardListener = {keyboard_keymap,    keyboard_enter,
                                                keyboard_leave,     keyboard_key,
                                                keyboard_modifiers, keyboard_repeat};

// A headless seat's devices come and go with their clients (a test's virtual keyboard lives as
// long as its program): the pointer and keyboard are taken again whenever they come back.
void seat_capabilities(void* data, wl_seat* seat, std::uint32_t capabilities) {
  auto& c = *static_cast<Canvas*>(data);
  // The event carries the full set of capabilities, not a change, so it is compared with the
  // objects already held. Without that, a repeated event would create a second pointer and log
  // every move twice.
  const bool has_pointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
  const bool has_keyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
  if (has_pointer && !c.pointer) {
    c.pointer = wl_seat_get_pointer(seat);
    wl_pointer_add_listener(c.pointer, &kPointerListener, &c);
  } else if (!has_pointer && c.pointer) {
    wl_pointer_release(c.pointer);
    c.pointer = nullptr;
  }
  if (has_keyboard && !c.keyboard) {
    c.keyboard = wl_seat_get_keyboard(seat);
    wl_keyboard_add_listener(c.keyboard, &kKeyboardListener, &c);
  } else if (!has_keyboard && c.keyboard) {
    wl_keyboard_release(c.keyboard);
    c.keyboard = nullptr;
  }
}
void seat_name(void*, wl_seat*, const char*) {}
const wl_seat_listener kSeatListener = {seat_capabilities, seat_name};

void global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
            std::uint32_t version) {
  auto& c = *static_cast<Canvas*>(data);
  if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
    // Version 4 is needed for wl_surface_damage_buffer.
    c.compositor =
        static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, 4));
  } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
    c.shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
  } else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0) {
    c.wm_base =
        static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
    xdg_wm_base_add_listener(c.wm_base, &kWmListener, &c);
  } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && !c.seat) {
    c.seat = static_cast<wl_seat*>(
        wl_registry_bind(registry, name, &wl_seat_interface, version < 5 ? version : 5));
    wl_seat_add_listener(c.seat, &kSeatListener, &c);
  }
}
void global_remove(void*, wl_registry*, std::uint32_t) {}
const wl_registry_listener kRegistryListener = {global, global_remove};

void write_picture(const Canvas& c, const char* log_name) {
  const std::string name = std::string(log_name) + ".ppm";
  FILE* file = std::fopen(name.c_str(), "wb");
  if (!file) return;
  std::fprintf(file, "P6 %d %d 255\n", c.width, c.height);
  std::vector<unsigned char> row(static_cast<std::size_t>(c.width) * 3);
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) {
      const std::uint32_t p = c.pixels[y * c.width + x];
      row[static_cast<std::size_t>(x) * 3] = static_cast<unsigned char>(p >> 16);
      row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<unsigned char>(p >> 8);
      row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<unsigned char>(p);
    }
    std::fwrite(row.data(), 1, row.size(), file);
  }
  std::fclose(file);
}

}  // namespace

int main(int argc, char** argv) {
  const bool fullscreen = argc == 4 && std::strcmp(argv[3], "fullscreen") == 0;
  if (argc != 3 && !fullscreen) {
    std::fputs("usage: wayland_canvas LOG APP_ID [fullscreen]\n", stderr);
    return 2;
  }
  Canvas c;
  c.log = std::fopen(argv[1], "w");
  if (!c.log) return 1;
  std::signal(SIGTERM, on_signal);
  std::signal(SIGINT, on_signal);
  wl_display* display = wl_display_connect(nullptr);
  if (!display) {
    std::fputs("wayland_canvas: no Wayland display\n", stderr);
    return 1;
  }
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistryListener, &c);
  wl_display_roundtrip(display);
  if (!c.compositor || !c.shm || !c.wm_base || !c.seat) {
    std::fputs("wayland_canvas: the compositor lacks a global it needs\n", stderr);
    return 1;
  }
  c.surface = wl_compositor_create_surface(c.compositor);
  xdg_surface* surface = xdg_wm_base_get_xdg_surface(c.wm_base, c.surface);
  xdg_surface_add_listener(surface, &kSurfaceListener, &c);
  xdg_toplevel* toplevel = xdg_surface_get_toplevel(surface);
  xdg_toplevel_add_listener(toplevel, &kToplevelListener, &c);
  xdg_toplevel_set_title(toplevel, argv[2]);
  xdg_toplevel_set_app_id(toplevel, argv[2]);
  if (fullscreen) xdg_toplevel_set_fullscreen(toplevel, nullptr);
  wl_surface_commit(c.surface);
  pollfd readable{wl_display_get_fd(display), POLLIN, 0};
  while (!c.closed && !stop_requested) {
    while (wl_display_prepare_read(display) != 0) wl_display_dispatch_pending(display);
    wl_display_flush(display);
    if (poll(&readable, 1, 100) > 0) {
      wl_display_read_events(display);
    } else {
      wl_display_cancel_read(display);
    }
    if (wl_display_dispatch_pending(display) < 0) break;
  }
  std::fputs("END\n", c.log);
  std::fclose(c.log);
  if (c.pixels) write_picture(c, argv[1]);
  wl_display_disconnect(display);
  return 0;
}
