// XTest behind the replay's pointer and button.
#include "platform/qt/injection_x11.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace sorami::qt {

// The extension is looked for once, on the constructing thread's connection. Without a display
// there, available_ stays false and both senders do nothing from then on.
InjectionX11::InjectionX11(XConnections& connections) : connections_(connections) {
  Display* display = connections_.for_this_thread();
  int event_base = 0;
  int error_base = 0;
  int major = 0;
  int minor = 0;
  available_ =
      display && XTestQueryExtension(display, &event_base, &error_base, &major, &minor) == True;
}

void InjectionX11::move_pointer(Point position) {
  Display* display = connections_.for_this_thread();
  if (!available_ || !display) return;
  // The last argument is a delay in milliseconds; CurrentTime is zero, so the motion is not held
  // back.
  XTestFakeMotionEvent(display, DefaultScreen(display), position.x, position.y, CurrentTime);
  XFlush(display);
}

void InjectionX11::set_left_button(bool down) {
  Display* display = connections_.for_this_thread();
  if (!available_ || !display) return;
  // True presses and False releases, so each press needs a later call with false.
  XTestFakeButtonEvent(display, 1, down ? True : False, CurrentTime);
  XFlush(display);
}

}  // namespace sorami::qt
