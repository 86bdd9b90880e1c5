/*
 * Acts on the X server as a second program would: input goes in as XTest requests, and results
 * come back as pixels, geometry, stacking order and events. Everything runs over one Xlib
 * connection, held from constructor to destructor. Calls that inject input, remap or grab keys, or
 * set the focus end in XSync, so the server has handled them on return, though other clients may
 * not have read their events yet. The two event readers take from the same queue and drop what
 * does not match, so reading for one window loses events waiting for another.
 */
#include "x_client.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <poll.h>
#include <algorithm>

#include <chrono>
#include <stdexcept>

namespace sorami::test {

// A null name makes Xlib use the DISPLAY environment variable.
XClient::XClient() : display_(XOpenDisplay(nullptr)) {
  if (!display_) throw std::runtime_error("the test cannot open the X display");
}

XClient::~XClient() {
  for (const unsigned long window : windows_) XDestroyWindow(display_, window);
  XCloseDisplay(display_);
}

// Gives 0 when no key has the symbol. The shift level is lost: on a US layout XK_plus and XK_equal
// give the same keycode, so a caller who needs the shifted symbol must press Shift as well.
int XClient::keycode(std::uint32_t keysym) const {
  return XKeysymToKeycode(display_, keysym);
}

void XClient::key(std::uint32_t keysym, bool down) {
  XTestFakeKeyEvent(display_, static_cast<unsigned int>(keycode(keysym)), down, CurrentTime);
  XSync(display_, False);
}

void XClient::keycode_event(int keycode, bool down) {
  XTestFakeKeyEvent(display_, static_cast<unsigned int>(keycode), down, CurrentTime);
  XSync(display_, False);
}

std::vector<std::uint32_t> XClient::symbols(int keycode) {
  int per_keycode = 0;
  KeySym* row = XGetKeyboardMapping(display_, static_cast<KeyCode>(keycode), 1, &per_keycode);
  std::vector<std::uint32_t> result;
  for (int i = 0; row && i < per_keycode; ++i) {
    // Rows are padded with NoSymbol to a common length. Dropping those entries makes an unused key
    // come back empty, but an index in the result is then not always the shift level: a, NoSymbol,
    // b becomes a, b.
    if (row[i] != NoSymbol) result.push_back(static_cast<std::uint32_t>(row[i]));
  }
  if (row) XFree(row);
  return result;
}

void XClient::remap(int keycode, const std::vector<std::uint32_t>& symbols) {
  std::vector<KeySym> row(symbols.begin(), symbols.end());
  // The request needs at least one symbol per keycode, so a key is cleared with a row holding just
  // NoSymbol.
  if (row.empty()) row.push_back(NoSymbol);
  XChangeKeyboardMapping(display_, keycode, static_cast<int>(row.size()), row.data(), 1);
  XSync(display_, False);
}

int XClient::unmapped_keycode(int below) {
  int first = 0;
  int last = 0;
  XDisplayKeycodes(display_, &first, &last);
  // Searches downwards from the smaller of the server's last keycode and below - 1. Passing a
  // found keycode back as below gives the next free one. Returning 0 is unambiguous, since X
  // keycodes start at 8.
  for (int keycode = std::min(last, below - 1); keycode >= first; --keycode) {
    if (symbols(keycode).empty()) return keycode;
  }
  return 0;
}

void XClient::button(unsigned int button, bool down) {
  XTestFakeButtonEvent(display_, button, down, CurrentTime);
  XSync(display_, False);
}

std::vector<std::uint32_t> XClient::screen_pixels(int x, int y, int width, int height) {
  std::vector<std::uint32_t> pixels;
  // The rectangle must lie within the screen; otherwise the server answers with an error, on which
  // Xlib's default handler ends the program.
  XImage* image =
      XGetImage(display_, DefaultRootWindow(display_), x, y, static_cast<unsigned int>(width),
                static_cast<unsigned int>(height), AllPlanes, ZPixmap);
  if (!image) return pixels;
  pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      // Masks off the bits above the 24 colour bits, so that pixels compare equal to 0x00RRGGBB
      // values.
      pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, column, row)) & 0xFFFFFFu);
    }
  }
  // Frees the pixel data along with the image.
  XDestroyImage(image);
  return pixels;
}

// The position is relative to the parent, so for a window inside a window manager's frame it is
// not the screen position. The size leaves out the border.
WindowGeometry XClient::geometry(unsigned long window) {
  XWindowAttributes attributes{};
  XGetWindowAttributes(display_, window, &attributes);
  return {attributes.x, attributes.y, attributes.width, attributes.height};
}

std::vector<unsigned long> XClient::stacking() {
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  std::vector<unsigned long> order;
  if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) {
    order.assign(children, children + count);
    XFree(children);
  }
  return order;
}

// Climbs parent by parent until the next one is the root. A client window inside a frame yields
// the frame; the root itself, whose parent is 0, yields itself.
unsigned long XClient::top_level(unsigned long window) {
  for (;;) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display_, window, &root, &parent, &children, &count)) return window;
    if (children) XFree(children);
    if (parent == root || parent == 0) return window;
    window = parent;
  }
}

unsigned long XClient::create_window(int x, int y, int width, int height, bool managed) {
  const int screen = DefaultScreen(display_);
  XSetWindowAttributes attributes{};
  // Override-redirect tells a window manager to leave the window's place and stacking alone.
  attributes.override_redirect = managed ? False : True;
  attributes.background_pixel = WhitePixel(display_, screen);
  attributes.event_mask =
      ButtonPressMask | ButtonReleaseMask | PointerMotionMask | StructureNotifyMask | KeyPressMask;
  const Window window =
      XCreateWindow(display_, DefaultRootWindow(display_), x, y, static_cast<unsigned int>(width),
                    static_cast<unsigned int>(height), 0, CopyFromParent, InputOutput,
                    CopyFromParent, CWOverrideRedirect | CWBackPixel | CWEventMask, &attributes);
  windows_.push_back(window);
  XMapRaised(display_, window);
  XEvent event;
  // Blocks until the window is mapped, which a window manager may delay; focus() needs a viewable
  // window. Only structure events of this window are taken from the queue here.
  do {
    XWindowEvent(display_, window, StructureNotifyMask, &event);
  } while (event.type != MapNotify);
  return window;
}

void XClient::grab_key(int keycode) {
  // Modifiers of 0 match only when none is active, so the key with Shift or Num Lock on still goes
  // to the other clients.
  XGrabKey(display_, keycode, 0, DefaultRootWindow(display_), False, GrabModeAsync, GrabModeAsync);
  XSync(display_, False);
}

void XClient::focus(unsigned long window) {
  XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
  XSync(display_, False);
}

// Collects for the whole timeout, even after presses have arrived.
std::vector<int> XClient::key_presses(unsigned long window, int timeout_ms) {
  std::vector<int> keycodes;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (std::chrono::steady_clock::now() < deadline) {
    // XNextEvent would block on an empty queue, so the socket is polled for at most 10 ms at a
    // time and the deadline is checked again.
    if (!XPending(display_)) {
      pollfd ready{ConnectionNumber(display_), POLLIN, 0};
      poll(&ready, 1, 10);
      continue;
    }
    XEvent event;
    XNextEvent(display_, &event);
    if (event.type == KeyPress && event.xkey.window == window) {
      keycodes.push_back(static_cast<int>(event.xkey.keycode));
    }
  }
  return keycodes;
}

// Returns early at the first release. If the last record is not a Release, the time ran out.
std::vector<PointerEventRecord> XClient::pointer_events_until_release(unsigned long window,
                                                                      int timeout_ms) {
  std::vector<PointerEventRecord> records;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (std::chrono::steady_clock::now() < deadline) {
    if (!XPending(display_)) {
      pollfd ready{ConnectionNumber(display_), POLLIN, 0};
      poll(&ready, 1, 10);
      continue;
    }
    XEvent event;
    XNextEvent(display_, &event);
    if (event.xany.window != window) continue;
    switch (event.type) {
      case MotionNotify:
        records.push_back({PointerEventRecord::Kind::Motion, event.xmotion.x, event.xmotion.y, 0,
                           event.xmotion.state});
        break;
      case ButtonPress:
        // The state is the one before the event: in a plain left click the press has no button bit
        // set, while its release has Button1Mask.
        records.push_back({PointerEventRecord::Kind::Press, event.xbutton.x, event.xbutton.y,
                           event.xbutton.button, event.xbutton.state});
        break;
      case ButtonRelease:
        records.push_back({PointerEventRecord::Kind::Release, event.xbutton.x, event.xbutton.y,
                           event.xbutton.button, event.xbutton.state});
        return records;
      default:
        break;
    }
  }
  return records;
}

}  // namespace sorami::test
