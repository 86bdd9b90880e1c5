// What the fake platform records of the system's calls, for tests to read back: every record
// is a deep copy, made at the virtual (or, in real-time mode, monotonic) time of the call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "platform/dialogs.h"
#include "platform/ground.h"
#include "platform/overlay.h"
#include "platform/window_system.h"

namespace sorami {

// One pointer move or left-button event sent to the windows under the pointer. A press or
// release carries the pointer position at which it happened.
struct InjectedEvent {
  enum class Kind { Move, Press, Release };
  std::uint64_t time_ms = 0;
  Kind kind = Kind::Move;
  int x = 0;
  int y = 0;
  friend bool operator==(const InjectedEvent&, const InjectedEvent&) = default;
};
std::ostream& operator<<(std::ostream& out, const InjectedEvent& event);

// A change of the main window's place or size. injected_before is the number of injected
// events recorded before it, which puts it in order among them.
struct WindowEvent {
  enum class Kind { FitClientArea, LowerAndShrink };
  std::uint64_t time_ms = 0;
  Kind kind = Kind::FitClientArea;
  Size size;  // the client size asked for; 100 x 32 outside for LowerAndShrink
  std::size_t injected_before = 0;
  friend bool operator==(const WindowEvent&, const WindowEvent&) = default;
};

// take_replay_keys: when, and whether the keys were taken or given back.
struct ReplayKeysEvent {
  std::uint64_t time_ms = 0;
  bool taken = true;
  friend bool operator==(const ReplayKeysEvent&, const ReplayKeysEvent&) = default;
};

struct FineTimerEvent {
  std::uint64_t time_ms = 0;
  bool begin = true;  // begin_fine_timer, or end_fine_timer
  friend bool operator==(const FineTimerEvent&, const FineTimerEvent&) = default;
};

// A menu item's state as the system last set it. Untouched: never set, so as the menu table
// describes it (disabled where the table says so); a set always leaves the item enabled.
enum class MenuMark { Untouched, Checked, Plain };
std::ostream& operator<<(std::ostream& out, MenuMark mark);

struct MenuMarkChange {
  std::vector<int> path;
  bool checked = false;
  friend bool operator==(const MenuMarkChange&, const MenuMarkChange&) = default;
};

// The window description as create_main_window received it. The menu table is the shell's
// static data, so its span is kept as it is.
struct CreatedWindow {
  std::string title;
  std::string class_name;
  std::span<const MenuItem> menu_bar;
  std::vector<Accelerator> accelerators;
  std::size_t large_icon_bytes = 0;
  std::size_t small_icon_bytes = 0;
  Size client_size;
  MessageSink* sink = nullptr;
  CursorPicture eraser_cursor;
};

struct RecordedMessageBox {
  std::uint64_t time_ms = 0;
  MessageBoxOwner owner = MessageBoxOwner::MainWindow;
  std::string text;
  std::string caption;
  MessageBoxButtons buttons = MessageBoxButtons::Ok;
  MessageBoxIcon icon = MessageBoxIcon::None;
  std::thread::id caller_thread;  // the thread that asked
  std::thread::id shown_thread;   // the thread the box ran on (the window thread if marshalled)
  MessageBoxAnswer answer = MessageBoxAnswer::Ok;
};

struct RecordedFileFilter {
  std::string description;
  std::string pattern;
  friend bool operator==(const RecordedFileFilter&, const RecordedFileFilter&) = default;
};

struct RecordedFileDialog {
  enum class Kind { Open, Save };
  std::uint64_t time_ms = 0;
  Kind kind = Kind::Open;
  std::string title;
  std::vector<RecordedFileFilter> filters;
  std::string default_extension;
  std::string initial_name;
  std::string initial_folder;
  std::optional<std::string> answer;
};

struct RecordedAbout {
  std::uint64_t time_ms = 0;
  std::string caption;
  std::string version_line;
  std::string credits_line;
  std::size_t icon_bytes = 0;
};

// What the fake's trace dialog does: it asks for the opening values' preview, then for each
// tried value's in turn, waiting for each to finish (on the tracer's own thread), then answers
// (nothing: cancelled).
struct FakeTraceAnswer {
  std::vector<TraceValues> tried;
  std::optional<TraceValues> chosen;
};

struct RecordedTraceDialog {
  std::uint64_t time_ms = 0;
  std::string title;
  TraceValues initial;
  std::vector<TracePicture> previews;  // in the order they finished
  std::optional<TraceValues> answer;
};

// What the overlay was told: shown with its view (a deep copy), or hidden.
struct OverlayRecord {
  std::uint64_t time_ms = 0;
  bool shown = false;
  std::string text;
  ScreenCorner corner = ScreenCorner::BottomRight;
  Rect panel_area;
  bool warning = false;
  std::vector<ScreenLine> outline;
  std::thread::id caller_thread;
};

struct PlayedSound {
  std::uint64_t time_ms = 0;
  std::vector<std::byte> bytes;  // a copy of the WAV image
  std::size_t size() const { return bytes.size(); }
};

}  // namespace sorami
