// A platform that passes every call on to another: what stands between the system and a
// backend (the model lock's dialogs, a test's or a benchmark's record of the calls) overrides
// only the calls it is about.
#pragma once

#include "platform/platform.h"

namespace sorami {

// Holds a reference to another platform and hands each call to the method of the same name there,
// once and on the caller's thread, adding no lock and no state of its own, so the thread and order
// rules are those of the inner platform. Wrappers can be stacked, and a call then travels from the
// outermost inward. The inner platform does not know it is wrapped: a method it calls on itself
// runs its own version and skips a wrapper's override.
class ForwardingPlatform : public Platform {
 public:
  // Takes no ownership, so the inner platform must outlive this object.
  explicit ForwardingPlatform(Platform& inner) : inner_(inner) {}

  std::uint32_t tick_count() override { return inner_.tick_count(); }
  std::uint64_t clock_ms() override { return inner_.clock_ms(); }
  void sleep_ms(std::uint32_t ms) override { inner_.sleep_ms(ms); }
  void sleep_until_ms(std::uint64_t deadline_ms) override { inner_.sleep_until_ms(deadline_ms); }
  void begin_fine_timer() override { inner_.begin_fine_timer(); }
  void end_fine_timer() override { inner_.end_fine_timer(); }
  void raise_current_thread_priority() override { inner_.raise_current_thread_priority(); }

  bool key_down_at_message(int virtual_key) override {
    return inner_.key_down_at_message(virtual_key);
  }
  bool key_down_now(int virtual_key) override { return inner_.key_down_now(virtual_key); }
  std::string layout_key_name(int virtual_key) override {
    return inner_.layout_key_name(virtual_key);
  }
  // Reading uses up the count: on a backend that counts, three taps give 3 at one read and 0 at
  // the next. An override that keeps a record must pass on the number it got, not ask again.
  int key_presses_since_last_read(int virtual_key) override {
    return inner_.key_presses_since_last_read(virtual_key);
  }
  void wait_for_input(std::uint32_t timeout_ms) override { inner_.wait_for_input(timeout_ms); }
  // Has to reach the same platform as wait_for_input; an override that diverts only one of the two
  // leaves the waiter asleep until input or its timeout.
  void wake_input_wait() override { inner_.wake_input_wait(); }
  void take_replay_keys(bool on) override { inner_.take_replay_keys(on); }
  bool another_instance_runs() override { return inner_.another_instance_runs(); }
  bool left_button_down_now() override { return inner_.left_button_down_now(); }
  Point pointer_position() override { return inner_.pointer_position(); }
  std::optional<Point> pointer_sample() override { return inner_.pointer_sample(); }
  Point pointer_position_confirmed() override { return inner_.pointer_position_confirmed(); }
  // Each call replaces the chords grabbed before, so an override that adds some must send them
  // together with the caller's.
  std::vector<KeyChord> grab_trigger_keys(std::span<const KeyChord> chords) override {
    return inner_.grab_trigger_keys(chords);
  }
  TriggerRequest take_trigger_request() override { return inner_.take_trigger_request(); }
  ScreenLayout screen_layout() override { return inner_.screen_layout(); }
  std::uint64_t top_level_window_at(Point position) override {
    return inner_.top_level_window_at(position);
  }
  void move_pointer(Point position) override { inner_.move_pointer(position); }
  void set_left_button(bool down) override { inner_.set_left_button(down); }
  // Covers the time since the previous call, so an extra call made by an override would use up a
  // refusal the replay has yet to see.
  bool injection_refused() override { return inner_.injection_refused(); }

  bool create_main_window(const WindowDescription& description) override {
    return inner_.create_main_window(description);
  }
  int run_event_loop() override { return inner_.run_event_loop(); }
  void end_event_loop(int exit_code) override { inner_.end_event_loop(exit_code); }
  void destroy_main_window() override { inner_.destroy_main_window(); }
  void request_repaint() override { inner_.request_repaint(); }
  void set_title(std::string_view utf8) override { inner_.set_title(utf8); }
  void fit_client_area(Size size) override { inner_.fit_client_area(size); }
  void lower_and_shrink() override { inner_.lower_and_shrink(); }
  Size client_size() override { return inner_.client_size(); }
  void set_menu_item_checked(std::span<const int> position_path, bool checked) override {
    inner_.set_menu_item_checked(position_path, checked);
  }
  void set_menu_item_shortcut(std::span<const int> position_path, std::string_view utf8) override {
    inner_.set_menu_item_shortcut(position_path, utf8);
  }
  void redraw_menu_bar() override { inner_.redraw_menu_bar(); }
  void set_canvas_cursor(CanvasCursor cursor) override { inner_.set_canvas_cursor(cursor); }
  void present(PixelView surface, Rect changed) override { inner_.present(surface, changed); }
  // Hands out the inner renderer itself; what is then called on it no longer passes through this
  // object.
  TextRenderer& text_renderer() override { return inner_.text_renderer(); }

  bool capture_screen(Rect area, std::span<std::uint32_t> pixels) override {
    return inner_.capture_screen(area, pixels);
  }
  void show_overlay(const OverlayView& view) override { inner_.show_overlay(view); }
  void hide_overlay() override { inner_.hide_overlay(); }

  MessageBoxAnswer message_box(const MessageBoxRequest& request) override {
    return inner_.message_box(request);
  }
  std::optional<std::string> open_file_dialog(const FileDialogRequest& request) override {
    return inner_.open_file_dialog(request);
  }
  std::optional<ChosenFile> save_file_dialog(const FileDialogRequest& request) override {
    return inner_.save_file_dialog(request);
  }
  void show_about_dialog(const AboutDescription& description) override {
    inner_.show_about_dialog(description);
  }
  std::optional<TraceValues> trace_dialog(const TraceDialogRequest& request,
                                          TracePreview& preview) override {
    return inner_.trace_dialog(request, preview);
  }

  void play_sound(std::span<const std::byte> wav_image) override { inner_.play_sound(wav_image); }

  // Saves, text conversion and picture decoding go straight to the inner services from here, so a
  // wrapper that must see them returns a FileServices of its own.
  FileServices& files() override { return inner_.files(); }

 protected:
  // Overrides in derived classes reach the wrapped method through this; calling their own method
  // of the same name instead would recurse without end.
  Platform& inner_;
};

}  // namespace sorami
