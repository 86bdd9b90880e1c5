// The Linux desktop backend: Platform on Qt 6 Widgets over X11 (Xlib with XTest) or Wayland (a
// wlroots virtual pointer), and SDL2's audio. This header holds no toolkit type, so the
// composition root that creates it sees only Platform.
//
// How it stands in for the design's platform calls:
// - Time: CLOCK_MONOTONIC in milliseconds and sleeps to absolute deadlines (posix/); Linux
//   needs no fine-timer request, so begin_fine_timer and end_fine_timer ask nothing of it;
//   the monitor's priority is SCHED_FIFO where the user may, else the best nice value.
// - Input state: the key state as of each message is kept from the key events the window
//   delivered (main_window.h); everything outside the window comes from the desktop beneath
//   (desktop_input.h): on X11 the physical state now from the X server on the calling thread's
//   own connection, the draw-out keys grabbed on the root window, XTest's pointer and button 1
//   (desktop_input_x11.h); on Wayland what desktop_input_wayland.h says. A function asked for
//   through `sorami --trigger` comes from the instance's mailbox (posix/instance_channel.h).
// - Main window, menus, dialogs: main_window.h, menus.h, dialogs.h. Calls from the monitor
//   are marshalled to the GUI thread (gui_thread_calls.h): request_repaint and set_title are
//   posted; fit_client_area, lower_and_shrink and message boxes wait until the GUI thread has
//   done them (a box without owner too: every widget lives on the GUI thread). Once the window
//   is gone every marshalled call returns at once, a box with its default answer.
// - Overlay: two pass-through windows of our own (overlay.h), made and changed on the GUI
//   thread: show_overlay and hide_overlay are posted with a copy of the view. The screen's size
//   comes from the calling thread's own X connection.
// - Text: TextRendererQt.
// - Sound: SoundSdl.
// - Files: the one FileServicesQt (file_services_qt.h) that the command line also uses.
//
// Qt runs on the window system chosen at start-up (platform/wayland/session_choice.h: wayland
// in a Wayland session, else xcb) with high-DPI scaling off, so the canvas, the mouse, the
// pointer position and the injection all count device pixels. What the desktop cannot give
// the fail-safes is said once at start-up, in the log and in a line under the canvas.
#pragma once

#include <memory>

#include "platform/platform.h"

namespace sorami {

class QtPlatform final : public Platform {
 public:
  // Starts Qt on the Wayland compositor or the X display of the session; the calling thread
  // becomes the GUI thread. argc and argv are main's and must outlive the platform. Throws
  // std::runtime_error when neither can be reached.
  QtPlatform(int& argc, char** argv);
  ~QtPlatform() override;
  QtPlatform(const QtPlatform&) = delete;
  QtPlatform& operator=(const QtPlatform&) = delete;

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

}  // namespace sorami
