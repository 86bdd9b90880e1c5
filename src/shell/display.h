// The repaint: the client area drawn afresh from the document whenever the platform asks for it
// (the paint message). It replaces all the feedback the tools drew since the last one, and
// reads the model without changing it, the tools' pen and current position included.
#pragma once

#include <memory>

#include "document/document.h"
#include "document/saved_drawing.h"
#include "drawout/draw_out.h"
#include "history/undo_journal.h"
#include "platform/ground.h"
#include "platform/window_system.h"
#include "raster/surface.h"
#include "services/pens.h"
#include "services/shell_state.h"
#include "storage/key_bindings.h"
#include "storage/settings_record.h"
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
  const KeyNames& key_names;
  const Pens& pens;
  const SavedDrawing& saved_drawing;  // its name and changed mark
};

struct DisplayCache;

class Display final : public CanvasRedraw {
 public:
  Display(Surface& window_surface, TextRenderer& text_renderer, const DisplaySources& sources);
  ~Display() override;
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  // The paint message, in this order: the surface cleared white; the status texts; the frame of
  // the layout with its hint line; the origin marker while the work buffer has points; with
  // vertex_display on the centre cross; the other visible layers in the grey pen; the active
  // layer from the work buffer in the line pen, with vertex_display on its vertex marks. Every
  // repaint draws through a drawing context of its own that starts from the defaults.
  // Between repaints the display keeps the other layers' picture and what the active layer
  // drew, so that a repaint draws again only what changed, and tells the surface so (its
  // unpresented rectangle) for the window to show.
  void repaint();
  // The same picture drawn from nothing, every step in its order, keeping nothing: the
  // measure the kept pictures are held to.
  void repaint_whole();

  // The same repaint at once, as with vertex_display off, for the hatch fill's flood.
  void redraw_canvas() override;

  // The journal's status line drawn straight onto the surface after a checkpoint, without
  // waiting for a repaint; the tools' pen and position stay theirs.
  void show_undo_status();

 private:
  void draw(bool vertex_display);
  Rect take_back_active(int from, Rect surface);
  void draw_whole(bool vertex_display);
  void finish(Rect earlier, Rect changed);
  Rect marker_rect() const;
  Rect cross_rect() const;

  Surface& surface_;
  TextRenderer& text_renderer_;
  DisplaySources sources_;
  std::unique_ptr<DisplayCache> cache_;
};

}  // namespace sorami
