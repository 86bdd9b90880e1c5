// Platform's overlay on Qt: the panel of text and the preview's outline, each a frameless,
// always-on-top tool window of our own that never takes the focus and lets every pointer event
// through (Qt's WindowTransparentForInput gives the X window an empty input shape). They bypass
// the window manager, so they stand exactly where they are put and are never framed, and they
// are raised again with every update, above whatever window a replayed click raised. The
// outline window is shaped to its lines, so only the lines cover the windows below.
#pragma once

#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

#include "platform/overlay.h"
#include "platform/shown_text.h"
#include "platform/wayland/overlay_surface.h"

namespace sorami::qt {

// The flags that make a window of ours pass every event to the windows below.
Qt::WindowFlags pass_through_window_flags();

class OverlayPanel final : public QWidget {
 public:
  explicit OverlayPanel(const QString& title);
  // Sets the text and moves the panel into its corner of the area (every monitor's box when
  // the area is empty).
  void show_text(const QString& text, bool warning, ScreenCorner corner, Rect area);
  // The same without showing the window (its picture goes elsewhere).
  void place_text(const QString& text, bool warning, ScreenCorner corner, Rect area);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
  bool warning_ = false;
};

class OverlayOutline final : public QWidget {
 public:
  explicit OverlayOutline(const QString& title);
  void show_lines(std::vector<ScreenLine> lines);
  // The same without showing the window; false when no line is on the screen.
  bool place_lines(std::vector<ScreenLine> lines);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<ScreenLine> lines_;  // relative to the window
};

// Both windows, made at their first use, on the GUI thread only. On Wayland, where a window
// of a client can neither place itself nor let the pointer through for sure, the windows are
// never shown: their pictures go to overlay surfaces of the layer shell instead.
class Overlay {
 public:
  // Without connections: the windows themselves (X11).
  explicit Overlay(wayland::Connections* wayland = nullptr);
  ~Overlay();
  Overlay(const Overlay&) = delete;
  Overlay& operator=(const Overlay&) = delete;

  // The windows' titles are said in the language, from the next window made on.
  void set_language(Language language) { language_ = language; }
  void show(const QString& text, ScreenCorner corner, Rect area, bool warning,
            std::vector<ScreenLine> outline);
  void hide();
  // For tests: the windows as they are now (null before their first use).
  OverlayPanel* panel() { return panel_.get(); }
  OverlayOutline* outline() { return outline_.get(); }

 private:
  // The windows, made at their first use.
  OverlayPanel& made_panel();
  OverlayOutline& made_outline();

  Language language_ = Language::Japanese;
  std::unique_ptr<OverlayPanel> panel_;
  std::unique_ptr<OverlayOutline> outline_;
  std::unique_ptr<wayland::OverlaySurface> panel_surface_;    // on Wayland
  std::unique_ptr<wayland::OverlaySurface> outline_surface_;  // on Wayland
};

}  // namespace sorami::qt
