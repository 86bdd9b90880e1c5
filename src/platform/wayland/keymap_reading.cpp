/*
 * Fetches the compositor's keymap text, compiles it with xkbcommon and lists the symbols of each
 * keycode that has an unshifted one. compositor_keymap takes a wl_keyboard just long enough for
 * its keymap event to arrive in a round trip, which leaves the text in a SentKeymap.
 * read_keyboard_symbols falls back to xkbcommon's default keymap when no text came or it does not
 * compile.
 */
#include "platform/wayland/keymap_reading.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <memory>
#include <string>

#include "platform/wayland/connection.h"

namespace sorami::wayland {
namespace {

struct ContextDeleter {
  void operator()(xkb_context* context) const { xkb_context_unref(context); }
};
struct KeymapDeleter {
  void operator()(xkb_keymap* keymap) const { xkb_keymap_unref(keymap); }
};
using Keymap = std::unique_ptr<xkb_keymap, KeymapDeleter>;

// The keymap text the compositor sent, read once.
struct SentKeymap {
  std::string text;
};

void keymap(void* data, wl_keyboard* /*keyboard*/, std::uint32_t format, std::int32_t fd,
            std::uint32_t size) {
  auto& sent = *static_cast<SentKeymap*>(data);
  // A size of 0 would make the mapping fail and size - 1 below wrap around.
  if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0) {
    void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (mapped != MAP_FAILED) {
      // The text ends with its NUL within size.
      sent.text.assign(static_cast<const char*>(mapped), size - 1);
      munmap(mapped, size);
    }
  }
  // The descriptor belongs to the receiver, so it is closed in every case, also for a format that
  // is not read.
  close(fd);
}
void enter(void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {}
void leave(void*, wl_keyboard*, std::uint32_t, wl_surface*) {}
void key(void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {}
void modifiers(void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
               std::uint32_t) {}
void repeat_info(void*, wl_keyboard*, std::int32_t, std::int32_t) {}
constexpr wl_keyboard_listener kKeyboardListener = {keymap, enter,     leave,
                                                    key,    modifiers, repeat_info};

std::string compositor_keymap(Connection& connection) {
  const Globals& globals = connection.globals();
  SentKeymap sent;
  // Asking a seat that never had a keyboard for one is a protocol error and would cost the whole
  // connection.
  if (!globals.seat || !(globals.seat_capabilities & WL_SEAT_CAPABILITY_KEYBOARD)) return {};
  wl_keyboard* keyboard = wl_seat_get_keyboard(globals.seat);
  wl_keyboard_add_listener(keyboard, &kKeyboardListener, &sent);
  connection.round_trip();
  // The listener points at the local text, so the keyboard has to go before this function returns;
  // a later event would otherwise write to a dead variable. The flush then sends the release,
  // which is only queued here.
  wl_keyboard_release(keyboard);
  connection.flush();
  return sent.text;
}

// Looks at the first layout only, and at the first symbol where a level gives several; 0 means no
// symbol.
std::uint32_t symbol_at(xkb_keymap* keymap, xkb_keycode_t keycode, xkb_level_index_t level) {
  const xkb_keysym_t* symbols = nullptr;
  const int count = xkb_keymap_key_get_syms_by_level(keymap, keycode, 0, level, &symbols);
  return count > 0 ? symbols[0] : 0;
}

}  // namespace

std::vector<KeySymbols> read_keyboard_symbols(Connections& connections) {
  const std::unique_ptr<xkb_context, ContextDeleter> context(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
  if (!context) return {};
  Keymap keymap;
  if (Connection* connection = connections.for_this_thread()) {
    const std::string text = compositor_keymap(*connection);
    if (!text.empty()) {
      keymap.reset(xkb_keymap_new_from_string(
          context.get(), text.c_str(), XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS));
    }
  }
  if (!keymap) {
    keymap.reset(xkb_keymap_new_from_names(context.get(), nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS));
  }
  if (!keymap) return {};
  std::vector<KeySymbols> keys;
  // These are evdev's codes plus 8: KEY_A is 30 there and 38 here.
  for (xkb_keycode_t keycode = 8; keycode <= 255; ++keycode) {
    const std::uint32_t unshifted = symbol_at(keymap.get(), keycode, 0);
    // Keycodes without an unshifted symbol are left out, so an index in the result is not a
    // keycode. The shifted symbol may still be 0.
    if (unshifted == 0) continue;
    keys.push_back({static_cast<int>(keycode), unshifted, symbol_at(keymap.get(), keycode, 1)});
  }
  return keys;
}

}  // namespace sorami::wayland
