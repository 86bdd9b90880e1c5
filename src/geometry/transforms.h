// Whole-layer transforms of the work buffer: flips, moves, scaling, rotation by the step angle,
// quarter turns, and carrying a drawing between the landscape and the portrait layout. Pens and
// counts never change; which transforms move the origin marker is said for each. The centre
// and the mirror lines are those of the current layout, in the points' own coordinates (the
// layer offset is not taken into account).
#pragma once

#include "document/document.h"
#include "services/services.h"
#include "services/settings_record.h"
#include "services/shell_state.h"

namespace sorami {

inline constexpr int kMoveStep = 8;  // pixels, the move keys
inline constexpr double kShrinkFactor = 0.95;
// This decimal literal, not 1 / 0.95 (1.0526315789473684): shrinking and enlarging do not
// cancel exactly.
inline constexpr double kEnlargeFactor = 1.05263157894;

// x := (W + 100) - x in both layouts.
void flip_horizontal(Document& document, const Settings& settings);
// y := (H + 100) - y in landscape, (W + 100) - y in portrait.
void flip_vertical(Document& document, const Settings& settings, const ShellState& shell);
void move_marker(Document& document, int dx, int dy);
// Moves the active layer on screen and in the replay; its points stay as they are.
void move_layer(Document& document, int dx, int dy);
// The origin marker and every point.
void shift_all(Document& document, int dx, int dy);
// Every point; the origin marker stays.
void shift_points(Document& document, double dx, double dy);
void swap_axes(Document& document);
// p := c + (p - c) s for every point and for the origin marker.
void scale_about_centre(Document& document, const Settings& settings, const ShellState& shell,
                        double s);
// x and y scaled apart about the centre; the origin marker ends where it was.
void scale_axes(Document& document, const Settings& settings, const ShellState& shell, double sx,
                double sy);
// Turns (x, y) about (0, 0) by a: with y growing downward, a positive a turns counter-clockwise
// on screen.
void rotate_vector(double& x, double& y, double a);
// Every point about the centre; the origin marker stays.
void rotate_about_centre(Document& document, const Settings& settings, const ShellState& shell,
                         double a);
// Quarter turns on screen about the centre, counter-clockwise and clockwise; the origin
// marker stays.
void rotate_left_90(Document& document, const Settings& settings, const ShellState& shell);
void rotate_right_90(Document& document, const Settings& settings, const ShellState& shell);
// Turn the landscape field a quarter clockwise onto the portrait field, or back, and switch
// the layout. They beep and request the checkpoint themselves.
void convert_to_portrait(Document& document, Services& services);
void convert_to_landscape(Document& document, Services& services);

// The key functions. Each repaints afterwards; which request a checkpoint first is said for
// each. The layout conversions rely on the window's resize for the repaint.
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
// "縦モード移" only in landscape, "横モード移" only in portrait.
void to_portrait_command(Document& document, Services& services);
void to_landscape_command(Document& document, Services& services);

}  // namespace sorami
