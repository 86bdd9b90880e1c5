// The Linux desktop backend: Platform on Qt 6 Widgets, Xlib with XTest, and SDL2's audio. This
// header holds no toolkit type, so the composition root that creates it sees only Platform.
//
// How it stands in for the design's platform calls:
// - Time: CLOCK_MONOTONIC in milliseconds and sleeps to absolute deadlines (posix/); Linux
//   needs no fine-timer request, so begin_fine_timer and end_fine_timer ask nothing of it;
//   the monitor's priority is SCHED_FIFO where the user may, else the best nice value.
// - Input state: the key state as of each message is kept from the key events the window
//   delivered (main_window.h); the physical state now comes from the X server on the calling
//   thread's own connection (key_state_x11.h), so the monitor reads it while another program
//   has the focus. The draw-out keys are grabbed on the root window (trigger_keys_x11.h).
// - Injection: XTest pointer motion and button 1 (injection_x11.h).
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
// Qt runs on X (xcb, also under XWayland) with high-DPI scaling off, so the canvas, the mouse,
// the pointer position and XTest all count device pixels. Under a Wayland session it says at
// start-up, in one line, that the draw-out reaches only X programs.
#pragma once

#include <memory>

#include "platform/platform.h"

namespace sorami {

class QtPlatform final : public Platform {
 public:
  // Starts Qt on the X display of $DISPLAY; the calling thread becomes the GUI thread. argc
  // and argv are main's and must outlive the platform. Throws std::runtime_error when the X
  // display cannot be opened.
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
  int key_presses_since_last_read(int virtual_key) override;
  Rect screen_area() override;
  std::uint64_t top_level_window_at(Point position) override;
  bool left_button_down_now() override;
  Point pointer_position() override;
  void grab_trigger_keys(std::span<const KeyChord> chords) override;
  TriggerRequest take_trigger_request() override;
  void move_pointer(Point position) override;
  void set_left_button(bool down) override;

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
  void redraw_menu_bar() override;
  void present(PixelView surface, Rect changed) override;
  TextRenderer& text_renderer() override;

  void show_overlay(const OverlayView& view) override;
  void hide_overlay() override;

  MessageBoxAnswer message_box(const MessageBoxRequest& request) override;
  std::optional<std::string> open_file_dialog(const FileDialogRequest& request) override;
  std::optional<ChosenFile> save_file_dialog(const FileDialogRequest& request) override;
  void show_about_dialog(const AboutDescription& description) override;

  void play_sound(std::span<const std::byte> wav_image) override;

  FileServices& files() override;

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace sorami
