// A deterministic platform for tests and demonstrations. It implements every service of
// Platform and records what the system asked of it:
//
// - Time: virtual. clock_ms() starts at kDefaultStartMs and moves only when the system sleeps
//   (sleep_ms adds its argument, sleep_until_ms goes to the deadline if it lies ahead) or when
//   the test moves it. tick_count() is the low 32 bits of the clock plus a settable offset, so a
//   test can put it anywhere, also just before its wrap. Fine-timer begin and end are logged with
//   their times; raising the thread priority only records which thread asked.
// - Input state: a key's physical state (key_down_now) and the left button's are scripted as
//   functions of the time, evaluated at the time of the query; the left button also reads as
//   down while an injected press has not been released, as the desktop reports it. The state
//   at the message (key_down_at_message) is set by the test, or by deliver_key_down for the
//   message it delivers. The chords taken from other programs, and the replay's keys taken and
//   given back, are recorded. wait_for_input sleeps, as sleep_ms does, until the next press or
//   release of a hold (hold_key, hold_left_button) or trigger request, or its timeout: a key
//   scripted by a function wakes nothing, as the fake cannot know when it changes. wake_input_wait
//   ends the next wait at once.
// - Injection: every pointer move and button event is recorded with its time; a move puts the
//   pointer there, kept on the nearest monitor as X and Windows keep it (the event is recorded
//   where the pointer landed). The pointer as sampled (pointer_position, pointer_sample) can be
//   made to lag a number of moves behind, as a raw-input thread's sample lags the server; the
//   confirmed read always sees where the pointer is.
// - Main window: created from a deep copy of the description (Created is delivered to the sink
//   at once), destroyed once (Destroyed is delivered); title, size, lowering, repaints, menu
//   marks, menu-bar redraws and presents are recorded. Text is drawn by a BoxTextRenderer.
//   The event loop runs the on_event_loop hook; in virtual time it then returns the code given
//   to end_event_loop (0 if none), in real-time mode it serves marshalled calls until ended.
//   Apart from Created and Destroyed, messages reach the sink only through deliver(),
//   deliver_key_down() and pump() (the Paint a repaint request asked for).
// - Overlay: every show (with a deep copy of its view) and hide is recorded with its time, per
//   calling thread like the injected events. The screen is one monitor of 1920 x 1080 at
//   (0, 0) unless the test sets the monitors (before the threads start).
// - Dialogs: every message box, file dialog, about box and trace dialog is recorded; answers
//   come from queues the test fills, and an empty queue answers Ok, No or cancel (the trace
//   dialog: OK with the values it opened with, once their preview has come). The on_modal hook runs
//   while any of them is open.
// - Sound: every image played is recorded with a copy of its bytes.
// - Files, text encoding and pictures: a FakeFiles (fake_files.h), which a test of files alone
//   makes without a platform.
//
// Nothing the monitor thread calls takes a lock the window thread also takes, since such a lock
// would order the two threads for ThreadSanitizer as no real backend does: time, input state and
// injection are atomics, and what both threads record (sounds, the fine timer, the priority, the
// injected events) is kept per thread and merged in call order when read, so read those once the
// monitor has ended (or in a test with one thread). A mutex guards the window's own records and
// the dialogs, which a real backend also reaches through its event queue. Scripting a key
// publishes the script to the threads that read the key afterwards; script from one thread at a
// time. The sleep hook is set before the threads start. Scripts, hooks and the sink are called
// without any lock held.
//
// In real-time mode the clock is the system's monotonic clock and sleeps are real. The window
// thread is the one that created the main window, and calls from other threads are marshalled
// to it as a desktop backend does: request_repaint and set_title are posted and return at once;
// fit_client_area, lower_and_shrink and a message box with an owner wait until the window
// thread has run them in run_event_loop or pump(); a box without owner runs on the calling
// thread. Once the window is destroyed, every marshalled call returns at once and a box gives
// its default answer.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/fake/box_text_renderer.h"
#include "platform/fake/fake_files.h"
#include "platform/fake/fake_records.h"
#include "platform/fake/thread_logs.h"
#include "platform/platform.h"
#include "platform/posix/call_queue.h"

namespace sorami {

enum class FakeTime { Virtual, RealTime };

// Whether a scripted key or button is down at a time.
using KeyScript = std::function<bool(std::uint64_t now_ms)>;

class FakePlatform final : public Platform {
 public:
  static constexpr std::uint64_t kDefaultStartMs = 1'000'000;
  static constexpr int kMaxKeyScripts = 64;
  static constexpr int kPointerHistory = 8;

  explicit FakePlatform(FakeTime time = FakeTime::Virtual);

  // Platform -------------------------------------------------------------------------------

  std::uint32_t tick_count() override;
  std::uint64_t clock_ms() override;
  void sleep_ms(std::uint32_t ms) override;
  void sleep_until_ms(std::uint64_t deadline_ms) override;
  void begin_fine_timer() override;
  void end_fine_timer() override;
  void raise_current_thread_priority() override;

  bool key_down_at_message(int virtual_key) override;
  bool key_down_now(int virtual_key) override;
  // What a test set with name_layout_key; empty for the others.
  std::string layout_key_name(int virtual_key) override;
  int key_presses_since_last_read(int virtual_key) override;
  void wait_for_input(std::uint32_t timeout_ms) override;
  void wake_input_wait() override;
  bool left_button_down_now() override;
  Point pointer_position() override;
  std::optional<Point> pointer_sample() override;
  Point pointer_position_confirmed() override;
  std::vector<KeyChord> grab_trigger_keys(std::span<const KeyChord> chords) override;
  void take_replay_keys(bool on) override;
  bool another_instance_runs() override;
  TriggerRequest take_trigger_request() override;
  ScreenLayout screen_layout() override;
  std::uint64_t top_level_window_at(Point position) override;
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

  FakeFiles& files() override { return files_; }

  // Time (the setters are for virtual time) --------------------------------------------------

  void set_clock_ms(std::uint64_t now_ms);
  void advance_ms(std::uint64_t ms);  // moves the clock without counting a sleep
  // tick_count() = low 32 bits of (clock_ms() + offset).
  void set_tick_offset(std::uint32_t offset);
  // Runs after every sleep, with the clock as the sleep left it.
  void on_sleep(std::function<void(std::uint64_t now_ms)> hook);
  int sleep_count() const;
  std::vector<FineTimerEvent> fine_timer_log() const;
  // Begins minus ends: 0 when every begin has had its end.
  int fine_timer_depth() const;
  std::vector<std::thread::id> priority_raised_threads() const;

  // Input --------------------------------------------------------------------------------------

  // A key reads as down when any of its scripts says so; scripts add up (kMaxKeyScripts a key).
  void script_key(int virtual_key, KeyScript script);
  // Down while from_ms <= now < until_ms; also one press at from_ms for the press count.
  void hold_key(int virtual_key, std::uint64_t from_ms, std::uint64_t until_ms);
  // The name the layout gives the key, as layout_key_name answers it.
  void name_layout_key(int virtual_key, std::string name) {
    layout_key_names_[virtual_key] = std::move(name);
  }
  void script_left_button(KeyScript script);
  void hold_left_button(std::uint64_t from_ms, std::uint64_t until_ms);
  void set_message_key_state(int virtual_key, bool down);
  // Puts the pointer somewhere without recording an event (the user moved the mouse).
  void set_pointer_position(Point position);
  // pointer_position() and pointer_sample() read where the pointer was this many moves and
  // sets ago (0: now, at most kPointerHistory - 1).
  void lag_pointer_samples(int moves);
  // One monitor of (0, 0) to 1920 x 1080 until set; set before the threads start.
  void set_screen_area(Rect area);
  void set_monitors(std::span<const Rect> monitors);
  // Which top-level window shows where, and when; window 1 everywhere until set. Set before
  // the threads start.
  void script_windows(std::function<std::uint64_t(Point, std::uint64_t now_ms)> script);
  std::vector<InjectedEvent> events() const;
  void clear_events();
  std::vector<KeyChord> grabbed_chords() const;  // as the last grab_trigger_keys gave them
  // Chords another program holds: a grab leaves them out and says so. Set before the grab.
  void hold_chords_elsewhere(std::vector<KeyChord> chords);
  std::vector<ReplayKeysEvent> replay_keys_log() const;
  // Another instance runs (another_instance_runs); set before the threads start.
  void set_another_instance(bool runs) { another_instance_ = runs; }
  // Another process asks for the function at the time: take_trigger_request gives it once the
  // clock has reached at_ms, in the order of the times.
  void send_trigger_request(TriggerRequest request, std::uint64_t at_ms);

  // Main window --------------------------------------------------------------------------------

  // Makes the next create_main_window fail.
  void fail_window_creation();
  std::optional<CreatedWindow> created_window() const;
  bool window_open() const;  // created and not yet destroyed
  // Hands a message to the sink on the calling thread; false when no window is open.
  bool deliver(const Message& message);
  // Delivers a KeyDown with the key down at the message during its handling, as a quick tap.
  bool deliver_key_down(int virtual_key);
  // Window thread: runs the calls other threads have marshalled until now, then delivers
  // Paint if a repaint was requested since the last one.
  void pump();
  // Window thread, real-time mode: waits until another thread has marshalled a call (or
  // end_event_loop woke the loop).
  void wait_for_marshalled_call();
  // Runs on the window thread at the start of run_event_loop.
  void on_event_loop(std::function<void()> hook);
  std::optional<int> exit_code() const;  // as given to end_event_loop
  int repaint_requests() const;
  std::string title() const;                // the current title
  std::vector<std::string> titles() const;  // every set_title, in order
  std::vector<WindowEvent> window_events() const;
  int lower_count() const;
  std::vector<Size> fitted_sizes() const;
  bool lowered() const;  // lowered and shrunk, not yet fitted again
  MenuMark menu_mark(const std::vector<int>& position_path) const;
  // Disabled in the menu table and never set since (a set enables the item).
  bool menu_item_disabled(const std::vector<int>& position_path) const;
  std::vector<MenuMarkChange> menu_mark_log() const;
  int menu_bar_redraws() const;
  // The shortcut shown beside the command item at the path; empty when none was set. A path
  // that does not lead to a command item is never recorded, as the systems change nothing.
  std::string menu_shortcut(const std::vector<int>& position_path) const;
  CanvasCursor canvas_cursor() const;
  // The eraser cursor the window was made with.
  CursorPicture eraser_cursor() const;
  int present_count() const;
  PixelView last_presented() const;
  Rect last_presented_rect() const;
  // The window's pixel as the presents showed it: each copies its rectangle of the surface;
  // white where nothing was shown yet.
  std::uint32_t screen_pixel(int x, int y) const;
  BoxTextRenderer& box_text_renderer();
  // Marshalled calls dropped because the window was gone.
  int dropped_calls() const;

  // The screen read back ------------------------------------------------------------------------

  // How the target under the replay draws what is injected into it. Until one is set the
  // screen cannot be read back (capture_screen says so).
  struct Target {
    int drop_every_nth_stroke = 0;  // 0: none; else every n-th press draws nothing
    bool per_frame = false;  // keeps only the pointer's last position and button per 16.7 ms frame
    std::uint32_t late_ms = 0;  // what was injected shows this long after
    bool draws_nothing = false;
    std::uint32_t capture_ms = 0;  // each capture of the screen takes this long
  };
  // The screen is white where the target has not drawn, black along its lines. Set before the
  // threads start.
  void simulate_target(Target target);
  // While on, the button events injected are dropped and reported refused, as into a target
  // with higher rights than ours; the pointer still moves.
  void refuse_injection(bool on);

  // Overlay ------------------------------------------------------------------------------------

  std::vector<OverlayRecord> overlay_log() const;
  bool overlay_shown() const;  // the last record is a show

  // Dialogs ------------------------------------------------------------------------------------

  void queue_message_box_answer(MessageBoxAnswer answer);
  void queue_open_file_answer(std::optional<std::string> path);
  // The save dialog's answer comes with the filter chosen (an index into the request's).
  void queue_save_file_answer(std::optional<std::string> path, int filter = 0);
  void queue_trace_dialog_answer(FakeTraceAnswer answer);
  // Runs while any modal dialog is open, on the thread that shows it.
  void on_modal(std::function<void()> hook);
  std::vector<RecordedMessageBox> message_boxes() const;
  std::vector<RecordedFileDialog> file_dialogs() const;
  std::vector<RecordedAbout> about_dialogs() const;
  std::vector<RecordedTraceDialog> trace_dialogs() const;

  // Sound --------------------------------------------------------------------------------------

  std::vector<PlayedSound> sounds() const;

 private:
  // Appended by one thread at a time, read by any: a script is published by the count.
  struct KeyScripts {
    std::array<KeyScript, kMaxKeyScripts> scripts;
    std::array<std::optional<std::uint64_t>, kMaxKeyScripts> press_at;
    std::array<std::optional<std::uint64_t>, kMaxKeyScripts> release_at;
    std::atomic<int> count{0};
    void add(KeyScript script, std::optional<std::uint64_t> press_at_ms,
             std::optional<std::uint64_t> release_at_ms = std::nullopt);
    // The first press or release of a hold after after_ms, if one comes by until_ms.
    std::optional<std::uint64_t> next_change(std::uint64_t after_ms, std::uint64_t until_ms) const;
  };

  std::uint64_t now() const;
  void after_sleep();
  bool script_says_down(const KeyScripts& scripts);
  void record_event(InjectedEvent::Kind kind);
  bool marshalled_from_here() const;
  void post_to_window(std::function<void()> task);
  bool call_on_window(std::function<void()> task);
  MessageBoxAnswer show_message_box(const MessageBoxRequest& request, std::thread::id caller);
  std::optional<std::string> show_file_dialog(RecordedFileDialog::Kind kind,
                                              const FileDialogRequest& request);
  void run_modal_hook();

  const FakeTime time_;
  mutable std::mutex mutex_;  // the window's records and the dialogs

  std::atomic<std::uint64_t> virtual_now_ms_{kDefaultStartMs};
  std::atomic<std::uint32_t> tick_offset_{0};
  std::function<void(std::uint64_t)> on_sleep_;
  std::atomic<int> sleep_count_{0};
  std::atomic<bool> input_wait_woken_{false};
  std::atomic<std::uint64_t> input_seen_until_{0};  // the input changes a wait has woken for
  ThreadLogs<FineTimerEvent> fine_timer_log_;
  std::atomic<int> fine_timer_depth_{0};
  ThreadLogs<std::thread::id> priority_raised_threads_;

  std::array<KeyScripts, 256> key_scripts_;
  std::array<std::atomic<std::uint64_t>, 256> presses_read_until_{};
  KeyScripts left_button_scripts_;
  std::array<bool, 256> message_key_state_{};
  std::atomic<Point> pointer_{Point{}};
  void put_pointer(Point position);
  std::array<std::atomic<Point>, kPointerHistory> pointer_history_{};
  std::atomic<unsigned> pointer_changes_{0};
  std::atomic<int> pointer_lag_{0};
  std::vector<KeyChord> grabbed_chords_;  // the window's
  std::vector<KeyChord> chords_held_elsewhere_;
  ThreadLogs<ReplayKeysEvent> replay_keys_log_;
  bool another_instance_ = false;
  std::mutex triggers_mutex_;  // the socket's own order: one sender's word at a time
  std::multimap<std::uint64_t, TriggerRequest> triggers_;
  ScreenLayout screen_{ScreenLayout::of(std::array{Rect{0, 0, 1920, 1080}})};
  std::function<std::uint64_t(Point, std::uint64_t)> windows_;
  std::atomic<bool> injected_button_down_{false};
  std::atomic<bool> refuse_injection_{false};
  std::atomic<bool> injection_refused_{false};
  ThreadLogs<InjectedEvent> events_;
  std::atomic<std::size_t> injected_count_{0};

  bool window_creation_fails_ = false;
  std::optional<CreatedWindow> window_;
  bool window_destroyed_ = false;
  std::atomic<bool> window_made_{false};
  std::atomic<std::thread::id> window_thread_{};
  posix::CallQueue marshal_;
  int dropped_calls_ = 0;
  std::function<void()> on_event_loop_;
  std::optional<int> exit_code_;
  int repaint_requests_ = 0;
  bool paint_pending_ = false;
  std::string title_;
  std::vector<std::string> titles_;
  std::vector<WindowEvent> window_events_;
  Size client_size_;
  bool lowered_ = false;
  std::map<std::vector<int>, bool> menu_checked_;
  std::vector<MenuMarkChange> menu_mark_log_;
  int menu_bar_redraws_ = 0;
  std::map<std::vector<int>, std::string> menu_shortcuts_;
  std::map<int, std::string> layout_key_names_;
  CanvasCursor canvas_cursor_ = CanvasCursor::Arrow;
  int present_count_ = 0;
  PixelView last_presented_;
  Rect last_presented_rect_;
  Size shown_size_;  // the window as the presents have shown it
  std::vector<std::uint32_t> shown_;
  BoxTextRenderer text_renderer_;

  ThreadLogs<OverlayRecord> overlay_log_;
  std::optional<Target> target_;

  std::deque<MessageBoxAnswer> message_box_answers_;
  std::deque<std::optional<std::string>> open_file_answers_;
  std::deque<std::optional<std::string>> save_file_answers_;
  std::deque<int> save_file_filters_;
  std::function<void()> on_modal_;
  std::vector<RecordedMessageBox> message_boxes_;
  std::vector<RecordedFileDialog> file_dialogs_;
  std::vector<RecordedAbout> about_dialogs_;
  std::deque<FakeTraceAnswer> trace_dialog_answers_;
  std::vector<RecordedTraceDialog> trace_dialogs_;

  ThreadLogs<PlayedSound> sounds_;

  FakeFiles files_;
};

}  // namespace sorami
