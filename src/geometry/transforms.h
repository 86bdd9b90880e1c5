// Whole-layer transforms of the work buffer: flips, moves, scaling, rotation by the step angle,
// quarter turns, and carrying a drawing between the landscape and the portrait layout. Pens and
// counts never change; which transforms move the origin marker is said for each. The centre
// and the mirror lines are those of the current layout, in the points' own coordinates (the
// layer offset is not taken into account).
#pragma once

#include "document/document.h"

namespace sorami {

// The canvas the transforms work in: its size and the layout in force.
struct CanvasField {
  int width = 0;
  int height = 0;
  bool portrait = false;
};

inline constexpr int kMoveStep = 8;  // pixels, the move keys
inline constexpr double kShrinkFactor = 0.95;
// This decimal literal, not 1 / 0.95 (1.0526315789473684): shrinking and enlarging do not
// cancel exactly.
inline constexpr double kEnlargeFactor = 1.05263157894;

// x := (W + 100) - x in both layouts.
void flip_horizontal(Document& document, const CanvasField& field);
// y := (H + 100) - y in landscape, (W + 100) - y in portrait.
void flip_vertical(Document& document, const CanvasField& field);
void move_marker(Document& document, int dx, int dy);
// Moves the active layer on screen and in the replay; its points stay as they are.
void move_layer(Document& document, int dx, int dy);
// The origin marker and every point.
void shift_all(Document& document, int dx, int dy);
// Every point; the origin marker stays.
void shift_points(Document& document, double dx, double dy);
void swap_axes(Document& document);
// p := c + (p - c) s for every point and for the origin marker.
void scale_about_centre(Document& document, const CanvasField& field, double s);
// x and y scaled apart about the centre; the origin marker ends where it was.
void scale_axes(Document& document, const CanvasField& field, double sx, double sy);
// Turns (x, y) about (0, 0) by a: with y growing downward, a positive a turns counter-clockwise
// on screen.
void rotate_vector(double& x, double& y, double a);
// Every point about the centre; the origin marker stays.
void rotate_about_centre(Document& document, const CanvasField& field, double a);
// Quarter turns on screen about the centre, counter-clockwise and clockwise; the origin
// marker stays.
void rotate_left_90(Document& document, const CanvasField& field);
void rotate_right_90(Document& document, const CanvasField& field);
// Turn the landscape field a quarter clockwise onto the portrait field, or back; the layout
// itself is the caller's to switch.
void convert_to_portrait(Document& document, const CanvasField& landscape);
void convert_to_landscape(Document& document, const CanvasField& portrait);

}  // namespace sorami
