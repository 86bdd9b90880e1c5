// The draw-out keys grabbed on the root window for every state of the lock keys.
#include "platform/qt/trigger_keys_x11.h"

// Qt's headers before Xlib's, whose macros (Bool, Status) would break them.
#include <QSocketNotifier>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/Xutil.h>

#include <array>
#include <cstdio>
#include <string>

#include "platform/qt/key_state_x11.h"

namespace sorami::qt {
namespace {

// A grab matches its modifiers exactly, so Caps Lock and Num Lock (Mod2 on every common
// keyboard map) would each let the key through; every combination of the two is grabbed.
constexpr std::array<unsigned int, 4> kLockStates = {0, LockMask, Mod2Mask, LockMask | Mod2Mask};

// Xlib reports an error through one process-wide handler without a context pointer; the grab
// counts the refusals of its own connection on the thread that grabs.
thread_local Display* grabbing_display = nullptr;
thread_local int refused_grabs = 0;

int count_refusal(Display* display, XErrorEvent* error) {
  if (display == grabbing_display && error->request_code == X_GrabKey) ++refused_grabs;
  return 0;
}

std::string chord_text(Display* display, int keycode, const KeyChord& chord) {
  std::string text;
  if (chord.ctrl) text += "Ctrl+";
  if (chord.shift) text += "Shift+";
  const KeySym symbol = XkbKeycodeToKeysym(display, static_cast<KeyCode>(keycode), 0, 0);
  const char* name = symbol == NoSymbol ? nullptr : XKeysymToString(symbol);
  text += name ? name : "keycode " + std::to_string(keycode);
  return text;
}

}  // namespace

TriggerKeysX11::TriggerKeysX11(Keymap& keymap) : keymap_(keymap), display_(XOpenDisplay(nullptr)) {
  if (!display_) return;
  // A client that uses XKB (Xlib does as it opens) hears of a remap only as XKB's map event.
  int opcode = 0;
  int error_base = 0;
  int major = XkbMajorVersion;
  int minor = XkbMinorVersion;
  if (XkbQueryExtension(display_, &opcode, &xkb_event_, &error_base, &major, &minor)) {
    XkbSelectEvents(display_, XkbUseCoreKbd, XkbMapNotifyMask, XkbMapNotifyMask);
  } else {
    xkb_event_ = -1;
  }
  reader_ = std::make_unique<QSocketNotifier>(ConnectionNumber(display_), QSocketNotifier::Read);
  QObject::connect(reader_.get(), &QSocketNotifier::activated, [this] { discard_events(); });
}

TriggerKeysX11::~TriggerKeysX11() {
  if (!display_) return;
  reader_.reset();
  ungrab(grabs_);
  ungrab(replay_grabs_);
  XCloseDisplay(display_);
}

std::vector<KeyChord> TriggerKeysX11::grab(std::span<const KeyChord> chords) {
  if (!display_) return {};
  chords_.assign(chords.begin(), chords.end());
  ungrab(grabs_);
  return grab_chords(chords, grabs_);
}

// What the replay reads: Esc stops it, Up and Down change its speed. In a paint program Esc
// would open a dialog the replay then clicks into, and Up would scroll the canvas under it.
void TriggerKeysX11::take_replay_keys(bool on) {
  if (!display_) return;
  replay_keys_taken_ = on;
  ungrab(replay_grabs_);
  if (!on) return;
  const KeyChord keys[] = {{vk::kEscape}, {vk::kUp}, {vk::kDown}};
  grab_chords(keys, replay_grabs_);
}

std::vector<KeyChord> TriggerKeysX11::grab_chords(std::span<const KeyChord> chords,
                                                  std::vector<Grab>& grabs) {
  const Window root = DefaultRootWindow(display_);
  std::vector<KeyChord> refused;
  XSync(display_, False);
  grabbing_display = display_;
  refused_grabs = 0;
  XErrorHandler previous = XSetErrorHandler(count_refusal);
  for (const KeyChord& chord : chords) {
    const unsigned int modifiers = (chord.shift ? ShiftMask : 0U) | (chord.ctrl ? ControlMask : 0U);
    for (const int keycode : keymap_.keycodes(chord.virtual_key)) {
      const int refused_before = refused_grabs;
      for (const unsigned int lock : kLockStates) {
        XGrabKey(display_, keycode, modifiers | lock, root, False, GrabModeAsync, GrabModeAsync);
      }
      XSync(display_, False);
      const bool known = !refused.empty() && refused.back() == chord;
      if (refused_grabs != refused_before && !known) refused.push_back(chord);
      for (const unsigned int lock : kLockStates) grabs.push_back({keycode, modifiers | lock});
    }
  }
  XSetErrorHandler(previous);
  grabbing_display = nullptr;
  return refused;
}

void TriggerKeysX11::ungrab(std::vector<Grab>& grabs) {
  const Window root = DefaultRootWindow(display_);
  for (const Grab& grab : grabs) XUngrabKey(display_, grab.keycode, grab.modifiers, root);
  grabs.clear();
  XSync(display_, False);
}

void TriggerKeysX11::discard_events() {
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    if (event.type == MappingNotify && event.xmapping.request == MappingKeyboard) {
      XRefreshKeyboardMapping(&event.xmapping);
      follow_remap();
    } else if (xkb_event_ >= 0 && event.type == xkb_event_ &&
               reinterpret_cast<const XkbAnyEvent&>(event).xkb_type == XkbMapNotify) {
      follow_remap();  // Xlib has read the new map for itself
    }
  }
}

// The grabs were made on the old keycodes: they are let go by those, then made on the new ones.
void TriggerKeysX11::follow_remap() {
  keymap_.replace(read_keyboard_mapping(display_));
  ungrab(grabs_);
  // No window to say it in from here: the log has it.
  for (const KeyChord& chord : grab_chords(chords_, grabs_)) {
    for (const int keycode : keymap_.keycodes(chord.virtual_key)) {
      std::fprintf(stderr, "Sorami: after the keyboard remap another program holds %s.\n",
                   chord_text(display_, keycode, chord).c_str());
    }
  }
  take_replay_keys(replay_keys_taken_);
}

}  // namespace sorami::qt
