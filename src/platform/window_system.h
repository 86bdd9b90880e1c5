// The main window and the screen it shows on: the messages the window procedure receives, the
// menu and accelerators handed over at creation, presenting the surface, drawing text, and
// what lies where on the screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ground.h"
#include "platform/screen_layout.h"
#include "platform/shown_text.h"

namespace sorami {

enum class MessageKind {
  Created,    // the main window exists
  Destroyed,  // the main window is gone; the shell ends the event loop
  // The user asks to close the main window (its close button, the window manager's close); the
  // shell decides whether to destroy it. A signal or a lost display destroys it unasked.
  CloseRequested,
  Paint,        // redraw the window surface from the document
  KeyDown,      // key: Windows virtual-key code 0..255, auto-repeats included
  KeyUp,        // key: as KeyDown, once at the release; only the canvas's cursor follows it
  Command,      // command: a menu or accelerator identifier
  PointerMove,  // x, y: client coordinates
  ButtonDown,   // left button pressed, x, y: client coordinates
  ButtonUp,     // left button released, x, y: client coordinates
};

struct Message {
  MessageKind kind = MessageKind::Paint;
  int key = 0;
  int command = 0;
  int x = 0;
  int y = 0;
};

// The window procedure. The backend calls it on the window thread, one message at a time.
// The sink presents the surface itself, once at the end of each message it handles
// (WindowSystem::present); the backend never presents on its own.
class MessageSink {
 public:
  virtual ~MessageSink() = default;
  virtual void handle_message(const Message& message) = 0;
};

// What the shell hands over when it creates the main window: its menu bar, its accelerators,
// its icons and its first size.
enum class MenuItemKind { Command, Separator, Popup };

// One item of the menu bar, addressed by its position. A popup's items are its children.
struct MenuItem {
  MenuItemKind kind = MenuItemKind::Command;
  std::string_view text;            // UTF-8, with "&" before a mnemonic letter
  int command = 0;                  // for Command items
  bool disabled = false;            // shown but cannot be chosen
  std::span<const MenuItem> items;  // for Popup items
};

// Alt (when alt is set) with a typed character gives a command.
struct Accelerator {
  bool alt = false;
  char32_t character = 0;
  int command = 0;
};

// A two-colour cursor, one text per row of pixels: 'X' black, '.' white, any other character
// clear. Every row has the same length; at most 32 by 32.
struct CursorPicture {
  std::span<const std::string_view> rows;
  Point hotspot;
};

// How the pointer looks over the canvas.
enum class CanvasCursor { Arrow, Eraser };

struct WindowDescription {
  std::string_view title;
  std::string_view class_name;
  std::span<const MenuItem> menu_bar;  // the top-level popups in order
  std::span<const Accelerator> accelerators;
  std::span<const std::byte> large_icon_png;  // 32 x 32, the window's and the about box's
  std::span<const std::byte> small_icon_png;  // 16 x 16
  Size client;
  MessageSink* sink = nullptr;
  CursorPicture eraser_cursor;  // over the canvas while Shift erases
  // The language of the backend's own texts: the toolkit's buttons, its notices, the overlay.
  Language language = Language::Japanese;
};

// Draws text into a pixel buffer, always aliased (the hatch fill floods the surface and must
// see only the text colour and the background). The backend provides the real one.
class TextRenderer {
 public:
  virtual ~TextRenderer() = default;
  // Top-left corner at (x, y); an opaque background fills the text's box first. Returns that
  // box: nothing outside it is written.
  virtual Rect draw_text(MutablePixelView target, int x, int y, std::string_view utf8,
                         std::uint32_t text_colour, std::uint32_t background_colour) = 0;
};

class WindowSystem {
 public:
  virtual ~WindowSystem() = default;

  // The monitors, where the pointer can go. Any.
  virtual ScreenLayout screen_layout() = 0;
  // The top-level window that shows at a screen position (a window manager's frame counts as
  // its window's); 0 where only the desktop is. Monitor.
  virtual std::uint64_t top_level_window_at(Point position) = 0;

  // Creates and shows the main window with its menu bar, accelerators and a client area of
  // the given size; false when it cannot be made. Window.
  virtual bool create_main_window(const WindowDescription& description) = 0;
  // Runs the event loop until end_event_loop; returns its exit code. Window.
  virtual int run_event_loop() = 0;
  // Makes run_event_loop return with the code once the current message is handled. Window.
  virtual void end_event_loop(int exit_code) = 0;
  // Destroys the main window; the sink receives Destroyed. Window.
  virtual void destroy_main_window() = 0;
  // Asks for a Paint message for the whole client area. Any; posted, returns at once.
  virtual void request_repaint() = 0;
  // Sets the window title. Any; posted, returns at once.
  virtual void set_title(std::string_view utf8) = 0;
  // Fits the window so that its client area has the size, and raises it to the top. Any; from
  // the monitor it waits until applied.
  virtual void fit_client_area(Size size) = 0;
  // Pushes the window to the bottom of the stack and shrinks it to 100 x 32 outside, keeping
  // its position, so replayed events land on the window below. Any; waits until applied.
  virtual void lower_and_shrink() = 0;
  // The client area's current size. Window.
  virtual Size client_size() = 0;
  // Sets the whole state of one menu item, addressed by positions from the menu bar down
  // (top-level popup, inner popups, item): checked or plain, and enabled either way. Window.
  virtual void set_menu_item_checked(std::span<const int> position_path, bool checked) = 0;
  // Shows the key that does what the item does beside its text, as the system's menus show a
  // shortcut ("Ctrl+Shift+L"); empty shows none. Only shows it: the key goes to the window as
  // any key does. A path that leads nowhere changes nothing. Window.
  virtual void set_menu_item_shortcut(std::span<const int> position_path,
                                      std::string_view utf8) = 0;
  // Redraws the menu bar after check marks changed. Window.
  virtual void redraw_menu_bar() = 0;
  // The pointer's look over the canvas from now on: the system's arrow, or the description's
  // eraser cursor. Window.
  virtual void set_canvas_cursor(CanvasCursor cursor) = 0;
  // Shows the changed rectangle of the window surface on the screen; the rest of the window
  // keeps what it showed. The shell calls it once at the end of every message it handles, an
  // empty rectangle when nothing changed; the backend never presents on its own, and an
  // exposure of the window shows the surface last presented, which stays valid until the next
  // present. Window.
  virtual void present(PixelView surface, Rect changed) = 0;
  // Draws text into the window surface. Window.
  virtual TextRenderer& text_renderer() = 0;
};

}  // namespace sorami
