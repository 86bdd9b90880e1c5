/*
 * Sets the check marks of the native menu by position. Callers pass a layer, a mode or a settings
 * row; these become a path of positions, which is checked against the menu bar's description
 * before the window is touched. Choices go through mark_choice, which checks one item and clears
 * its neighbours, while a layer's visibility is a mark of its own.
 */
#include "commands/menu_marks.h"

#include <array>

#include "commands/menu_bar.h"

namespace sorami {
namespace {

// Number of items of the popup at the path, or 0 when the path leads nowhere; the marks never
// address an item the menu bar does not have.
int popup_item_count(std::span<const int> path) {
  // Either language would do, since both menu bars have the same shape.
  std::span<const MenuItem> items = menu_bar(Language::Japanese);
  for (int position : path) {
    if (position < 0 || position >= static_cast<int>(items.size())) return 0;
    const MenuItem& item = items[static_cast<std::size_t>(position)];
    if (item.kind != MenuItemKind::Popup) return 0;
    items = item.items;
  }
  return static_cast<int>(items.size());
}

void mark_choice(WindowSystem& window, std::span<const int> popup_path, int chosen, int count) {
  const int available = popup_item_count(popup_path);
  // Room for two popup levels and the item itself; a deeper popup path would write past the end.
  std::array<int, 3> path{};
  const std::size_t depth = popup_path.size();
  for (std::size_t i = 0; i < depth; ++i) path[i] = popup_path[i];
  // A chosen value equal to count matches no item, so the loop clears them all. Items beyond those
  // the popup really has are skipped.
  for (int item = 0; item < count && item < available; ++item) {
    path[depth] = item;
    window.set_menu_item_checked(std::span<const int>(path.data(), depth + 1), item == chosen);
  }
  window.redraw_menu_bar();
}

int count_of(std::span<const int> ids) {
  return static_cast<int>(ids.size());
}

}  // namespace

void check_menu_choice(WindowSystem& window, int chosen, int count, int top) {
  // A refused call leaves the old marks standing and does not redraw. chosen may equal count: 6 of
  // 6 passes and clears the popup.
  if (top < 2 || top > 8 || chosen < 0 || chosen > count) return;
  const int path[] = {top};
  mark_choice(window, path, chosen, count);
}

void check_submenu_choice(WindowSystem& window, int chosen, int count, int top, int inner) {
  if (top < 0 || top > 4 || chosen < 0 || chosen > count) return;
  const int path[] = {top, inner};
  mark_choice(window, path, chosen, count);
}

void check_submenu_item(WindowSystem& window, bool checked, int top, int inner, int item,
                        bool redraw) {
  const int popup[] = {top, inner};
  if (item >= 0 && item < popup_item_count(popup)) {
    const int path[] = {top, inner, item};
    window.set_menu_item_checked(path, checked);
  }
  // Independent of the test above: the bar is redrawn even when the item does not exist.
  if (redraw) window.redraw_menu_bar();
}

void mark_setting_choice(WindowSystem& window, int top, std::span<const int> choices, int row) {
  check_menu_choice(window, row, count_of(choices), top);
}

void mark_active_layer(WindowSystem& window, int layer) {
  // The popup lists the layers from the last, so layer 0 is item 3 and layer 3 is item 0.
  check_submenu_choice(window, popup::layer_item(layer), count_of(cmd::kSelectLayer), popup::kLayer,
                       popup::kLayerSelect);
}

void mark_layer_shown(WindowSystem& window, int layer, bool shown) {
  check_submenu_item(window, shown, popup::kLayer, popup::kLayerShowHide, popup::layer_item(layer),
                     true);
}

// The popup lists the modes in their order, from Line; Underdrawing is one past its items.
void mark_tool_mode(WindowSystem& window, ToolMode mode) {
  // Calls mark_choice directly, because the mouse popup is at position 1 and check_menu_choice
  // refuses anything below 2.
  const int path[] = {popup::kMouse};
  mark_choice(window, path, static_cast<int>(mode), count_of(cmd::kToolModes));
}

void place_menu_marks(WindowSystem& window, const Settings& settings, const Document& document,
                      ToolMode mode) {
  mark_tool_mode(window, mode);
  mark_setting_choice(window, popup::kSubdivide, cmd::kSubdivide, settings.subdivide_index);
  mark_setting_choice(window, popup::kSpeed, cmd::kSpeeds, settings.speed_index);
  mark_setting_choice(window, popup::kRotation, cmd::kRotationSteps, settings.rotation_index);
  mark_setting_choice(window, popup::kHatch, cmd::kHatchDensities, settings.hatch_index);
  mark_setting_choice(window, popup::kEraser, cmd::kEraserSizes, settings.eraser_index);
  mark_active_layer(window, document.active_layer);
  // Visibility is no single choice, so each layer's mark is set separately, and each call redraws
  // the bar.
  for (int layer = 0; layer < kLayerCount; ++layer) {
    mark_layer_shown(window, layer, document.layer_visible[layer] != 0);
  }
}

}  // namespace sorami
