// The draw-out keys taken from every program: a grabbed chord never reaches the focused window,
// whatever lock keys are on, while the key-state read still sees the key down.
#include <QCoreApplication>

#include <X11/keysym.h>

#include <algorithm>
#include <string>
#include <vector>

#include "qt_test_support.h"

namespace sorami::test {
namespace {

using TriggerKeys = PlatformTest;

struct ChordCase {
  const char* name;
  std::vector<std::uint32_t> modifiers;  // held around the key, in order
  std::uint32_t keysym;
  int virtual_key;
  bool grabbed;
};

TEST_F(TriggerKeys, AGrabbedChordReachesNoWindowButReadsDownAndOthersPassThrough) {
  ASSERT_NE(x.keycode(XK_Pause), 0) << "the server's keyboard has a Pause key";
  const unsigned long window = x.create_window(0, 0, 200, 200);
  x.focus(window);
  const KeyChord chords[] = {{vk::kPause, false, false}, {'B', true, false}};
  platform.grab_trigger_keys(chords);

  const ChordCase cases[] = {
      {"Pause", {}, XK_Pause, vk::kPause, true},
      {"Shift+B", {XK_Shift_L}, XK_b, 'B', true},
      {"Shift+Pause, not grabbed", {XK_Shift_L}, XK_Pause, vk::kPause, false},
      {"B, not grabbed", {}, XK_b, 'B', false},
      {"C", {}, XK_c, 'C', false},
  };
  // Each chord with Caps Lock and Num Lock off, then each of them on, then both.
  const std::vector<std::uint32_t> lock_states[] = {
      {}, {XK_Caps_Lock}, {XK_Num_Lock}, {XK_Caps_Lock, XK_Num_Lock}};
  for (const std::vector<std::uint32_t>& locks : lock_states) {
    for (const std::uint32_t lock : locks) {
      x.key(lock, true);
      x.key(lock, false);
    }
    for (const ChordCase& c : cases) {
      const std::string where =
          std::string(c.name) + " with " + std::to_string(locks.size()) + " lock keys on";
      for (const std::uint32_t modifier : c.modifiers) x.key(modifier, true);
      x.key(c.keysym, true);
      EXPECT_TRUE(soon([&] { return platform.key_down_now(c.virtual_key); })) << where;
      x.key(c.keysym, false);
      for (const std::uint32_t modifier : c.modifiers) x.key(modifier, false);
      const std::vector<int> presses = x.key_presses(window, 100);
      const bool arrived =
          std::find(presses.begin(), presses.end(), x.keycode(c.keysym)) != presses.end();
      EXPECT_EQ(arrived, !c.grabbed) << where;
    }
    for (const std::uint32_t lock : locks) {  // off again
      x.key(lock, true);
      x.key(lock, false);
    }
  }

  // A new grab replaces the old one: Pause is the focused window's again.
  platform.grab_trigger_keys({});
  x.key(XK_Pause, true);
  x.key(XK_Pause, false);
  const std::vector<int> presses = x.key_presses(window, 100);
  EXPECT_NE(std::find(presses.begin(), presses.end(), x.keycode(XK_Pause)), presses.end());
}

// A chord another program holds is left to it and named for the shell to say; the grab goes
// on with the others.
TEST_F(TriggerKeys, AChordHeldByAnotherProgramIsLeftToItAndNamed) {
  XClient other;
  const int pause = other.keycode(XK_Pause);
  ASSERT_NE(pause, 0);
  other.grab_key(pause);
  const unsigned long window = x.create_window(0, 0, 200, 200);
  x.focus(window);
  const KeyChord chords[] = {{vk::kPause, false, false}, {'B', false, false}};
  EXPECT_EQ(platform.grab_trigger_keys(chords),
            (std::vector<KeyChord>{{vk::kPause, false, false}}));
  x.key(XK_b, true);
  x.key(XK_b, false);
  const std::vector<int> presses = x.key_presses(window, 100);
  EXPECT_EQ(std::find(presses.begin(), presses.end(), x.keycode(XK_b)), presses.end());
}

// While a replay runs Esc, Up and Down are the replay's alone; afterwards the focused window
// has them again.
TEST_F(TriggerKeys, TheReplaysKeysReachNoWindowWhileTakenAndReachItAfter) {
  const unsigned long window = x.create_window(0, 0, 200, 200);
  x.focus(window);
  for (const bool taken : {true, false}) {
    platform.take_replay_keys(taken);
    for (const std::uint32_t keysym : {XK_Escape, XK_Up, XK_Down}) {
      x.key(keysym, true);
      x.key(keysym, false);
      const std::vector<int> presses = x.key_presses(window, 100);
      const bool arrived =
          std::find(presses.begin(), presses.end(), x.keycode(keysym)) != presses.end();
      EXPECT_EQ(arrived, !taken) << "keysym " << keysym << (taken ? " taken" : " given back");
    }
  }
  x.key(XK_Escape, true);
  EXPECT_TRUE(soon([&] { return platform.key_down_now(vk::kEscape); })) << "still read";
  x.key(XK_Escape, false);
}

// Keys remapped while the program runs: the trigger grab (Pause) and the replay's (Esc) and the
// key reads move to the new keycodes, and the old keycodes are the focused window's again.
TEST_F(TriggerKeys, ARemapMovesTheGrabsAndTheKeyReadsToTheNewKeycodes) {
  struct Moved {
    std::uint32_t keysym;
    int virtual_key;
    int old_keycode = 0;
    int new_keycode = 0;
    std::vector<std::uint32_t> old_symbols;
  };
  Moved keys[] = {{XK_Pause, vk::kPause, 0, 0, {}}, {XK_Escape, vk::kEscape, 0, 0, {}}};
  int below = 256;
  for (Moved& key : keys) {
    key.old_keycode = x.keycode(key.keysym);
    key.new_keycode = x.unmapped_keycode(below);
    below = key.new_keycode;
    ASSERT_NE(key.old_keycode, 0);
    ASSERT_NE(key.new_keycode, 0) << "the server's keyboard has keycodes without symbols";
    key.old_symbols = x.symbols(key.old_keycode);
  }
  const unsigned long window = x.create_window(0, 0, 200, 200);
  x.focus(window);
  const KeyChord chords[] = {{vk::kPause, false, false}};
  platform.grab_trigger_keys(chords);
  platform.take_replay_keys(true);

  // The window thread hears of a remap through its event loop.
  const auto reads = [&](const Moved& key, bool down) {
    return soon([&] {
      QCoreApplication::processEvents();
      return platform.key_down_now(key.virtual_key) == down;
    });
  };
  const auto arrives = [&](int keycode) {
    x.keycode_event(keycode, true);
    x.keycode_event(keycode, false);
    const std::vector<int> presses = x.key_presses(window, 100);
    return std::find(presses.begin(), presses.end(), keycode) != presses.end();
  };
  for (const Moved& key : keys) {
    x.remap(key.new_keycode, {key.keysym});
    x.remap(key.old_keycode, {});
  }
  for (const Moved& key : keys) {
    x.keycode_event(key.new_keycode, true);
    EXPECT_TRUE(reads(key, true)) << key.keysym << ": the key read follows the new keycode";
    x.keycode_event(key.new_keycode, false);
    EXPECT_TRUE(reads(key, false)) << key.keysym;
  }
  x.key_presses(window, 100);  // what came before the new grabs
  for (const Moved& key : keys) {
    EXPECT_FALSE(arrives(key.new_keycode)) << key.keysym << ": the grab moved";
    EXPECT_TRUE(arrives(key.old_keycode)) << key.keysym << ": the old keycode was let go";
  }

  for (const Moved& key : keys) {
    x.remap(key.old_keycode, key.old_symbols);
    x.remap(key.new_keycode, {});
  }
  for (const Moved& key : keys) {
    x.keycode_event(key.old_keycode, true);
    EXPECT_TRUE(reads(key, true)) << key.keysym << " back where it was";
    x.keycode_event(key.old_keycode, false);
    EXPECT_TRUE(reads(key, false)) << key.keysym;
  }
  platform.take_replay_keys(false);
}

}  // namespace
}  // namespace sorami::test
