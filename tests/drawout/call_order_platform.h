// The fake platform with the name of every call the system makes, in order, so that a test can
// see what falls between a step's wake-up and its next move.
#pragma once

#include <string>
#include <vector>

#include "drawout/draw_out.h"
#include "platform/fake/fake_platform.h"
#include "platform/forwarding_platform.h"

namespace sorami {

// Records a name for each overridden call and passes the call on to the fake, which keeps the
// clock, the scripted input and the injected events. Most names go in before the inner call, but a
// sleep's goes in after it returns, so whatever follows "woke" in the list happened after the
// wake-up. A test runs a whole replay through one instance and then walks calls() from front to
// back. The names are matched as plain strings and some are shorter than their methods, such as
// "move" and "button", so renaming one means changing the test too.
class CallOrderPlatform final : public ForwardingPlatform {
 public:
  explicit CallOrderPlatform(FakePlatform& inner) : ForwardingPlatform(inner) {}
  // This is the live list, not a copy: it grows with further calls and is never cleared, so use a
  // new instance for each run to be examined.
  const std::vector<std::string>& calls() const { return calls_; }

  // The comma operator logs first and then returns the inner call's value.
  std::uint32_t tick_count() override { return log("tick_count"), inner_.tick_count(); }
  std::uint64_t clock_ms() override { return log("clock_ms"), inner_.clock_ms(); }
  // The settle before a layer's first step starts a new pace: it is no step's deadline.
  void sleep_ms(std::uint32_t ms) override {
    // Only the length tells a settle from a step's wait: exactly kLayerSettleMs logs "settled",
    // and any other length logs "woke".
    inner_.sleep_ms(ms), log(ms == kLayerSettleMs ? "settled" : "woke");
  }
  void sleep_until_ms(std::uint64_t deadline_ms) override {
    inner_.sleep_until_ms(deadline_ms), log("woke");
  }
  void begin_fine_timer() override { log("begin_fine_timer"), inner_.begin_fine_timer(); }
  void end_fine_timer() override { log("end_fine_timer"), inner_.end_fine_timer(); }

  bool key_down_now(int key) override { return log("key_down_now"), inner_.key_down_now(key); }
  int key_presses_since_last_read(int key) override {
    return log("key_presses"), inner_.key_presses_since_last_read(key);
  }
  bool left_button_down_now() override {
    return log("left_button_down_now"), inner_.left_button_down_now();
  }
  Point pointer_position() override { return log("pointer_position"), inner_.pointer_position(); }
  std::optional<Point> pointer_sample() override {
    return log("pointer_sample"), inner_.pointer_sample();
  }
  Point pointer_position_confirmed() override {
    return log("pointer_position_confirmed"), inner_.pointer_position_confirmed();
  }
  ScreenLayout screen_layout() override { return log("screen_layout"), inner_.screen_layout(); }
  std::uint64_t top_level_window_at(Point p) override {
    return log("top_level_window_at"), inner_.top_level_window_at(p);
  }
  // A move or a button change closes the stretch that "woke" opened; the test then checks the
  // names between the two.
  void move_pointer(Point position) override { log("move"), inner_.move_pointer(position); }
  void set_left_button(bool down) override { log("button"), inner_.set_left_button(down); }

  void request_repaint() override { log("request_repaint"), inner_.request_repaint(); }
  void set_title(std::string_view utf8) override { log("set_title"), inner_.set_title(utf8); }
  void fit_client_area(Size size) override { log("fit"), inner_.fit_client_area(size); }
  void lower_and_shrink() override { log("lower"), inner_.lower_and_shrink(); }
  void show_overlay(const OverlayView& view) override {
    log("show_overlay"), inner_.show_overlay(view);
  }
  void hide_overlay() override { log("hide_overlay"), inner_.hide_overlay(); }
  MessageBoxAnswer message_box(const MessageBoxRequest& request) override {
    return log("message_box"), inner_.message_box(request);
  }
  void play_sound(std::span<const std::byte> wav) override {
    log("play_sound"), inner_.play_sound(wav);
  }

 private:
  void log(const char* name) { calls_.emplace_back(name); }

  std::vector<std::string> calls_;
};

}  // namespace sorami
