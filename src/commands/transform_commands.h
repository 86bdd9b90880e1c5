// The transform keys: flips, moves, scaling, rotations, the layout conversions and switches, and
// placing the origin marker. Each repaints afterwards (the layout's by the window's resize);
// which request a checkpoint first is said for each.
#pragma once

#include "commands/command_context.h"
#include "geometry/transforms.h"

namespace sorami {

// The canvas in the layout in force.
CanvasField canvas_field(const Services& services);

void flip_horizontal_command(Document& document, Services& services);  // "左右反転", checkpoint
void flip_vertical_command(Document& document, Services& services);    // "上下反転", checkpoint
// "全移動↑", "全移動↓", "全移動←", "全移動→" with (0, -8), (0, 8), (-8, 0), (8, 0); checkpoint.
void move_layer_command(Document& document, Services& services, int dx, int dy);
// "拡大" and "縮小" with kEnlargeFactor and kShrinkFactor; checkpoint.
void scale_about_centre_command(Document& document, Services& services, double s);
// "縦縮小", "縦拡大", "横縮小", "横拡大": no checkpoint; the change reaches the layer with the
// next one another action requests.
void scale_axes_command(Document& document, Services& services, double sx, double sy);
// "回5←" turns by minus the rotation step (clockwise on screen), "回5→" by plus; checkpoint.
void rotate_step_left_command(Document& document, Services& services);
void rotate_step_right_command(Document& document, Services& services);
// "回９０←" and "回９０→"; checkpoint.
void rotate_left_90_command(Document& document, Services& services);
void rotate_right_90_command(Document& document, Services& services);
// "縦モード移" only in landscape, "横モード移" only in portrait: the drawing turns with the
// layout; a beep and a checkpoint.
void to_portrait_command(Document& document, Services& services);
void to_landscape_command(Document& document, Services& services);

// "横モード" and "縦モード": only from the other layout. The client area is fitted to the new
// frame, which repaints the window; no point moves.
void to_landscape_layout(Services& services);
void to_portrait_layout(Services& services);

// "原点左上" and "原点変更" (to the last pointer move).
void origin_to_top_left(CommandContext& context);
void origin_to_pointer(CommandContext& context);

}  // namespace sorami
