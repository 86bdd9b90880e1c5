// The native Windows backend: Platform on the Win32 API, wide-character throughout. This
// header holds no Windows type, so the composition root that creates it sees only Platform.
//
// How it stands in for the design's platform calls (clock.h, main_window.h, menus.h,
// dialogs.h, text_renderer_gdi.h, file_services_win32.h):
// - Time: GetTickCount for the stamps, the performance counter for pacing, a high-resolution
//   waitable timer (Sleep where there is none) towards a deadline on it, timeBeginPeriod and
//   power throttling turned off around a replay, THREAD_PRIORITY_HIGHEST.
// - Input state: GetKeyState as of the message (window thread), GetAsyncKeyState for the
//   physical state whatever window has the focus (the monitor), GetCursorPos; presses counted
//   from raw input (raw_keys.h).
// - Injection: SetCursorPos for the pointer, SendInput for the primary button (the physical
//   right one when the buttons are swapped). A button event that SendInput refuses, or a press
//   into a window of a process above our integrity level (UIPI drops it silently), is reported
//   refused. The target-window check passes over windows DWM
//   cloaks (other virtual desktops, suspended apps).
// - Main window, menus, dialogs: the monitor's calls need no queue of our own. Repaints
//   (a posted message) and titles (PostMessageW) return at once; SetWindowPos, which the fit and
//   the shrink use, is handed to the window thread by Windows and waits until applied; the
//   monitor shows its own message boxes on its own thread, without owner, so nothing it does
//   waits on the window thread for a person. Once the window is gone every call from the
//   monitor returns at once, a box with its default answer.
// - `sorami --trigger`: the running instance's named pipe (instance_channel.h), listening from
//   the window's creation, read by the monitor's poll.
// - Overlay: two click-through topmost windows of our own (overlay.h); the monitor's calls are
//   posted. The screen's size is the primary monitor's (GetSystemMetrics).
// - Sound: PlaySoundW from memory, asynchronous, cutting off the previous sound.
// - Files: the one FileServicesWin32 that the command-line program also uses.
//
// The manifest declares per-monitor DPI awareness, so Windows never scales the canvas: what is
// drawn is what is replayed.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace sorami {

class Win32Platform final : public Platform {
 public:
  // The calling thread becomes the window thread.
  Win32Platform();
  ~Win32Platform() override;
  Win32Platform(const Win32Platform&) = delete;
  Win32Platform& operator=(const Win32Platform&) = delete;

  std::uint32_t tick_count() override;
  std::uint64_t clock_ms() override;
  void sleep_ms(std::uint32_t ms) override;
  void sleep_until_ms(std::uint64_t deadline_ms) override;
  void begin_fine_timer() override;
  void end_fine_timer() override;
  void raise_current_thread_priority() override;

  bool key_down_at_message(int virtual_key) override;
  bool key_down_now(int virtual_key) override;
  std::string layout_key_name(int virtual_key) override;
  int key_presses_since_last_read(int virtual_key) override;
  void wait_for_input(std::uint32_t timeout_ms) override;
  void wake_input_wait() override;
  ScreenLayout screen_layout() override;
  std::uint64_t top_level_window_at(Point position) override;
  bool left_button_down_now() override;
  Point pointer_position() override;
  std::optional<Point> pointer_sample() override;
  Point pointer_position_confirmed() override;
  std::vector<KeyChord> grab_trigger_keys(std::span<const KeyChord> chords) override;
  void take_replay_keys(bool on) override;
  bool another_instance_runs() override;
  TriggerRequest take_trigger_request() override;
  void move_pointer(Point position) override;
  void set_left_button(bool down) override;
  bool injection_refused() override;

  bool create_main_window(const WindowDescription& description) override;
  int run_event_loop() override;
  void end_event_loop(int exit_code) override;
  void destroy_main_window() override;
  void request_repaint() override;
  void set_title(std::string_view utf8) override;
  void fit_client_area(Size size) override;
  void lower_and_shrink() override;
  Size client_size() override;
  void set_menu_item_checked(std::span<const int> position_path, bool checked) override;
  void set_menu_item_shortcut(std::span<const int> position_path, std::string_view utf8) override;
  void redraw_menu_bar() override;
  void set_canvas_cursor(CanvasCursor cursor) override;
  void present(PixelView surface, Rect changed) override;
  TextRenderer& text_renderer() override;

  bool capture_screen(Rect area, std::span<std::uint32_t> pixels) override;

  void show_overlay(const OverlayView& view) override;
  void hide_overlay() override;

  MessageBoxAnswer message_box(const MessageBoxRequest& request) override;
  std::optional<std::string> open_file_dialog(const FileDialogRequest& request) override;
  std::optional<ChosenFile> save_file_dialog(const FileDialogRequest& request) override;
  void show_about_dialog(const AboutDescription& description) override;
  std::optional<TraceValues> trace_dialog(const TraceDialogRequest& request,
                                          TracePreview& preview) override;

  void play_sound(std::span<const std::byte> wav_image) override;

  FileServices& files() override;

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

namespace win32 {

// The program's arguments in UTF-8 from the wide command line (the narrow argv of the C
// runtime is in the ANSI code page, where Japanese file names are lost), without the program's
// own name.
std::vector<std::string> command_line_arguments();

}  // namespace win32

}  // namespace sorami
