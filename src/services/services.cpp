/*
 * Turns the requests of the other subsystems into platform calls and changes to the shared
 * ShellState, through references it does not own. Window sizes come from canvas_layout and are
 * stored in the state, from which the surface takes them. Menu marks are checked against the
 * menu_bar() tables before they reach the platform. A checkpoint is only flagged here and taken by
 * the message loop's code.
 */
#include "services/services.h"

#include <array>

#include "services/canvas_layout.h"
#include "services/menu_bar.h"
#include "services/regular_file.h"

namespace sorami {
namespace {

// Each layer popup begins with one item per layer.
constexpr int kLayerItems = 4;

// Number of items of the popup at the path, or 0 when the path leads nowhere; the marks never
// address an item the menu bar does not have.
int popup_item_count(std::span<const int> path) {
  // Goes down one level per position; an empty path leaves the count of the top-level popups.
  std::span<const MenuItem> items = menu_bar();
  for (int position : path) {
    if (position < 0 || position >= static_cast<int>(items.size())) return 0;
    const MenuItem& item = items[static_cast<std::size_t>(position)];
    if (item.kind != MenuItemKind::Popup) return 0;
    items = item.items;
  }
  return static_cast<int>(items.size());
}

// The popup path may hold at most two positions, because the array of three needs one more for the
// item.
void mark_choice(Platform& platform, std::span<const int> popup_path, int chosen, int count) {
  const int available = popup_item_count(popup_path);
  std::array<int, 3> path{};
  const std::size_t depth = popup_path.size();
  for (std::size_t i = 0; i < depth; ++i) path[i] = popup_path[i];
  // Every item in range is set, not just the chosen one, so the previous mark goes away. With
  // chosen equal to count no item matches and all are cleared.
  for (int item = 0; item < count && item < available; ++item) {
    path[depth] = item;
    platform.set_menu_item_checked(std::span<const int>(path.data(), depth + 1), item == chosen);
  }
  platform.redraw_menu_bar();
}

}  // namespace

void Services::load_beep(const std::filesystem::path& file) {
  // Emptied first, so a load that fails leaves silence rather than the earlier sound.
  state.beep_sound.clear();
  const auto bytes = read_regular_file(file, kMaximumBeepBytes);
  // The bound itself is refused: 40 bytes are too few, 41 are enough.
  if (!bytes || bytes->size() <= kMinimumBeepBytes) return;
  const auto* first = reinterpret_cast<const std::byte*>(bytes->data());
  state.beep_sound.assign(first, first + bytes->size());
}

void Services::beep() {
  if (!state.beep_sound.empty()) platform.play_sound(state.beep_sound);
}

void Services::request_repaint() {
  platform.request_repaint();
}

void Services::resize_client(int width, int height) {
  // Stored before the window is fitted, so that a message handled during the call already finds
  // the new size for the surface.
  state.client_width = width;
  state.client_height = height;
  platform.fit_client_area({width, height});
}

void Services::fit_canvas() {
  const ClientSize client =
      canvas_layout(settings.canvas_width, settings.canvas_height, state.portrait_mode).client;
  resize_client(client.width, client.height);
}

void Services::fit_landscape_canvas() {
  const ClientSize client =
      canvas_layout(settings.canvas_width, settings.canvas_height, false).client;
  resize_client(client.width, client.height);
}

void Services::request_checkpoint() {
  state.checkpoint_pending = true;
}

void Services::check_menu_choice(int chosen, int count, int top) {
  // A chosen position equal to count is let through on purpose, as the way to clear the popup.
  if (top < 2 || top > 8 || chosen < 0 || chosen > count) return;
  const int path[] = {top};
  mark_choice(platform, path, chosen, count);
}

void Services::check_submenu_choice(int chosen, int count, int top, int inner) {
  // The inner position is not tested here; if it names no popup, popup_item_count gives 0 and no
  // item is touched, though the bar is still redrawn.
  if (top < 0 || top > 4 || chosen < 0 || chosen > count) return;
  const int path[] = {top, inner};
  mark_choice(platform, path, chosen, count);
}

void Services::check_submenu_item(bool checked, int top, int inner, int item, bool redraw) {
  const int popup[] = {top, inner};
  // An item outside the popup is skipped, but the redraw asked for still takes place.
  if (item >= 0 && item < popup_item_count(popup)) {
    const int path[] = {top, inner, item};
    platform.set_menu_item_checked(path, checked);
  }
  if (redraw) platform.redraw_menu_bar();
}

void Services::mark_active_layer(int layer) {
  // The popup runs from the last layer, so layer 0 marks position 3 and the other three items lose
  // their mark.
  check_submenu_choice(popup::layer_item(layer), kLayerItems, popup::kLayer, popup::kLayerSelect);
}

void Services::mark_layer_shown(int layer, bool shown) {
  // Sets one item and leaves the other layers' marks alone, since several layers can show at once.
  check_submenu_item(shown, popup::kLayer, popup::kLayerShowHide, popup::layer_item(layer), true);
}

void Services::warn(std::string_view text) {
  platform.message_box({MessageBoxOwner::MainWindow, text, kCautionCaption, MessageBoxButtons::Ok,
                        MessageBoxIcon::None});
}

bool Services::confirm(std::string_view text, std::string_view caption) {
  // Any answer other than Yes counts as a refusal.
  return platform.message_box({MessageBoxOwner::MainWindow, text, caption, MessageBoxButtons::YesNo,
                               MessageBoxIcon::Information}) == MessageBoxAnswer::Yes;
}

}  // namespace sorami
