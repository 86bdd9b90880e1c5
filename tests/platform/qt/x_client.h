// The test's own X client: a connection apart from the platform's, which presses keys and
// buttons with XTest, reads the screen, and keeps a plain window of its own that logs the
// pointer and key events it receives.
#pragma once

#include <cstdint>
#include <vector>

struct _XDisplay;

namespace sorami::test {

struct PointerEventRecord {
  enum class Kind { Motion, Press, Release };
  Kind kind = Kind::Motion;
  int x = 0;  // window coordinates
  int y = 0;
  unsigned int button = 0;  // press and release
  unsigned int state = 0;   // the button and modifier mask before the event
};

struct WindowGeometry {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

class XClient {
 public:
  XClient();
  ~XClient();
  XClient(const XClient&) = delete;
  XClient& operator=(const XClient&) = delete;

  _XDisplay* display() const { return display_; }
  int keycode(std::uint32_t keysym) const;
  // XTest presses and releases, handled by the server when the call returns.
  void key(std::uint32_t keysym, bool down);
  void button(unsigned int button, bool down);
  // A press or release of the keycode itself, whatever its symbols are now.
  void keycode_event(int keycode, bool down);

  // The keycode's symbols, and a remap that gives it others (empty: none) for every client.
  std::vector<std::uint32_t> symbols(int keycode);
  void remap(int keycode, const std::vector<std::uint32_t>& symbols);
  // The highest keycode below the given one with no symbol; 0 when every one has some.
  int unmapped_keycode(int below = 256);

  // Screen pixels, 0x00RRGGBB, rows top-down.
  std::vector<std::uint32_t> screen_pixels(int x, int y, int width, int height);
  WindowGeometry geometry(unsigned long window);
  // The root's children, bottom first.
  std::vector<unsigned long> stacking();
  // The root's child that holds the window: the window itself, or a window manager's frame.
  unsigned long top_level(unsigned long window);

  // A mapped window at the screen position that selects pointer and key events. A managed one is
  // left to a window manager, if one runs, like any program's window; otherwise it stays where it
  // is put.
  unsigned long create_window(int x, int y, int width, int height, bool managed = false);
  // Takes the key without modifiers from every other client, on the root window.
  void grab_key(int keycode);
  // Gives the window the keyboard focus.
  void focus(unsigned long window);
  // The keycodes of the key presses the window receives within timeout_ms.
  std::vector<int> key_presses(unsigned long window, int timeout_ms);
  // The window's pointer events, until a release arrives or timeout_ms passes.
  std::vector<PointerEventRecord> pointer_events_until_release(unsigned long window,
                                                               int timeout_ms);

 private:
  _XDisplay* display_;
  std::vector<unsigned long> windows_;
};

}  // namespace sorami::test
