#include "platform/qt/desktop_input_wayland.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/posix/clock.h"
#include "platform/wayland/keymap_reading.h"
#include "platform/wayland/virtual_pointer.h"

namespace sorami::qt {
namespace {

// How long a chord reads down after sway said it was pressed: two of the monitor's polls.
constexpr std::uint64_t kChordPressMs = 200;
// How long after a trigger the monitor's pointer read is taken for the draw-out's origin: a
// trigger that reads none (at the same place, during a dialog) must not leave a probe for a
// later read, made while the user may hold the button in our own window.
constexpr std::uint64_t kOriginWantedMs = 1000;
// How long the compositor is given to hand the pointer to the window under it.
constexpr std::uint32_t kSettleMs = 20;

Keymap keymap_of(const std::vector<wayland::KeySymbols>& symbols) {
  std::vector<KeycodeSymbols> keys;
  keys.reserve(symbols.size());
  for (const auto& key : symbols) keys.push_back({key.keycode, key.unshifted, key.shifted});
  return Keymap(keys);
}

Point centre_of(const Rect& area) {
  return {(area.left + area.right) / 2, (area.top + area.bottom) / 2};
}

constexpr std::string_view kChordWord = "chord ";  // a trigger chord's, by its number
constexpr std::string_view kKeyWord = "key ";      // a replay key's, by its virtual-key code
constexpr int kReplayKeys[] = {vk::kEscape, vk::kUp, vk::kDown};

std::optional<std::filesystem::path> variable_path(const char* name) {
  const char* value = std::getenv(name);  // NOLINT(concurrency-mt-unsafe): before the threads
  if (!value || !*value) return std::nullopt;
  return std::filesystem::path(value);
}

// Sway is known by its IPC socket; the record of our bindings lives in the runtime folder.
std::unique_ptr<wayland::SwayKeys> connect_sway() {
  const auto socket = variable_path("SWAYSOCK");
  const auto runtime = variable_path("XDG_RUNTIME_DIR");
  if (!socket || !runtime) return nullptr;
  return wayland::SwayKeys::connect(*socket, *runtime / "sorami-sway-bindings");
}

std::unique_ptr<wayland::SwayTree> connect_sway_tree() {
  const auto socket = variable_path("SWAYSOCK");
  return socket ? wayland::SwayTree::connect(*socket) : nullptr;
}

std::uint64_t now_ms() {
  return posix::monotonic_ms();
}

}  // namespace

std::unique_ptr<DesktopInputWayland> DesktopInputWayland::connect() {
  auto connections = std::make_unique<wayland::Connections>();
  if (!connections->for_this_thread()) return nullptr;
  std::vector<wayland::KeySymbols> symbols = wayland::read_keyboard_symbols(*connections);
  const wayland::LayoutArea layout = wayland::output_layout(*connections);
  const Rect area{layout.x, layout.y, layout.x + layout.width, layout.y + layout.height};
  return std::unique_ptr<DesktopInputWayland>(
      new DesktopInputWayland(std::move(connections), std::move(symbols), area));
}

DesktopInputWayland::DesktopInputWayland(std::unique_ptr<wayland::Connections> connections,
                                         std::vector<wayland::KeySymbols> symbols, Rect layout)
    : connections_(std::move(connections)),
      watch_(*connections_),
      gui_thread_(std::this_thread::get_id()),
      keymap_(keymap_of(symbols)),
      layout_(layout),
      pointer_(centre_of(layout)),
      symbols_(std::move(symbols)),
      sway_(connect_sway()),
      tree_(connect_sway_tree()) {}

// The key's name as sway's bindsym knows it: the symbol of its first keycode, unshifted.
std::string DesktopInputWayland::key_name(int virtual_key) const {
  const auto keycodes = keymap_.keycodes(virtual_key);
  if (keycodes.empty()) return {};
  for (const auto& key : symbols_) {
    if (key.keycode == keycodes.front()) return wayland::keysym_name(key.unshifted);
  }
  return {};
}

void DesktopInputWayland::take_chord_presses() {
  const auto next_word = [this] { return sway_ ? sway_->take_word() : shortcuts_->take_word(); };
  while (const auto word = next_word()) {
    KeyChord chord;
    if (word->starts_with(kChordWord)) {
      const std::size_t index = std::strtoul(word->c_str() + kChordWord.size(), nullptr, 10);
      if (index >= chords_.size()) continue;
      chord = chords_[index];
    } else if (word->starts_with(kKeyWord)) {
      chord.virtual_key =
          static_cast<int>(std::strtol(word->c_str() + kKeyWord.size(), nullptr, 10));
    } else {
      continue;
    }
    if (word->starts_with(kChordWord)) origin_wanted_at_.store(now_ms(), std::memory_order_relaxed);
    presses_.push_back({chord, now_ms()});
    const int key = chord.virtual_key;
    if (key >= 0 && key <= 255) ++chord_presses_[static_cast<std::size_t>(key)].pressed;
  }
  const std::uint64_t now = now_ms();
  std::erase_if(presses_, [now](const Press& p) { return now - p.at_ms >= kChordPressMs; });
}

void DesktopInputWayland::start_injection(const InjectionRequest& request) {
  injection_ = choose_wayland_injection(*connections_, request);
}

void DesktopInputWayland::start_global_shortcuts() {
  if (!sway_) shortcuts_ = GlobalShortcuts::connect();
}

// The probe and the fence stand on the virtual pointer's connection, ahead of its moves.
bool DesktopInputWayland::pointer_watched() const {
  return injection_.route == InjectionRoute::VirtualPointer;
}

constexpr ShownText kKeysThroughShortcuts{
    "Wayland: 描き出しキーはデスクトップのグローバルショートカットか sorami --trigger から届きます"
    "（Esc で止まりません）。描き先の覆いは検出しません。",
    "Wayland: the draw-out keys come through the desktop's global shortcuts or sorami --trigger "
    "(Esc does not stop). A covered target is not detected."};
constexpr ShownText kKeysThroughTrigger{
    "Wayland: キーは sorami --trigger だけ（Esc で止まりません）。描き先の覆いは検出しません。",
    "Wayland: the keys work only through sorami --trigger (Esc does not stop). A covered target "
    "is not detected."};
constexpr ShownText kMouseBetweenStrokes{"描き出し中のマウスは線と線の間だけ検出します。",
                                         "A mouse taken while drawing out is seen between "
                                         "strokes only."};
constexpr ShownText kMouseUnseen{"描き出し中のマウスは検出しません。",
                                 "A mouse taken while drawing out goes unseen."};

// What the compositor's own lacks add to the line: the overlay, and the route to the pointer.
void DesktopInputWayland::add_missing(Missing& missing) {
  const wayland::Connection* connection = connections_->for_this_thread();
  if (connection && !connection->globals().layer_shell) {
    missing.log +=
        " The compositor has no overlay layer: the replay's panel and outline are not "
        "shown.";
    constexpr ShownText kNoOverlay{"描き出し中のパネルと輪郭は出ません。",
                                   "The replay's panel and outline are not shown."};
    missing.window.push_back(kNoOverlay);
  }
  missing.log += injection_.missing.log;
  missing.window.insert(missing.window.end(), injection_.missing.window.begin(),
                        injection_.missing.window.end());
}

DesktopInput::Missing DesktopInputWayland::missing_fail_safes() {
  if (sway_) {
    Missing missing{
        "Wayland on sway: the keys come through sway's bindings (Esc, Up and Down only while a "
        "replay runs) and a covered target is found in sway's tree; a mouse taken during a "
        "replay is seen between strokes only, not while the button is held.",
        {{"Wayland（sway）: キーは sway の割り当てから届きます（Esc・↑↓は描き出し中だけ）。",
          "Wayland (sway): the keys come from sway's bindings (Esc, Up and Down only while "
          "drawing out)."},
         kMouseBetweenStrokes}};
    if (!pointer_watched() || !watch_.offered()) {
      missing.log += " Without the viewporter, a mouse taken during a replay goes unseen.";
      constexpr ShownText kNoViewporter{"viewporter がなく、マウスは検出しません。",
                                        "Without the viewporter the mouse goes unseen."};
      missing.window.push_back(kNoViewporter);
    }
    add_missing(missing);
    return missing;
  }
  const bool watched = pointer_watched() && watch_.offered();
  Missing missing{
      std::string(shortcuts_
                      ? "Wayland: the draw-out keys come through the desktop's global shortcuts "
                        "or sorami --trigger (Esc does not stop a replay) and a covered target "
                        "is not checked; a mouse taken during a replay "
                      : "Wayland: the keys reach Sorami only through sorami --trigger (Esc does "
                        "not stop a replay) and a covered target is not checked; a mouse taken "
                        "during a replay ") +
          (watched ? "is seen between strokes only." : "goes unseen."),
      {shortcuts_ ? kKeysThroughShortcuts : kKeysThroughTrigger,
       watched ? kMouseBetweenStrokes : kMouseUnseen}};
  add_missing(missing);
  return missing;
}

// The replay's span, on the monitor: the fence stands while it runs.
void DesktopInputWayland::watch_pointer(bool on) {
  fenced_move_ = false;
  if (on && pointer_watched()) {
    watch_.begin_fence();
  } else {
    watch_.end_fence();
  }
}

bool DesktopInputWayland::key_down_now(int virtual_key) {
  if (!sway_ && !shortcuts_) return false;
  const std::lock_guard hold(chords_mutex_);
  take_chord_presses();
  return std::any_of(presses_.begin(), presses_.end(), [virtual_key](const Press& p) {
    return p.chord.virtual_key == virtual_key || (virtual_key == vk::kShift && p.chord.shift) ||
           (virtual_key == vk::kControl && p.chord.ctrl);
  });
}

// Sway's binding events are the news; elsewhere the keys are polled (and never read down).
int DesktopInputWayland::input_news() const {
  return sway_ ? sway_->events_descriptor() : -1;
}

void DesktopInputWayland::drain_input_news() {
  if (sway_) sway_->read_pending();
}

int DesktopInputWayland::key_presses_since_last_read(int virtual_key) {
  if (!sway_ && !shortcuts_) return 0;
  const std::lock_guard hold(chords_mutex_);
  take_chord_presses();
  if (virtual_key < 0 || virtual_key > 255) return 0;
  auto& counted = chord_presses_[static_cast<std::size_t>(virtual_key)];
  const int presses = counted.pressed - counted.read;
  counted.read = counted.pressed;
  return presses;
}

bool DesktopInputWayland::left_button_down_now() {
  return button_down_.load(std::memory_order_relaxed);
}

void DesktopInputWayland::trigger_requested() {
  origin_wanted_at_.store(now_ms(), std::memory_order_relaxed);
}

// Probed only for a draw-out's origin: a probe while the user holds the button in our own
// window would take the pointer at its release.
Point DesktopInputWayland::pointer_position() {
  if (std::this_thread::get_id() != gui_thread_ &&
      now_ms() - origin_wanted_at_.exchange(0, std::memory_order_relaxed) < kOriginWantedMs) {
    if (injection_.injector) injection_.injector->make_ready();
    if (const auto probed = pointer_watched() ? watch_.probe() : std::nullopt)
      pointer_.store(*probed, std::memory_order_relaxed);
  }
  return pointer_.load(std::memory_order_relaxed);
}

// The pointer is ours unless the user moved it onto the fence.
std::optional<Point> DesktopInputWayland::pointer_sample() {
  return watch_.fence_taken().value_or(pointer_.load(std::memory_order_relaxed));
}

Point DesktopInputWayland::pointer_position_confirmed() {
  return watch_.fence_taken().value_or(pointer_.load(std::memory_order_relaxed));
}

// Each chord a binding whose event names its number; a chord sway refuses is said in the log.
// Through the portal, the desktop answers later: a refusal is said in the log then.
std::vector<KeyChord> DesktopInputWayland::grab_trigger_keys(std::span<const KeyChord> chords) {
  if (!sway_ && !shortcuts_) return {};
  const std::lock_guard hold(chords_mutex_);
  chords_.assign(chords.begin(), chords.end());
  presses_.clear();
  if (!sway_) {
    bind_global_shortcuts();
    return {};
  }
  std::vector<wayland::SwayTrigger> triggers;
  std::vector<KeyChord> bound;  // each trigger's chord
  for (std::size_t i = 0; i < chords_.size(); ++i) {
    const std::string key = key_name(chords_[i].virtual_key);
    if (key.empty()) continue;
    triggers.push_back(
        {std::string(chords_[i].ctrl ? "Ctrl+" : "") + (chords_[i].shift ? "Shift+" : "") + key,
         std::string(kChordWord) + std::to_string(i)});
    bound.push_back(chords_[i]);
  }
  std::vector<KeyChord> refused_chords;
  for (const std::string& refused : sway_->bind_triggers(triggers)) {
    for (std::size_t i = 0; i < triggers.size(); ++i) {
      if (triggers[i].chord == refused) refused_chords.push_back(bound[i]);
    }
  }
  return refused_chords;
}

// The portal's shortcuts name the chords as the XDG shortcuts do ("CTRL+SHIFT+Pause"); under
// the mutex.
void DesktopInputWayland::bind_global_shortcuts() {
  std::vector<GlobalShortcuts::Shortcut> shortcuts;
  for (std::size_t i = 0; i < chords_.size(); ++i) {
    const std::string key = key_name(chords_[i].virtual_key);
    if (key.empty()) continue;
    const std::string trigger =
        std::string(chords_[i].ctrl ? "CTRL+" : "") + (chords_[i].shift ? "SHIFT+" : "") + key;
    shortcuts.push_back(
        {std::string(kChordWord) + std::to_string(i), trigger, "Sorami: draw-out key " + trigger});
  }
  shortcuts_->bind(std::move(shortcuts));
}

// Bound for the replay's span only, so the target keeps its Esc and arrows the rest of the time;
// a binding event names the key's code, read as that key's press.
void DesktopInputWayland::take_replay_keys(bool on) {
  if (!sway_) return;
  if (!on) {
    sway_->unbind_replay_keys();
    return;
  }
  std::vector<wayland::SwayTrigger> keys;
  for (const int key : kReplayKeys) {
    const std::string name = key_name(key);
    if (!name.empty()) keys.push_back({name, std::string(kKeyWord) + std::to_string(key)});
  }
  for (const std::string& refused : sway_->bind_replay_keys(keys)) {
    std::fprintf(stderr, "Sorami: sway refused the binding %s.\n", refused.c_str());
  }
}

ScreenLayout DesktopInputWayland::screen_layout() {
  return ScreenLayout::of(std::array{layout_});
}

std::uint64_t DesktopInputWayland::top_level_window_at(Point position) {
  return tree_ ? tree_->window_at(position.x, position.y) : 0;
}

// Kept inside the layout, as the compositor keeps the pointer. The fence's hole is made for the
// move before it is sent; before the first move the pointer may lie anywhere, so the first hole
// follows it.
void DesktopInputWayland::move_pointer(Point position) {
  const auto inside = [](int v, int low, int end) {
    return end > low ? std::clamp(v, low, end - 1) : v;
  };
  const Point to{inside(position.x, layout_.left, layout_.right),
                 inside(position.y, layout_.top, layout_.bottom)};
  const Point from = pointer_.exchange(to, std::memory_order_relaxed);
  if (fenced_move_) watch_.fence_hole(from, to);
  if (injection_.injector) injection_.injector->move(position.x, position.y);
  if (!fenced_move_) watch_.fence_hole(to, to);
  fenced_move_ = true;
}

// A motion to where the pointer is: sway hands the pointer to the window under it only on a
// motion, and the replay's first press, right after its first move, was lost to the unmapped
// main window otherwise.
void DesktopInputWayland::settle_pointer() {
  const Point at = pointer_.load(std::memory_order_relaxed);
  if (injection_.injector) injection_.injector->move(at.x, at.y);
  posix::sleep_ms(kSettleMs);
}

void DesktopInputWayland::set_left_button(bool down) {
  button_down_.store(down, std::memory_order_relaxed);
  if (injection_.injector) injection_.injector->set_left_button(down);
}

}  // namespace sorami::qt
