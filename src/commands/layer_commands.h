// The layer commands of the menu and the keys: choosing, showing, merging and baking layers,
// each with its beep, its menu marks and its repaint.
#pragma once

#include "document/document.h"
#include "services/services.h"

namespace sorami {

// "選択" and "選レイヤ０" to "選レイヤ３"; "表示・隠す" and "反レイヤ０" to "反レイヤ３".
void select_layer_command(Document& document, Services& services, int layer);
void toggle_layer_command(Document& document, Services& services, int layer);
// "全表示", "全消去" and "反転" of "表示・隠す".
void show_all_layers_command(Document& document, Services& services);
void hide_all_layers_command(Document& document, Services& services);
void invert_layers_command(Document& document, Services& services);
// "表示レイヤーを結合": refused with a warning when the active layer is hidden, with a beep
// when the merged points would not fit.
void merge_visible_layers_command(Document& document, Services& services);
// "移動焼き込み": an undo step of its own.
void bake_active_move_command(Document& document, Services& services);

}  // namespace sorami
