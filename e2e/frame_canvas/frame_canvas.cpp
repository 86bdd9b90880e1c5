// The end-to-end tests' target that draws once per display frame, as a web page does: the
// pointer moves that arrive within one 16.7-ms frame are coalesced to the last of them, and a
// line is drawn from each frame's sample to the next while the button is down; a press or a
// release first takes the moves that came before it, as a browser dispatches them first.
// Usage: frame_canvas X Y WIDTH HEIGHT [DROP] (an unmanaged white window at that place; with
// DROP, every DROP-th stroke draws nothing, as a target that loses strokes).
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kFrame = std::chrono::microseconds(16667);

struct Stroke {
  bool down = false;
  bool dropped = false;
  int count = 0;
  bool have_pending = false;
  int pending_x = 0;
  int pending_y = 0;
  int last_x = 0;
  int last_y = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5 && argc != 6) {
    std::fputs("usage: frame_canvas X Y WIDTH HEIGHT [DROP]\n", stderr);
    return 2;
  }
  const int x = std::atoi(argv[1]);
  const int y = std::atoi(argv[2]);
  const auto width = static_cast<unsigned>(std::atoi(argv[3]));
  const auto height = static_cast<unsigned>(std::atoi(argv[4]));
  const int drop_every = argc == 6 ? std::atoi(argv[5]) : 0;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 1;
  const int screen = DefaultScreen(display);
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.background_pixel = WhitePixel(display, screen);
  attributes.event_mask = PointerMotionMask | ButtonPressMask | ButtonReleaseMask | ExposureMask;
  const Window window = XCreateWindow(display, RootWindow(display, screen), x, y, width, height, 0,
                                      CopyFromParent, InputOutput, CopyFromParent,
                                      CWOverrideRedirect | CWBackPixel | CWEventMask, &attributes);
  XStoreName(display, window, "frame_canvas");
  const Pixmap picture =
      XCreatePixmap(display, window, width, height, DefaultDepth(display, screen));
  const GC gc = XCreateGC(display, window, 0, nullptr);
  XSetForeground(display, gc, WhitePixel(display, screen));
  XFillRectangle(display, picture, gc, 0, 0, width, height);
  XSetForeground(display, gc, BlackPixel(display, screen));
  XMapRaised(display, window);
  XFlush(display);

  Stroke stroke;
  const auto line_to = [&](int to_x, int to_y) {
    if (!stroke.dropped) {
      XDrawLine(display, picture, gc, stroke.last_x, stroke.last_y, to_x, to_y);
      XDrawLine(display, window, gc, stroke.last_x, stroke.last_y, to_x, to_y);
    }
    stroke.last_x = to_x;
    stroke.last_y = to_y;
  };
  // The frame's sample: the last move since the previous one.
  const auto take_sample = [&] {
    if (stroke.have_pending && stroke.down) line_to(stroke.pending_x, stroke.pending_y);
    stroke.have_pending = false;
  };

  auto next_frame = Clock::now() + kFrame;
  pollfd wait{ConnectionNumber(display), POLLIN, 0};
  for (;;) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      switch (event.type) {
        case MotionNotify:
          stroke.have_pending = true;
          stroke.pending_x = event.xmotion.x;
          stroke.pending_y = event.xmotion.y;
          break;
        case ButtonPress:
          if (event.xbutton.button != Button1) break;
          take_sample();
          stroke.down = true;
          stroke.dropped = drop_every > 0 && ++stroke.count % drop_every == 0;
          stroke.last_x = event.xbutton.x;
          stroke.last_y = event.xbutton.y;
          if (!stroke.dropped) {
            XDrawPoint(display, picture, gc, stroke.last_x, stroke.last_y);
            XDrawPoint(display, window, gc, stroke.last_x, stroke.last_y);
          }
          break;
        case ButtonRelease:
          if (event.xbutton.button != Button1) break;
          take_sample();
          stroke.down = false;
          break;
        case Expose:
          XCopyArea(display, picture, window, gc, 0, 0, width, height, 0, 0);
          break;
        default:
          break;
      }
    }
    const auto now = Clock::now();
    if (now >= next_frame) {
      take_sample();
      XFlush(display);
      while (next_frame <= now) next_frame += kFrame;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(next_frame - Clock::now()).count();
    poll(&wait, 1, static_cast<int>(left < 0 ? 0 : left) + 1);
  }
}
