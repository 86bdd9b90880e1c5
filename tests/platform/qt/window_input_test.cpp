// Keys and the mouse as the window procedure hears them: Qt's key events turned into
// key-downs with virtual-key codes and the key state as of each message, and the left
// button and the pointer over the canvas, from events Qt makes and from the X server.
#include <X11/keysym.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <vector>

#include "commands/menu_bar.h"
#include "qt_test_support.h"

namespace sorami {

// For the messages' comparisons and failure output, found beside Message.
bool operator==(const Message& a, const Message& b) {
  // A key-down built by key_down() leaves the command and coordinates at their defaults, so a
  // message that arrives with the right key but a stray position or command still compares
  // unequal.
  return a.kind == b.kind && a.key == b.key && a.command == b.command && a.x == b.x && a.y == b.y;
}

std::ostream& operator<<(std::ostream& out, const Message& m) {
  return out << "{kind " << static_cast<int>(m.kind) << " key " << m.key << " command " << m.command
             << " at " << m.x << "," << m.y << "}";
}

namespace test {
namespace {

using WindowInput = WindowTest;

// The arguments of one QKeyEvent in its constructor's order. auto_repeat comes last with a
// default, so most rows and calls can leave it out.
struct SentKey {
  QEvent::Type type;
  int qt_key;
  Qt::KeyboardModifiers modifiers;
  QString text;
  bool auto_repeat = false;
};

// One press as Qt makes it, without a keycode: the Qt key table decides.
struct KeyCase {
  const char* what;
  SentKey press;
  // Exactly what the sink must hold after the press, in order; empty when the key must not reach
  // it.
  std::vector<Message> messages;
};

Message key_down(int code) {
  Message message{MessageKind::KeyDown};
  message.key = code;
  return message;
}

Message key_up(int code) {
  Message message{MessageKind::KeyUp};
  message.key = code;
  return message;
}

Message command(int id) {
  Message message{MessageKind::Command};
  message.command = id;
  return message;
}

// Sends events straight to the canvas. sendEvent runs the handlers before it returns, so these
// tests read the sink and the key state at once, without wait_until.
class KeysFromQt : public WindowInput {
 protected:
  void send(const SentKey& key) {
    QKeyEvent event(key.type, key.qt_key, key.modifiers, key.text, key.auto_repeat);
    QCoreApplication::sendEvent(&window().canvas(), &event);
  }
};

// The code must come from the key, not the text: Ctrl+B carries the control character 0x02 and
// still has to give 'B'. The keypad flag matters too, as Key_1 with it gives 0x61 rather than '1'
// (0x31), while keypad Enter gives the plain 0x0D.
TEST_F(KeysFromQt, KeysBecomeKeyDownsAndKeyUpsExceptSystemKeys) {
  constexpr auto press = QEvent::KeyPress;
  constexpr auto release = QEvent::KeyRelease;
  const KeyCase cases[] = {
      {"B", {press, Qt::Key_B, Qt::NoModifier, "b"}, {key_down('B')}},
      {"Tab reaches the handler", {press, Qt::Key_Tab, Qt::NoModifier, "\t"}, {key_down(0x09)}},
      {"Shift", {press, Qt::Key_Shift, Qt::ShiftModifier, ""}, {key_down(0x10)}},
      {"Ctrl", {press, Qt::Key_Control, Qt::ControlModifier, ""}, {key_down(0x11)}},
      {"Ctrl+B", {press, Qt::Key_B, Qt::ControlModifier, "\x02"}, {key_down('B')}},
      {"keypad 1", {press, Qt::Key_1, Qt::KeypadModifier, "1"}, {key_down(0x61)}},
      {"keypad Enter", {press, Qt::Key_Enter, Qt::KeypadModifier, "\r"}, {key_down(0x0D)}},
      {"Alt", {press, Qt::Key_Alt, Qt::AltModifier, ""}, {}},
      {"Alt+B", {press, Qt::Key_B, Qt::AltModifier, "b"}, {}},
      {"F10", {press, Qt::Key_F10, Qt::NoModifier, ""}, {}},
      {"Alt+/", {press, Qt::Key_Slash, Qt::AltModifier, "/"}, {command(cmd::kAbout)}},
      {"Alt+?",
       {press, Qt::Key_Question, Qt::AltModifier | Qt::ShiftModifier, "?"},
       {command(cmd::kAbout)}},
      {"B up", {release, Qt::Key_B, Qt::NoModifier, "b"}, {key_up('B')}},
      {"Shift up", {release, Qt::Key_Shift, Qt::NoModifier, ""}, {key_up(0x10)}},
      {"Alt up", {release, Qt::Key_Alt, Qt::NoModifier, ""}, {}},
      {"B up with Alt held", {release, Qt::Key_B, Qt::AltModifier, "b"}, {}},
  };
  for (const KeyCase& c : cases) {
    // The rows share one window and one sink, so what an earlier row delivered has to go before
    // the next comparison.
    sink.messages.clear();
    send(c.press);
    EXPECT_EQ(sink.messages, c.messages) << c.what;
  }
  // Qt normally uses Tab to move the focus between widgets, so a Tab that reaches the handler must
  // also be kept from doing that.
  EXPECT_TRUE(window().canvas().hasFocus()) << "Tab did not move the focus";
}

TEST_F(KeysFromQt, AutoRepeatsAreKeyDownsAndTheirReleasesLeaveTheKeyDown) {
  std::vector<bool> down_during;
  // Reads the key state inside the handler, once per message of whatever kind; a key-up that
  // slipped through would add an entry and fail the comparison below.
  sink.during = [&](const Message&) { down_during.push_back(platform.key_down_at_message('B')); };
  send({QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, "b"});
  // A held key repeats as release and press pairs, both flagged as auto-repeat. Of the five events
  // up to the check, the three presses give key-downs and the two flagged releases give nothing.
  send({QEvent::KeyRelease, Qt::Key_B, Qt::NoModifier, "b", true});
  send({QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, "b", true});
  send({QEvent::KeyRelease, Qt::Key_B, Qt::NoModifier, "b", true});
  send({QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, "b", true});
  EXPECT_EQ(sink.messages, (std::vector<Message>{key_down('B'), key_down('B'), key_down('B')}));
  EXPECT_EQ(down_during, (std::vector<bool>{true, true, true}));
  EXPECT_TRUE(platform.key_down_at_message('B'));
  // Only this release lacks the repeat flag, so it is the one that must mark the key as up.
  send({QEvent::KeyRelease, Qt::Key_B, Qt::NoModifier, "b"});
  EXPECT_FALSE(platform.key_down_at_message('B'));
}

TEST_F(KeysFromQt, ShiftAndCtrlAtAMessageFollowTheEventsModifiers) {
  send({QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, ""});
  EXPECT_TRUE(platform.key_down_at_message(0x10));
  // No press of Ctrl was sent, yet 0x11 must read as down, because this event's modifiers include
  // it.
  send({QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier | Qt::ControlModifier, "A"});
  EXPECT_TRUE(platform.key_down_at_message(0x11));
  // Likewise no release of Shift or Ctrl was sent: A's release without modifiers is enough to
  // bring both up.
  send({QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a"});
  EXPECT_FALSE(platform.key_down_at_message(0x10));
  EXPECT_FALSE(platform.key_down_at_message(0x11));
}

// From the X server, through Qt's keyboard handling: keycodes decide the code.
using KeysFromX = WindowInput;

// Press and release have both reached the server before the test waits for messages. A handler
// that asked for the live keyboard would find B already up, so the state has to be the one that
// belongs to the message.
TEST_F(KeysFromX, AQuickTapIsStillDownWhileItsKeyDownIsHandled) {
  std::vector<bool> down_during;
  sink.during = [&](const Message& m) {
    // The key-up may arrive within the same wait, and B is up by then; recording it would add a
    // false entry.
    if (m.kind == MessageKind::KeyDown) down_during.push_back(platform.key_down_at_message('B'));
  };
  x.key(XK_b, true);
  x.key(XK_b, false);
  ASSERT_TRUE(wait_until([&] { return !down_during.empty(); }));
  EXPECT_EQ(sink.messages.front(), key_down('B'));
  EXPECT_EQ(down_during, (std::vector<bool>{true}));
  EXPECT_TRUE(wait_until([&] { return !platform.key_down_at_message('B'); }));
}

// On a US layout Shift+1 types an exclamation mark, but the key-down must carry the code of the
// unshifted key, '1'.
TEST_F(KeysFromX, ShiftedKeysKeepTheirKeysCode) {
  x.key(XK_Shift_L, true);
  x.key(XK_1, true);
  x.key(XK_1, false);
  x.key(XK_Shift_L, false);
  EXPECT_TRUE(wait_until([&] { return received(MessageKind::KeyDown).size() == 2; }));
  EXPECT_EQ(received(MessageKind::KeyDown), (std::vector<Message>{key_down(0x10), key_down('1')}));
}

TEST_F(KeysFromX, AltAloneDoesNotSwallowTheNextKey) {
  x.key(XK_Alt_L, true);
  x.key(XK_Alt_L, false);
  x.key(XK_b, true);
  x.key(XK_b, false);
  EXPECT_TRUE(wait_until([&] { return sink.messages.size() >= 2; }));
  // A condition that is never true makes the wait run its full time, so a late extra message would
  // show up in the exact comparison below.
  wait_until([] { return false; }, 30);
  // Alt is a system key both ways: neither its press nor its release is the window's.
  EXPECT_EQ(sink.messages, (std::vector<Message>{key_down('B'), key_up('B')}));
}

TEST_F(KeysFromX, AltSlashAndAltQuestionMarkOpenTheAboutCommand) {
  x.key(XK_Alt_L, true);
  x.key(XK_slash, true);
  x.key(XK_slash, false);
  // Alt is still held here, so neither this Shift nor any key's release may leave a message: the
  // whole sink is compared, and it must hold the two commands alone.
  x.key(XK_Shift_L, true);
  x.key(XK_slash, true);
  x.key(XK_slash, false);
  x.key(XK_Shift_L, false);
  x.key(XK_Alt_L, false);
  EXPECT_TRUE(wait_until([&] { return received(MessageKind::Command).size() == 2; }));
  EXPECT_EQ(sink.messages, (std::vector<Message>{command(cmd::kAbout), command(cmd::kAbout)}));
}

TEST_F(KeysFromX, TheKeypadIsToldApart) {
  x.key(XK_KP_Add, true);
  x.key(XK_KP_Add, false);
  // The plus of the main block goes in without Shift, so the character it types depends on the
  // layout. The test therefore asks only that its code differs from the keypad's 0x6B.
  x.key(XK_plus, true);
  x.key(XK_plus, false);
  EXPECT_TRUE(wait_until([&] { return received(MessageKind::KeyDown).size() == 2; }));
  EXPECT_EQ(received(MessageKind::KeyDown).at(0), key_down(0x6B));
  EXPECT_NE(received(MessageKind::KeyDown).at(1), key_down(0x6B));
}

// The mouse, moved and pressed through the X server.
class MouseOverCanvas : public WindowInput {
 protected:
  // Turns canvas coordinates into the screen coordinates move_pointer takes. With the canvas at
  // 5,30 on the screen, move_to(10, -5) goes to 15,25, just above the canvas; values outside the
  // canvas are allowed.
  void move_to(int x_in_canvas, int y_in_canvas) {
    const QPoint origin = canvas_origin();
    platform.move_pointer({origin.x() + x_in_canvas, origin.y() + y_in_canvas});
  }
  // Keeps presses and releases in order of arrival and drops the moves, so clicks can be compared
  // exactly however many moves came between them.
  std::vector<Message> buttons() const {
    std::vector<Message> result;
    for (const Message& m : sink.messages) {
      if (m.kind == MessageKind::ButtonDown || m.kind == MessageKind::ButtonUp) result.push_back(m);
    }
    return result;
  }
  static Message at(MessageKind kind, int x, int y) {
    Message message{kind};
    message.x = x;
    message.y = y;
    return message;
  }
};

TEST_F(MouseOverCanvas, HoverMovesPressesAndReleasesArriveInClientCoordinates) {
  move_to(100, 80);
  // The move has to arrive with no button held, and back() below needs at least one entry, hence
  // ASSERT.
  ASSERT_TRUE(wait_until([&] { return !received(MessageKind::PointerMove).empty(); }));
  EXPECT_EQ(received(MessageKind::PointerMove).back(), at(MessageKind::PointerMove, 100, 80));
  // Nothing waits between press, move and release, so the pointer may be at 120,90 before the
  // press is handled. The press must still report 100,80, the place where it happened.
  platform.set_left_button(true);
  move_to(120, 90);
  platform.set_left_button(false);
  ASSERT_TRUE(wait_until([&] { return buttons().size() == 2; }));
  EXPECT_EQ(buttons(), (std::vector<Message>{at(MessageKind::ButtonDown, 100, 80),
                                             at(MessageKind::ButtonUp, 120, 90)}));
  EXPECT_EQ(received(MessageKind::PointerMove).back(), at(MessageKind::PointerMove, 120, 90));
}

// Qt reports the second press of a double click as a separate event type, MouseButtonDblClick. It
// must arrive as an ordinary ButtonDown, or one of the four messages would be lacking.
TEST_F(MouseOverCanvas, ADoubleClicksSecondPressIsAPress) {
  move_to(50, 50);
  for (int i = 0; i < 2; ++i) {
    platform.set_left_button(true);
    platform.set_left_button(false);
  }
  ASSERT_TRUE(wait_until([&] { return buttons().size() == 4; }));
  EXPECT_EQ(buttons(),
            (std::vector<Message>{
                at(MessageKind::ButtonDown, 50, 50), at(MessageKind::ButtonUp, 50, 50),
                at(MessageKind::ButtonDown, 50, 50), at(MessageKind::ButtonUp, 50, 50)}));
}

TEST_F(MouseOverCanvas, MovesAndTheReleaseOutsideTheCanvasAreNotDelivered) {
  move_to(10, 10);
  platform.set_left_button(true);
  // The press has to be in before the pointer leaves. From then on Qt keeps sending the mouse
  // events to the pressed widget even outside it, which is the case under test.
  ASSERT_TRUE(wait_until([&] { return buttons().size() == 1; }));
  move_to(10, -5);     // over the menu bar
  move_to(1000, 700);  // off the window
  platform.set_left_button(false);
  // Waits out the full time, to give an unwanted release the chance to arrive.
  wait_until([] { return false; }, 50);
  EXPECT_EQ(buttons(), (std::vector<Message>{at(MessageKind::ButtonDown, 10, 10)}));
  // The client area is 900 by 528, so the last position inside it is 899,527.
  for (const Message& m : received(MessageKind::PointerMove)) {
    EXPECT_TRUE(m.x >= 0 && m.y >= 0 && m.x < 900 && m.y < 528) << m;
  }
}

TEST_F(MouseOverCanvas, ShiftHeldDuringAClickReadsDownAtTheMessage) {
  move_to(30, 30);
  bool shift_at_press = false;
  // Shift is read while the press is being handled; by the final check it has been released again.
  sink.during = [&](const Message& m) {
    if (m.kind == MessageKind::ButtonDown) shift_at_press = platform.key_down_at_message(0x10);
  };
  // key() returns once the server has handled the request, so Shift is down before the button
  // press is sent.
  x.key(XK_Shift_L, true);
  platform.set_left_button(true);
  // The server orders the requests of one connection only: Shift goes up after the press is in.
  ASSERT_TRUE(wait_until([&] { return buttons().size() == 1; }));
  platform.set_left_button(false);
  x.key(XK_Shift_L, false);
  EXPECT_TRUE(shift_at_press);
}

}  // namespace
}  // namespace test
}  // namespace sorami
