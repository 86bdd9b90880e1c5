/*
 * Runs the geometry functions as commands on the document, with the canvas size and orientation
 * taken from the services. Most go through transform_step, which fixes the order of checkpoint,
 * change and repaint. The layout commands instead flip portrait_mode themselves and end with
 * fit_canvas, and their order matters because canvas_field reads that flag.
 */
#include "commands/transform_commands.h"

namespace sorami {
namespace {

// The transforms that are an undo step of their own: the checkpoint, the change, the repaint.
template <typename Change>
void transform_step(Services& services, Change change) {
  // Requested while the drawing still has its old shape; after the change, the state to return to
  // would be gone.
  services.request_checkpoint();
  change(canvas_field(services));
  services.request_repaint();
}

}  // namespace

CanvasField canvas_field(const Services& services) {
  return {services.settings.canvas_width, services.settings.canvas_height,
          services.state.portrait_mode};
}

void flip_horizontal_command(Document& document, Services& services) {
  transform_step(services, [&](const CanvasField& field) { flip_horizontal(document, field); });
}

void flip_vertical_command(Document& document, Services& services) {
  transform_step(services, [&](const CanvasField& field) { flip_vertical(document, field); });
}

void move_layer_command(Document& document, Services& services, int dx, int dy) {
  // The field is ignored, as a shift by dx and dy does not depend on the canvas.
  transform_step(services, [&](const CanvasField&) { move_layer(document, dx, dy); });
}

void scale_about_centre_command(Document& document, Services& services, double s) {
  transform_step(services,
                 [&](const CanvasField& field) { scale_about_centre(document, field, s); });
}

void scale_axes_command(Document& document, Services& services, double sx, double sy) {
  // Bypasses transform_step, which would request a checkpoint, and so builds the field itself.
  scale_axes(document, canvas_field(services), sx, sy);
  services.request_repaint();
}

void rotate_step_left_command(Document& document, Services& services) {
  // With a rotation step of 5 this command passes -5.0 and its counterpart 5.0 to the same
  // function.
  const double step = services.settings.rotation_step;
  transform_step(services,
                 [&](const CanvasField& field) { rotate_about_centre(document, field, -step); });
}

void rotate_step_right_command(Document& document, Services& services) {
  const double step = services.settings.rotation_step;
  transform_step(services,
                 [&](const CanvasField& field) { rotate_about_centre(document, field, step); });
}

void rotate_left_90_command(Document& document, Services& services) {
  transform_step(services, [&](const CanvasField& field) { rotate_left_90(document, field); });
}

void rotate_right_90_command(Document& document, Services& services) {
  transform_step(services, [&](const CanvasField& field) { rotate_right_90(document, field); });
}

void to_portrait_command(Document& document, Services& services) {
  // A second conversion would turn a drawing that is already in portrait, so the command does
  // nothing then, not even beep.
  if (services.state.portrait_mode) return;
  // Taken before the flag changes: the conversion needs the canvas the points are on now, and
  // canvas_field would describe portrait one line later.
  const CanvasField landscape = canvas_field(services);
  services.state.portrait_mode = true;
  services.beep();
  services.request_checkpoint();
  convert_to_portrait(document, landscape);
  services.fit_canvas();
}

void to_landscape_command(Document& document, Services& services) {
  if (!services.state.portrait_mode) return;
  services.beep();
  services.request_checkpoint();
  // The flag is cleared only after this call, so canvas_field still describes the portrait canvas
  // the points lie on.
  convert_to_landscape(document, canvas_field(services));
  services.state.portrait_mode = false;
  services.fit_canvas();
}

void to_landscape_layout(Services& services) {
  // Only the layout changes here, not the points, so no checkpoint is requested.
  if (!services.state.portrait_mode) return;
  services.beep();
  services.state.portrait_mode = false;
  services.fit_canvas();
}

void to_portrait_layout(Services& services) {
  if (services.state.portrait_mode) return;
  services.state.portrait_mode = true;
  services.beep();
  services.fit_canvas();
}

void origin_to_top_left(CommandContext& context) {
  context.document.origin_marker = {50.0, 50.0};
  context.services.request_repaint();
}

void origin_to_pointer(CommandContext& context) {
  // The marker takes the window position as it is: a pointer at (120, 80) gives (120.0, 80.0).
  const Point pointer = context.gesture.pointer_window_pos;
  context.document.origin_marker = {static_cast<double>(pointer.x), static_cast<double>(pointer.y)};
  context.services.request_repaint();
}

}  // namespace sorami
