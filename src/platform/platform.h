// The one interface between Sorami and the outside world: the services the system calls, the
// messages it receives, and the plain data it hands over when it creates its window. Backends
// (fake/, qt/, win32/) implement it and know nothing of the system behind it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/ground.h"

namespace sorami {

// Threads: "window" is the GUI thread that runs the event loop and the window procedure;
// "monitor" is the hotkey monitor thread that also runs the replay; "any" is either. A monitor
// call on a window is marshalled to the GUI thread by the backend in the mode its comment gives.

// ---------------------------------------------------------------------------------------------
// Messages

enum class MessageKind {
  Created,      // the main window exists
  Destroyed,    // the main window is gone; the shell ends the event loop
  Paint,        // redraw the window surface from the document
  KeyDown,      // key: Windows virtual-key code 0..255, auto-repeats included
  Command,      // command: a menu or accelerator identifier
  PointerMove,  // x, y: client coordinates
  ButtonDown,   // left button pressed, x, y: client coordinates
  ButtonUp,     // left button released, x, y: client coordinates
};

struct Message {
  MessageKind kind = MessageKind::Paint;
  int key = 0;
  int command = 0;
  int x = 0;
  int y = 0;
};

// The window procedure. The backend calls it on the window thread, one message at a time.
// The sink presents the surface itself, once at the end of each message it handles
// (Platform::present); the backend never presents on its own.
class MessageSink {
 public:
  virtual ~MessageSink() = default;
  virtual void handle_message(const Message& message) = 0;
};

// ---------------------------------------------------------------------------------------------
// What the shell hands over when it creates the main window

enum class MenuItemKind { Command, Separator, Popup };

// One item of the menu bar, addressed by its position. A popup's items are its children.
struct MenuItem {
  MenuItemKind kind = MenuItemKind::Command;
  std::string_view text;            // UTF-8, with "&" before a mnemonic letter
  int command = 0;                  // for Command items
  bool disabled = false;            // shown but cannot be chosen
  std::span<const MenuItem> items;  // for Popup items
};

// Alt (when alt is set) with a typed character gives a command.
struct Accelerator {
  bool alt = false;
  char32_t character = 0;
  int command = 0;
};

struct WindowDescription {
  std::string_view title;
  std::string_view class_name;
  std::span<const MenuItem> menu_bar;  // the top-level popups in order
  std::span<const Accelerator> accelerators;
  std::span<const std::byte> large_icon_png;  // 32 x 32, the window's and the about box's
  std::span<const std::byte> small_icon_png;  // 16 x 16
  Size client;
  MessageSink* sink = nullptr;
};

// Draws text into a pixel buffer, always aliased (the hatch fill floods the surface and must
// see only the text colour and the background). The backend provides the real one.
class TextRenderer {
 public:
  virtual ~TextRenderer() = default;
  // Top-left corner at (x, y); an opaque background fills the text's box first. Returns that
  // box: nothing outside it is written.
  virtual Rect draw_text(MutablePixelView target, int x, int y, std::string_view utf8,
                         std::uint32_t text_colour, std::uint32_t background_colour) = 0;
};

// ---------------------------------------------------------------------------------------------
// The replay's overlay

enum class ScreenCorner { TopLeft, TopRight, BottomLeft, BottomRight };

struct ScreenLine {
  Point from;
  Point to;
  friend bool operator==(const ScreenLine&, const ScreenLine&) = default;
};

// A small panel of text of the program's own in a corner of the screen, and, while a replay is
// previewed, the drawing's outline drawn faintly on the screen where the replay will put it.
// Neither ever takes a click, a key or the focus: the replay's events pass through to the
// windows below.
struct OverlayView {
  std::string_view text;  // UTF-8; "\n" breaks a line
  ScreenCorner corner = ScreenCorner::BottomRight;
  bool warning = false;                 // the panel in the colours of a warning
  std::span<const ScreenLine> outline;  // screen coordinates; empty: no outline
};

// The panel never needs more than this much of its corner, so that the system can keep the
// drawing's path out of it.
inline constexpr Size kOverlayPanelSize{420, 150};

// ---------------------------------------------------------------------------------------------
// Dialogs

enum class MessageBoxOwner { MainWindow, None };
enum class MessageBoxButtons { Ok, YesNo };
enum class MessageBoxIcon { None, Information };
enum class MessageBoxAnswer { Ok, Yes, No };

struct MessageBoxRequest {
  MessageBoxOwner owner = MessageBoxOwner::MainWindow;
  std::string_view text;     // UTF-8; "\n" breaks a line
  std::string_view caption;  // empty: the platform's default caption
  MessageBoxButtons buttons = MessageBoxButtons::Ok;
  MessageBoxIcon icon = MessageBoxIcon::None;
};

struct FileFilter {
  std::string_view description;  // what the user reads
  std::string_view pattern;      // "*.srm", or several joined by ";"
};

struct FileDialogRequest {
  std::string_view title;
  std::span<const FileFilter> filters;
  std::string_view default_extension;  // without the dot
  std::string_view initial_name;       // the remembered file name, may be empty
};

// What the user picked in the save dialog: the path and the filter chosen (an index into the
// request's filters).
struct ChosenFile {
  std::string path;
  int filter = 0;
  bool operator==(const ChosenFile&) const = default;
};

// A file being written, made by create_unique_file. Closed when destroyed if close was not
// called.
class OutputFile {
 public:
  virtual ~OutputFile() = default;
  // Writes every byte, or gives the system's error.
  virtual std::error_code write(std::span<const char> bytes) = 0;
  // Closes the file; an error the system kept for the close is given here.
  virtual std::error_code close() = 0;
};

struct CreatedFile {
  std::error_code error;  // set when no file was made
  std::filesystem::path path;
  std::unique_ptr<OutputFile> file;
};

struct AboutDescription {
  std::string_view caption;
  std::string_view version_line;
  std::string_view credits_line;
  std::span<const std::byte> icon_png;
};

// ---------------------------------------------------------------------------------------------
// Pictures: decoded images and read XML, as plain data

// The largest picture a decoder accepts, checked from the header before any pixel is decoded.
inline constexpr int kMaxImageSide = 16384;
inline constexpr std::int64_t kMaxImagePixels = 100'000'000;

enum class PictureError {
  None,
  Unreadable,  // not a picture or document the platform can read, or broken inside
  TooLarge,    // wider or higher than kMaxImageSide, or more than kMaxImagePixels
  Doctype,     // an XML document whose DOCTYPE declares entities, which are never expanded
};

// Pixels 0x00RRGGBB, rows top-down, stride = width; transparency is laid over white. Of an
// animation, the first frame.
struct DecodedImage {
  PictureError error = PictureError::None;
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

struct XmlAttribute {
  std::string name;  // UTF-8, with its prefix as written ("xlink:href")
  std::string value;
};

// An element of a document, in document order: its parent is the nearest earlier element of
// depth - 1. Text is kept only for "style" elements (their style sheets); comments and
// processing instructions are not kept.
struct XmlElement {
  std::string name;
  int depth = 0;  // the root element is 0
  std::vector<XmlAttribute> attributes;
  std::string text;  // a "style" element's character data
};

struct XmlDocument {
  PictureError error = PictureError::None;
  std::vector<XmlElement> elements;
};

// ---------------------------------------------------------------------------------------------
// The services

// What works on files and their contents, with a window or without one (the command line):
// durability, text encoding, pictures.
class FileServices {
 public:
  virtual ~FileServices() = default;

  // Files --------------------------------------------------------------------------------------

  // Makes what has been written to a file durable on the disk (fsync), or, for a folder, the
  // names in it, so that a file renamed into place after it never turns up without its bytes;
  // false when the system refuses. Saves call it before and after renaming. Any.
  virtual bool flush_to_disk(const std::filesystem::path& path) = 0;
  // Creates a new, empty file for writing in the folder, under a name that begins with the
  // prefix and that no file has: the creation is exclusive, so it never opens an existing file
  // and never follows a link planted under the name. Any.
  virtual CreatedFile create_unique_file(const std::filesystem::path& folder,
                                         std::string_view prefix) = 0;
  // Renames a file over another in the same folder, replacing it in one step; the system's
  // error when it refuses. Any.
  virtual std::error_code replace_file(const std::filesystem::path& from,
                                       const std::filesystem::path& to) = 0;

  // Text encoding ------------------------------------------------------------------------------

  // Converts between CP932 (the settings files) and UTF-8; bytes that do not convert are
  // replaced, never fail the call. Any.
  virtual std::string cp932_to_utf8(std::string_view cp932) = 0;
  virtual std::string utf8_to_cp932(std::string_view utf8) = 0;

  // Pictures -----------------------------------------------------------------------------------

  // Decodes a PNG, JPEG, BMP or GIF held in memory, refusing one above the size limits before
  // decoding its pixels. Any.
  virtual DecodedImage decode_image(std::span<const std::byte> file_bytes) = 0;
  // A PNG of the pixels; empty when it cannot be made. Any.
  virtual std::vector<std::byte> encode_png(PixelView image) = 0;
  // Reads an XML document held in memory; one whose DOCTYPE declares entities is refused
  // unread. Any.
  virtual XmlDocument read_xml(std::span<const std::byte> file_bytes) = 0;
};

// A key with the modifiers it must be pressed with (exactly: with Shift and Ctrl each down or
// up as given).
struct KeyChord {
  int virtual_key = 0;  // 0..255
  bool shift = false;
  bool ctrl = false;
  friend bool operator==(const KeyChord&, const KeyChord&) = default;
};

// A draw-out function asked of the running instance from outside: a script's, a desktop
// shortcut's or a compositor key binding's `sorami --trigger WORD`.
enum class TriggerRequest { None, DrawOut, Resume, SamePlace };

// The words of `--trigger`, in the order of TriggerRequest after None.
inline constexpr std::string_view kTriggerWords[] = {"drawout", "resume", "same-place"};

inline TriggerRequest trigger_request_of_word(std::string_view word) {
  for (std::size_t i = 0; i < std::size(kTriggerWords); ++i) {
    if (word == kTriggerWords[i]) return static_cast<TriggerRequest>(i + 1);
  }
  return TriggerRequest::None;
}

// Everything else a desktop program asks of the system.
class Platform : public FileServices {
 public:
  // Time -------------------------------------------------------------------------------------

  // Milliseconds since the system started, wrapping at 32 bits (the recorder's stamps). Any.
  virtual std::uint32_t tick_count() = 0;
  // A monotonic millisecond clock for pacing, never wrapping. Any.
  virtual std::uint64_t clock_ms() = 0;
  // Sleeps for at least the given milliseconds. Any.
  virtual void sleep_ms(std::uint32_t ms) = 0;
  // Sleeps until clock_ms() has reached the deadline; returns at once if it has. Any.
  virtual void sleep_until_ms(std::uint64_t deadline_ms) = 0;
  // The duration of a replay: a fine timer resolution where the system needs asking, and
  // whatever the backend keeps up only meanwhile (the pointer watched without asking the
  // server at each read). Any.
  virtual void begin_fine_timer() = 0;
  virtual void end_fine_timer() = 0;
  // Raises the calling thread's scheduling priority as far as the system allows; a refusal
  // leaves it as it was. Monitor (called by the thread on itself).
  virtual void raise_current_thread_priority() = 0;

  // Input state ------------------------------------------------------------------------------

  // Keys are Windows virtual-key codes 0..255; any other number reads as up.
  // The key's state as of the message being handled: a key whose key-down is being handled
  // reads as down even if it has been released since. Window.
  virtual bool key_down_at_message(int virtual_key) = 0;
  // The key's physical state now, whatever window has the focus. Any.
  virtual bool key_down_now(int virtual_key) = 0;
  // How often the key went down since the previous call for the same key (since start-up the
  // first time), whatever window has the focus, so that a tap between two reads is not lost; a
  // backend that cannot count reports at most one press, when the key reads down now and did
  // not at the previous call. Monitor.
  virtual int key_presses_since_last_read(int virtual_key) = 0;
  // The left mouse button's physical state now. Any.
  virtual bool left_button_down_now() = 0;
  // The pointer's position on the screen. Any.
  virtual Point pointer_position() = 0;
  // Takes the chords from every program until shut-down: the focused window never receives
  // them, whatever lock keys are on, while the key-state reads above still see them. Replaces
  // the chords grabbed before; one that another program holds or no key has is left out and
  // said once in the log. Window, with the main window made.
  virtual void grab_trigger_keys(std::span<const KeyChord> chords) = 0;
  // The oldest trigger asked for from outside and not yet taken; None when none waits. Monitor.
  virtual TriggerRequest take_trigger_request() = 0;
  // Where the pointer can go, every monitor's screen in one area; the overlay's corners are
  // its corners. Any.
  virtual Rect screen_area() = 0;
  // The top-level window that shows at a screen position (a window manager's frame counts as
  // its window's); 0 where only the desktop is. Monitor.
  virtual std::uint64_t top_level_window_at(Point position) = 0;

  // Input injection: events go to whatever window lies under the pointer. Monitor.
  virtual void move_pointer(Point position) = 0;
  virtual void set_left_button(bool down) = 0;

  // Main window --------------------------------------------------------------------------------

  // Creates and shows the main window with its menu bar, accelerators and a client area of
  // the given size; false when it cannot be made. Window.
  virtual bool create_main_window(const WindowDescription& description) = 0;
  // Runs the event loop until end_event_loop; returns its exit code. Window.
  virtual int run_event_loop() = 0;
  // Makes run_event_loop return with the code once the current message is handled. Window.
  virtual void end_event_loop(int exit_code) = 0;
  // Destroys the main window; the sink receives Destroyed. Window.
  virtual void destroy_main_window() = 0;
  // Asks for a Paint message for the whole client area. Any; posted, returns at once.
  virtual void request_repaint() = 0;
  // Sets the window title. Any; posted, returns at once.
  virtual void set_title(std::string_view utf8) = 0;
  // Fits the window so that its client area has the size, and raises it to the top. Any; from
  // the monitor it waits until applied.
  virtual void fit_client_area(Size size) = 0;
  // Pushes the window to the bottom of the stack and shrinks it to 100 x 32 outside, keeping
  // its position, so replayed events land on the window below. Any; waits until applied.
  virtual void lower_and_shrink() = 0;
  // The client area's current size. Window.
  virtual Size client_size() = 0;
  // Sets the whole state of one menu item, addressed by positions from the menu bar down
  // (top-level popup, inner popups, item): checked or plain, and enabled either way. Window.
  virtual void set_menu_item_checked(std::span<const int> position_path, bool checked) = 0;
  // Redraws the menu bar after check marks changed. Window.
  virtual void redraw_menu_bar() = 0;
  // Shows the changed rectangle of the window surface on the screen; the rest of the window
  // keeps what it showed. The shell calls it once at the end of every message it handles, an
  // empty rectangle when nothing changed; the backend never presents on its own, and an
  // exposure of the window shows the surface last presented, which stays valid until the next
  // present. Window.
  virtual void present(PixelView surface, Rect changed) = 0;
  // Draws text into the window surface. Window.
  virtual TextRenderer& text_renderer() = 0;

  // Overlay ------------------------------------------------------------------------------------

  // Shows the overlay, or replaces everything it showed. Any; posted, returns at once.
  virtual void show_overlay(const OverlayView& view) = 0;
  // Takes the overlay off the screen. Any; posted, returns at once.
  virtual void hide_overlay() = 0;

  // Dialogs ------------------------------------------------------------------------------------

  // Shows a modal message box and returns the answer. Any; from the monitor it waits for the
  // answer (a box without owner may be shown on the monitor's own thread).
  virtual MessageBoxAnswer message_box(const MessageBoxRequest& request) = 0;
  // The open dialog (the file must exist) and the save dialog (asks before overwriting); the
  // chosen path, or nothing when cancelled. Window.
  virtual std::optional<std::string> open_file_dialog(const FileDialogRequest& request) = 0;
  virtual std::optional<ChosenFile> save_file_dialog(const FileDialogRequest& request) = 0;
  // The modal about box. Window.
  virtual void show_about_dialog(const AboutDescription& description) = 0;

  // Sound --------------------------------------------------------------------------------------

  // Starts playing a WAV image asynchronously, cutting off the previous sound. The bytes stay
  // valid until shut-down. Any.
  virtual void play_sound(std::span<const std::byte> wav_image) = 0;
};

// ---------------------------------------------------------------------------------------------
// The process's surroundings

// What the process was started with: its environment and the place of its executable. It needs
// no window, so the command line is answered before the desktop backend is made.
class ProcessEnvironment {
 public:
  virtual ~ProcessEnvironment() = default;

  // The environment variable of that name read as a folder (UTF-16 on Windows, so any user
  // name converts); nothing when it is unset or empty.
  virtual std::optional<std::filesystem::path> folder_variable(std::string_view name) = 0;
  // The running program's executable, absolute; empty when the system does not say.
  virtual std::filesystem::path executable_path() = 0;
};

// Windows virtual-key codes that the system names (key.ini stores the numbers).
namespace vk {
inline constexpr int kShift = 0x10;
inline constexpr int kControl = 0x11;
inline constexpr int kMenu = 0x12;  // Alt
inline constexpr int kPause = 0x13;
inline constexpr int kEscape = 0x1B;
inline constexpr int kUp = 0x26;
inline constexpr int kDown = 0x28;
}  // namespace vk

}  // namespace sorami
