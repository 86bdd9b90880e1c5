// Everything a desktop program asks of the system, one concern to a header: the clock, the
// keyboard and mouse with the replay's injection, the window and the screen, the dialogs, the
// replay's overlay, reading the screen back, the sounds, and the files (a part of its own, which
// the command line uses without a window). Backends (fake/, qt/, win32/) implement every part and
// know nothing of the system behind them; code that needs one part takes that part alone.
//
// Threads: "window" is the GUI thread that runs the event loop and the window procedure;
// "monitor" is the hotkey monitor thread that also runs the replay; "any" is either. A monitor
// call on a window is marshalled to the GUI thread by the backend in the mode its comment gives.
#pragma once

#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/overlay.h"
#include "platform/screen_capture.h"
#include "platform/sound.h"
#include "platform/window_system.h"

namespace sorami {

// The whole of a desktop backend, for the composition root and the few places that truly need
// several parts at once. Its files are a part it holds, not one it is: the same implementation
// serves the window and the command line.
class Platform : public Clock,
                 public Input,
                 public WindowSystem,
                 public Dialogs,
                 public Overlay,
                 public ScreenCapture,
                 public Sound {
 public:
  virtual FileServices& files() = 0;
};

}  // namespace sorami
