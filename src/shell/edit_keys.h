// The key functions that do their small operation here: stepping back and forward by stroke,
// clearing and restoring the active layer, erasing every layer, placing the origin marker and
// switching the layout. Each requests its repaint and, where it edits, its checkpoint.
#pragma once

#include <string_view>

#include "shell/command_context.h"

namespace sorami {

inline constexpr std::string_view kEraseAllQuestion =
    "全レイヤー削除します。この処理は戻れません\nそれでもいいですか？";

// "一手戻す": the last stroke, or the whole of a hatch fill that came last, leaves the list; its
// points stay beyond the count for step forward.
void step_back(CommandContext& context);
// "一手進む": brings back one stroke, never beyond recorded_extent.
void step_forward(CommandContext& context);
// "全消去": empties the active layer, or, when it is empty, restores what the last clear took.
void clear_or_restore(CommandContext& context);
// "全レイヤ消": asks first; the checkpoint on Yes makes it undoable although the question says
// otherwise.
void erase_all_layers(CommandContext& context);

// "原点左上" and "原点変更" (to the last pointer move).
void origin_to_top_left(CommandContext& context);
void origin_to_pointer(CommandContext& context);

// "横モード" and "縦モード": only from the other layout. The client area is fitted to the new
// frame, which repaints the window; no point moves.
void to_landscape_layout(CommandContext& context);
void to_portrait_layout(CommandContext& context);

}  // namespace sorami
