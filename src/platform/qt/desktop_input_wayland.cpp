#include "platform/qt/desktop_input_wayland.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "platform/wayland/keymap_reading.h"

namespace sorami::qt {
namespace {

Keymap keymap_of(const std::vector<wayland::KeySymbols>& symbols) {
  std::vector<KeycodeSymbols> keys;
  keys.reserve(symbols.size());
  for (const auto& key : symbols) keys.push_back({key.keycode, key.unshifted, key.shifted});
  return Keymap(keys);
}

Point centre_of(const Rect& area) {
  return {(area.left + area.right) / 2, (area.top + area.bottom) / 2};
}

}  // namespace

std::unique_ptr<DesktopInputWayland> DesktopInputWayland::connect() {
  auto connections = std::make_unique<wayland::Connections>();
  if (!connections->for_this_thread()) return nullptr;
  Keymap keymap = keymap_of(wayland::read_keyboard_symbols(*connections));
  const wayland::LayoutArea layout = wayland::output_layout(*connections);
  const Rect area{layout.x, layout.y, layout.x + layout.width, layout.y + layout.height};
  return std::unique_ptr<DesktopInputWayland>(
      new DesktopInputWayland(std::move(connections), std::move(keymap), area));
}

DesktopInputWayland::DesktopInputWayland(std::unique_ptr<wayland::Connections> connections,
                                         Keymap keymap, Rect layout)
    : connections_(std::move(connections)),
      pointers_(*connections_),
      keymap_(std::move(keymap)),
      layout_(layout),
      pointer_(centre_of(layout)) {}

DesktopInput::Missing DesktopInputWayland::missing_fail_safes() {
  Missing missing{
      "Wayland: the keys reach Sorami only through sorami --trigger (Esc does not stop a "
      "replay), a mouse taken during a replay goes unseen, and a covered target is not checked.",
      "Wayland: キーは sorami --trigger だけ（Esc で止まりません）。描き出し中のマウスと"
      "描き先の覆いは検出しません。"};
  if (!pointers_.offered()) {
    missing.log += " This compositor offers no virtual pointer: the draw-out cannot move it.";
    missing.window += "仮想ポインターがなく、描き出しできません。";
  }
  return missing;
}

void DesktopInputWayland::watch_pointer(bool /*on*/) {}

bool DesktopInputWayland::key_down_now(int /*virtual_key*/) {
  return false;
}

// The keys are polled here.
int DesktopInputWayland::input_news() const {
  return -1;
}

void DesktopInputWayland::drain_input_news() {}

int DesktopInputWayland::key_presses_since_last_read(int /*virtual_key*/) {
  return 0;
}

bool DesktopInputWayland::left_button_down_now() {
  return button_down_.load(std::memory_order_relaxed);
}

Point DesktopInputWayland::pointer_position() {
  return pointer_.load(std::memory_order_relaxed);
}

// The pointer is ours to keep: it is where the virtual pointer last put it.
std::optional<Point> DesktopInputWayland::pointer_sample() {
  return pointer_position();
}

Point DesktopInputWayland::pointer_position_confirmed() {
  return pointer_position();
}

void DesktopInputWayland::grab_trigger_keys(std::span<const KeyChord> /*chords*/) {}

void DesktopInputWayland::take_replay_keys(bool /*on*/) {}

ScreenLayout DesktopInputWayland::screen_layout() {
  return ScreenLayout::of(std::array{layout_});
}

std::uint64_t DesktopInputWayland::top_level_window_at(Point /*position*/) {
  return 0;
}

// Kept inside the layout, as the compositor keeps the pointer.
void DesktopInputWayland::move_pointer(Point position) {
  const auto inside = [](int v, int low, int end) {
    return end > low ? std::clamp(v, low, end - 1) : v;
  };
  pointer_.store({inside(position.x, layout_.left, layout_.right),
                  inside(position.y, layout_.top, layout_.bottom)},
                 std::memory_order_relaxed);
  pointers_.move(position.x, position.y);
}

void DesktopInputWayland::set_left_button(bool down) {
  button_down_.store(down, std::memory_order_relaxed);
  pointers_.set_left_button(down);
}

}  // namespace sorami::qt
