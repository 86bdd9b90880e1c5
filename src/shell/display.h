// The repaint: the client area drawn afresh from the document whenever the platform asks for it
// (the paint message). It replaces all the feedback the tools drew since the last one, and
// reads the model without changing it, the tools' pen and current position included.
#pragma once

#include "document/document.h"
#include "drawout/draw_out.h"
#include "history/undo_journal.h"
#include "platform/platform.h"
#include "raster/surface.h"
#include "services/pens.h"
#include "services/settings_record.h"
#include "services/shell_state.h"
#include "storage/key_bindings.h"
#include "tools/canvas_redraw.h"
#include "tools/gesture_state.h"

namespace sorami {

// What the repaint reads, and never writes.
struct DisplaySources {
  const Settings& settings;
  const ShellState& shell;
  const Document& document;
  const GestureState& gesture;
  const DrawOutState& draw_out;
  const UndoJournal& journal;
  const KeyBindingTable& key_bindings;
  const Pens& pens;
};

class Display final : public CanvasRedraw {
 public:
  Display(Surface& window_surface, TextRenderer& text_renderer, const DisplaySources& sources);

  // The paint message, in this order: the surface cleared white; the status texts; the frame of
  // the layout with its hint line; the origin marker while the work buffer has points; with
  // vertex_display on the centre cross; the other visible layers in the grey pen; the active
  // layer from the work buffer in the line pen, with vertex_display on its vertex marks. Every
  // repaint draws through a drawing context of its own that starts from the defaults.
  void repaint();

  // The same repaint at once, as with vertex_display off, for the hatch fill's flood.
  void redraw_canvas() override;

 private:
  void draw(bool vertex_display);

  Surface& surface_;
  TextRenderer& text_renderer_;
  DisplaySources sources_;
};

}  // namespace sorami
