// XQueryKeymap and XQueryPointer behind the virtual-key codes.
#include "platform/qt/key_state_x11.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <array>

namespace sorami::qt {

// Asks the X server how the keyboard, mouse and screens stand at the moment of the call. Key
// queries turn a virtual-key code into keycodes through the keymap, then consult the raw-input
// table if there is one, otherwise the server's key bitmap. Pointer queries fall back on
// query_pointer, and server requests use the calling thread's own connection. Press counting keeps
// a per-key memory between calls, in plain arrays without a lock, so it belongs to one thread.
std::vector<KeycodeSymbols> read_keyboard_mapping(_XDisplay* display) {
  std::vector<KeycodeSymbols> keys;
  if (!display) return keys;
  int first = 0;
  int last = 0;
  XDisplayKeycodes(display, &first, &last);
  int per_keycode = 0;
  KeySym* symbols =
      XGetKeyboardMapping(display, static_cast<KeyCode>(first), last - first + 1, &per_keycode);
  if (!symbols) return keys;
  for (int keycode = first; keycode <= last; ++keycode) {
    // The symbols are one flat array with per_keycode entries for each keycode. With first 8 and
    // per_keycode 7, keycode 10 starts at index 14.
    const KeySym* row = symbols + static_cast<std::ptrdiff_t>(keycode - first) * per_keycode;
    keys.push_back({keycode, static_cast<std::uint32_t>(row[0]),
                    static_cast<std::uint32_t>(per_keycode > 1 ? row[1] : NoSymbol)});
  }
  // Xlib allocated the array; the entries hold copies, so it can go now.
  XFree(symbols);
  return keys;
}

KeyStateX11::KeyStateX11(XConnections& connections, const Keymap& keymap,
                         const RawInputX11* raw_input)
    : connections_(connections), keymap_(keymap), raw_input_(raw_input) {}

bool KeyStateX11::key_down_now(int virtual_key) {
  // X numbers the middle button 2 and the right one 3, while code 2 is the right button and 4 the
  // middle one, hence the crossed masks.
  switch (virtual_key) {
    case 0x01:
      return (query_pointer().buttons & Button1Mask) != 0;
    case 0x02:
      return (query_pointer().buttons & Button3Mask) != 0;
    case 0x04:
      return (query_pointer().buttons & Button2Mask) != 0;
    default:
      break;
  }
  const auto keycodes = keymap_.keycodes(virtual_key);
  // The raw table's answer is final: a key it reports as up is not looked up again in the server's
  // bitmap.
  if (raw_input_) {
    for (const int keycode : keycodes) {
      if (raw_input_->keycode_down(keycode)) return true;
    }
    return false;
  }
  Display* display = connections_.for_this_thread();
  if (keycodes.empty() || !display) return false;
  char keys[32] = {};
  XQueryKeymap(display, keys);
  for (const int keycode : keycodes) {
    // One bit per keycode, 256 in all: keycode 38 is bit 6 of byte 4.
    if ((keys[keycode / 8] >> (keycode % 8)) & 1) return true;
  }
  return false;
}

int KeyStateX11::key_presses_since_last_read(int virtual_key) {
  if (virtual_key < 0 || virtual_key > 255) return 0;
  const auto index = static_cast<std::size_t>(virtual_key);
  if (raw_input_) {
    std::uint32_t total = 0;
    for (const int keycode : keymap_.keycodes(virtual_key)) {
      total += raw_input_->keycode_presses(keycode);
    }
    // Unsigned subtraction stays right when the total wraps: from 0xFFFFFFFE to 3 is 5 presses.
    const std::uint32_t presses = total - presses_at_last_count_[index];
    presses_at_last_count_[index] = total;
    return static_cast<int>(presses);
  }
  // Without the table only a change from up to down between two reads counts, so the result is at
  // most 1 and a tap that falls between reads goes unnoticed.
  const bool down = key_down_now(virtual_key);
  bool& was_down = down_at_last_count_[index];
  const bool pressed = down && !was_down;
  was_down = down;
  return pressed ? 1 : 0;
}

bool KeyStateX11::left_button_down_now() {
  if (raw_input_) return raw_input_->user_button_down();
  return (query_pointer().buttons & Button1Mask) != 0;
}

std::uint64_t KeyStateX11::top_level_window_at(Point position) {
  Display* display = connections_.for_this_thread();
  if (!display) return 0;
  const Window root = DefaultRootWindow(display);
  int x = 0;
  int y = 0;
  Window child = 0;
  // Translating from the root to itself leaves the position alone; the call is made for child,
  // which stays 0 where no top-level window lies.
  if (!XTranslateCoordinates(display, root, root, position.x, position.y, &x, &y, &child)) {
    return 0;
  }
  return child;
}

ScreenLayout KeyStateX11::screen_layout() {
  Display* display = connections_.for_this_thread();
  if (!display) return {};
  const int screen = DefaultScreen(display);
  const Rect root{0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)};
  int event_base = 0;
  int error_base = 0;
  int count = 0;
  XRRMonitorInfo* monitors = nullptr;
  if (XRRQueryExtension(display, &event_base, &error_base)) {
    monitors = XRRGetMonitors(display, DefaultRootWindow(display), True, &count);
  }
  std::array<Rect, kMaxMonitors> areas{};
  std::size_t n = 0;
  for (int i = 0; i < count && n < areas.size(); ++i) {
    const XRRMonitorInfo& m = monitors[i];
    // Rect holds edges, not sizes: a monitor at x 1920 that is 1280 wide ends at 3200.
    areas[n++] = {m.x, m.y, m.x + m.width, m.y + m.height};
  }
  if (monitors) XRRFreeMonitors(monitors);
  // A server without RandR 1.5 (or without an active output) has its root as the one screen.
  if (n == 0) areas[n++] = root;
  return ScreenLayout::of(std::span(areas.data(), n));
}

std::optional<Point> KeyStateX11::pointer_sample() {
  // An empty answer is passed on to the caller here, whereas pointer_position asks the server
  // instead.
  if (raw_input_) return raw_input_->pointer_since_last_move();
  return query_pointer().position;
}

Point KeyStateX11::pointer_position_confirmed() {
  return query_pointer().position;
}

// During a replay, from the raw-input thread's watch when it has looked since the last move.
Point KeyStateX11::pointer_position() {
  if (raw_input_) {
    if (const auto watched = raw_input_->pointer_since_last_move()) return *watched;
  }
  return query_pointer().position;
}

KeyStateX11::Pointer KeyStateX11::query_pointer() {
  Pointer pointer;
  Display* display = connections_.for_this_thread();
  // Without a connection the default stands, with no button pressed.
  if (!display) return pointer;
  Window root = 0;
  Window child = 0;
  int window_x = 0;
  int window_y = 0;
  XQueryPointer(display, DefaultRootWindow(display), &root, &child, &pointer.position.x,
                &pointer.position.y, &window_x, &window_y, &pointer.buttons);
  return pointer;
}

}  // namespace sorami::qt
