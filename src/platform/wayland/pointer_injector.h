// The replay's hand on the compositor, whichever route this compositor grants: the pointer
// moved absolutely over the output layout and the left button, each step sent the moment it is
// made. wlroots' virtual pointer (virtual_pointer.h), KWin's fake input (kwin_fake_input.h) and
// mutter's RemoteDesktop over D-Bus (the Qt backend's remote_desktop.h) stand behind it.
#pragma once

namespace sorami::wayland {

class PointerInjector {
 public:
  virtual ~PointerInjector() = default;
  // To the point in layout coordinates, kept inside the layout as a real pointer is.
  virtual void move(int x, int y) = 0;
  virtual void set_left_button(bool down) = 0;
  // Makes the calling thread's device now, without moving, where a seat without a pointer
  // device (a headless compositor's) gains one by it, so the seat's pointer events reach us.
  virtual void make_ready() {}
};

}  // namespace sorami::wayland
