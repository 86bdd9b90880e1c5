// Platform's grab_trigger_keys and take_replay_keys: passive key grabs on the root window, so
// that the draw-out keys, and while a replay runs Esc, Up and Down, reach no other program. The
// grabs live on a connection of their own, read on the GUI thread only to throw the grabbed key
// events away; XQueryKeymap still reports the keys, so the monitor sees them as before. Closing the
// connection lets go of every grab. The server tells every client of a keyboard remap: this
// connection hears it, so the keymap is read again here and the grabs move to the new keycodes.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "platform/input.h"
#include "platform/qt/keymap_x11.h"

class QSocketNotifier;
struct _XDisplay;  // NOLINT(bugprone-reserved-identifier): Xlib's own name for Display

namespace sorami::qt {

class TriggerKeysX11 {
 public:
  explicit TriggerKeysX11(Keymap& keymap);
  ~TriggerKeysX11();  // ungrabs and closes the connection
  TriggerKeysX11(const TriggerKeysX11&) = delete;
  TriggerKeysX11& operator=(const TriggerKeysX11&) = delete;

  // GUI thread. Replaces the trigger grabs made before; returns the chords another program
  // holds on some keycode of theirs.
  std::vector<KeyChord> grab(std::span<const KeyChord> chords);
  // GUI thread. Takes the replay's keys, or gives them back.
  void take_replay_keys(bool on);

 private:
  struct Grab {
    int keycode = 0;
    unsigned int modifiers = 0;
  };
  // The chords another program holds.
  std::vector<KeyChord> grab_chords(std::span<const KeyChord> chords, std::vector<Grab>& grabs);
  void ungrab(std::vector<Grab>& grabs);
  void discard_events();
  void follow_remap();

  Keymap& keymap_;
  _XDisplay* display_ = nullptr;
  std::unique_ptr<QSocketNotifier> reader_;
  std::vector<KeyChord> chords_;  // the trigger chords, for a remap
  bool replay_keys_taken_ = false;
  int xkb_event_ = -1;  // XKB's event code; -1 without XKB
  std::vector<Grab> grabs_;
  std::vector<Grab> replay_grabs_;
};

}  // namespace sorami::qt
