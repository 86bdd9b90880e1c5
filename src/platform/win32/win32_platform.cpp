// Win32Platform: its parts and the calls that need no part of their own.
#include "platform/win32/win32_platform.h"

#include <windows.h>
// After windows.h, whose types they use.
#include <mmsystem.h>
#include <shellapi.h>
// After windows.h, whose types it uses.
#include <dwmapi.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <thread>
#include <utility>

#include "platform/win32/clock.h"
#include "platform/win32/dialogs.h"
#include "platform/win32/file_services_win32.h"
#include "platform/win32/instance_channel.h"
#include "platform/win32/main_window.h"
#include "platform/win32/overlay.h"
#include "platform/win32/raw_keys.h"
#include "platform/win32/text_renderer_gdi.h"
#include "platform/win32/wide_text.h"

namespace sorami {
namespace {

bool pressed(SHORT state) {
  return (static_cast<unsigned short>(state) & 0x8000u) != 0;
}

bool is_virtual_key(int key) {
  return key >= 0 && key <= 255;
}

// The mandatory integrity level of a process's token (its last sub-authority); none when it
// cannot be read.
std::optional<DWORD> integrity_level(HANDLE process) {
  HANDLE token = nullptr;
  if (!OpenProcessToken(process, TOKEN_QUERY, &token)) return std::nullopt;
  std::array<std::byte, 64> buffer{};
  DWORD size = 0;
  std::optional<DWORD> level;
  if (GetTokenInformation(token, TokenIntegrityLevel, buffer.data(),
                          static_cast<DWORD>(buffer.size()), &size)) {
    const auto* label = reinterpret_cast<const TOKEN_MANDATORY_LABEL*>(buffer.data());
    const PUCHAR count = GetSidSubAuthorityCount(label->Label.Sid);
    level = *GetSidSubAuthority(label->Label.Sid, static_cast<DWORD>(*count - 1));
  }
  CloseHandle(token);
  return level;
}

// Whether the window under the pointer belongs to a process above our integrity level (an
// elevated program while we are not): the system drops what we inject into it.
bool target_above_our_integrity() {
  POINT point{};
  if (!GetCursorPos(&point)) return false;
  const HWND window = WindowFromPoint(point);
  DWORD process_id = 0;
  if (!window || !GetWindowThreadProcessId(window, &process_id)) return false;
  const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process_id);
  // A process we may not even ask about is above us.
  if (!process) return GetLastError() == ERROR_ACCESS_DENIED;
  const std::optional<DWORD> theirs = integrity_level(process);
  CloseHandle(process);
  const std::optional<DWORD> ours = integrity_level(GetCurrentProcess());
  return theirs && ours && *theirs > *ours;
}

}  // namespace

struct Win32Platform::Parts {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  win32::RawKeys raw_keys{instance};
  const std::thread::id window_thread = std::this_thread::get_id();
  win32::TextRendererGdi text_renderer;
  win32::FileServicesWin32 files;
  // Kept until the platform goes, after the monitor has ended: the monitor may still be
  // calling into it while the window is destroyed.
  std::unique_ptr<win32::MainWindow> window;
  // The monitor's own: each key's raw press total, or its state where raw input is not
  // received, at its previous press count.
  std::array<std::uint32_t, 256> presses_at_last_count{};
  std::array<bool, 256> down_at_last_count{};
  bool injection_refused = false;           // the monitor's own, set by a refused button event
  std::unique_ptr<win32::Overlay> overlay;  // made with the window, on its thread
  // The mailbox for `sorami --trigger`, listening once the window is made (so a process that
  // only sends never listens); the monitor's alone after that.
  std::unique_ptr<win32::InstanceChannel> instance_channel;
  // Held while the program runs; the system closes it with the process.
  HANDLE instance_mutex = CreateMutexW(nullptr, FALSE, L"Local\\Sorami.Instance");
  const bool another_instance = GetLastError() == ERROR_ALREADY_EXISTS;

  bool on_window_thread() const { return std::this_thread::get_id() == window_thread; }
  HWND handle() const { return window ? window->handle() : nullptr; }
  HWND owner(MessageBoxOwner owner) const {
    return owner == MessageBoxOwner::MainWindow ? handle() : nullptr;
  }
};

Win32Platform::Win32Platform() : parts_(std::make_unique<Parts>()) {}

Win32Platform::~Win32Platform() {
  PlaySoundW(nullptr, nullptr, 0);  // the sound's bytes go with the program
  if (parts_->instance_mutex) CloseHandle(parts_->instance_mutex);
}

// Time -----------------------------------------------------------------------------------------

std::uint32_t Win32Platform::tick_count() {
  return win32::tick_count_ms();
}

std::uint64_t Win32Platform::clock_ms() {
  return win32::monotonic_ms();
}

void Win32Platform::sleep_ms(std::uint32_t ms) {
  win32::sleep_ms(ms);
}

void Win32Platform::sleep_until_ms(std::uint64_t deadline_ms) {
  win32::sleep_until_ms(deadline_ms);
}

void Win32Platform::begin_fine_timer() {
  win32::begin_fine_timer();
}

void Win32Platform::end_fine_timer() {
  win32::end_fine_timer();
}

void Win32Platform::raise_current_thread_priority() {
  win32::raise_current_thread_priority();
}

// Input ----------------------------------------------------------------------------------------

bool Win32Platform::key_down_at_message(int virtual_key) {
  return is_virtual_key(virtual_key) && pressed(GetKeyState(virtual_key));
}

// With Ctrl down the Pause key reports itself as Break (VK_CANCEL): it is one key, so Ctrl+Pause
// reads as the binding says.
bool Win32Platform::key_down_now(int virtual_key) {
  if (virtual_key == VK_PAUSE && pressed(GetAsyncKeyState(VK_CANCEL))) return true;
  return is_virtual_key(virtual_key) && pressed(GetAsyncKeyState(virtual_key));
}

// The layout's name of the key's scan code; the keys Windows marks extended say so, or they
// read as their keypad twins.
std::string Win32Platform::layout_key_name(int virtual_key) {
  if (!is_virtual_key(virtual_key)) return {};
  const UINT scan = MapVirtualKeyW(static_cast<UINT>(virtual_key), MAPVK_VK_TO_VSC_EX);
  if (scan == 0) return {};
  const UINT extended = (scan & 0xff00) != 0 ? 1u << 24 : 0u;
  const auto parameter = static_cast<LONG>(((scan & 0xffu) << 16) | extended);
  wchar_t name[64];
  const int length = GetKeyNameTextW(parameter, name, 64);
  return length > 0 ? win32::utf8_of(std::wstring_view(name, static_cast<std::size_t>(length)))
                    : std::string();
}

std::vector<KeyChord> Win32Platform::grab_trigger_keys(std::span<const KeyChord> chords) {
  return parts_->window ? parts_->window->grab_keys(chords) : std::vector<KeyChord>{};
}

// Words that name no function are dropped: any of the user's programs may write to the pipe.
TriggerRequest Win32Platform::take_trigger_request() {
  if (!parts_->instance_channel) return TriggerRequest::None;
  while (const auto word = parts_->instance_channel->take_word()) {
    const TriggerRequest request = trigger_request_of_word(*word);
    if (request != TriggerRequest::None) return request;
  }
  return TriggerRequest::None;
}

// The keys are read by polling here: the wait is a sleep of at most a poll.
void Win32Platform::wait_for_input(std::uint32_t timeout_ms) {
  win32::sleep_ms((std::min)(timeout_ms, kInputPollMs));
}

void Win32Platform::wake_input_wait() {}

// Counted from raw input, which no other program's read disturbs. Without it GetAsyncKeyState's
// low bit says the key went down since the previous query by anyone, so a tap between two reads
// is seen unless another program asked in between; a key found down that was up at the previous
// count is a press whatever the low bit says.
int Win32Platform::key_presses_since_last_read(int virtual_key) {
  if (!is_virtual_key(virtual_key)) return 0;
  const auto index = static_cast<std::size_t>(virtual_key);
  if (parts_->raw_keys.running()) {
    // With Ctrl down the Pause key comes as Break (VK_CANCEL): one key, as key_down_now reads it.
    const std::uint32_t total = parts_->raw_keys.presses(virtual_key) +
                                (virtual_key == VK_PAUSE ? parts_->raw_keys.presses(VK_CANCEL) : 0);
    const std::uint32_t presses = total - parts_->presses_at_last_count[index];
    parts_->presses_at_last_count[index] = total;
    return static_cast<int>(presses);
  }
  const SHORT state = GetAsyncKeyState(virtual_key);
  bool& was_down = parts_->down_at_last_count[index];
  const bool down = pressed(state);
  const bool tapped = (static_cast<unsigned short>(state) & 1u) != 0;
  const bool pressed_again = down && !was_down;
  was_down = down;
  return (tapped || pressed_again) ? 1 : 0;
}

// The physical left button, even when the user has swapped the buttons.
bool Win32Platform::left_button_down_now() {
  const int button = GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
  return pressed(GetAsyncKeyState(button));
}

// The first visible top-level window in the stacking order whose rectangle holds the position,
// passing over those the mouse goes through (the overlay's panel and outline): not every
// WindowFromPoint passes over them, and the overlay must not count as another window.
std::uint64_t Win32Platform::top_level_window_at(Point position) {
  const POINT point{position.x, position.y};
  for (HWND window = GetTopWindow(nullptr); window; window = GetWindow(window, GW_HWNDNEXT)) {
    if (!IsWindowVisible(window)) continue;
    if ((GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TRANSPARENT) != 0) continue;
    // Visible yet not shown: on another virtual desktop, or a suspended app's.
    DWORD cloaked = 0;
    if (SUCCEEDED(DwmGetWindowAttribute(window, DWMWA_CLOAKED, &cloaked, sizeof cloaked)) &&
        cloaked != 0) {
      continue;
    }
    RECT rect{};
    if (GetWindowRect(window, &rect) && PtInRect(&rect, point)) {
      return reinterpret_cast<std::uintptr_t>(window);
    }
  }
  return 0;
}

namespace {

BOOL CALLBACK add_monitor(HMONITOR, HDC, LPRECT rect, LPARAM data) {
  auto& layout = *reinterpret_cast<ScreenLayout*>(data);
  if (layout.count < kMaxMonitors) {
    layout.monitors[static_cast<std::size_t>(layout.count++)] = {rect->left, rect->top, rect->right,
                                                                 rect->bottom};
  }
  return TRUE;
}

}  // namespace

// Every monitor, some of them perhaps left of or above the primary one; the virtual screen
// when the system lists none.
ScreenLayout Win32Platform::screen_layout() {
  ScreenLayout layout;
  EnumDisplayMonitors(nullptr, nullptr, add_monitor, reinterpret_cast<LPARAM>(&layout));
  if (layout.count > 0) return layout;
  const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
  const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
  const Rect virtual_screen{left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                            top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
  return ScreenLayout::of(std::array{virtual_screen});
}

Point Win32Platform::pointer_position() {
  POINT point{};
  GetCursorPos(&point);
  return {point.x, point.y};
}

// The cursor position is the system's own, never a sample behind the last move.
std::optional<Point> Win32Platform::pointer_sample() {
  return pointer_position();
}

Point Win32Platform::pointer_position_confirmed() {
  return pointer_position();
}

void Win32Platform::move_pointer(Point position) {
  SetCursorPos(position.x, position.y);
}

void Win32Platform::set_left_button(bool down) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  // SendInput names the physical button: with the buttons swapped the primary one, which draws,
  // is the right.
  const bool swapped = GetSystemMetrics(SM_SWAPBUTTON) != 0;
  input.mi.dwFlags = swapped ? (down ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP)
                             : (down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP);
  // UIPI drops input into a window of a higher integrity level than ours, mostly without a
  // word: SendInput's count says so only at times, the target's level always.
  const bool sent = SendInput(1, &input, sizeof input) == 1;
  if (!sent || (down && target_above_our_integrity())) parts_->injection_refused = true;
}

bool Win32Platform::injection_refused() {
  return std::exchange(parts_->injection_refused, false);
}

// Main window ----------------------------------------------------------------------------------

bool Win32Platform::create_main_window(const WindowDescription& description) {
  Parts& parts = *parts_;
  if (parts.window || !description.sink) return false;
  auto window = std::make_unique<win32::MainWindow>(parts.instance, description);
  if (!window->valid()) return false;
  parts.window = std::move(window);
  parts.overlay = std::make_unique<win32::Overlay>(parts.instance, description.language);
  std::string reason;
  parts.instance_channel = win32::InstanceChannel::listen(reason);
  if (!parts.instance_channel) {
    std::fprintf(stderr, "Sorami: %s; sorami --trigger reaches %s.\n", reason.c_str(),
                 parts.another_instance ? "the Sorami already running" : "no Sorami");
  }
  return true;
}

// Each message is offered to the accelerators first, for the window it is addressed to.
int Win32Platform::run_event_loop() {
  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    HWND window = parts_->handle();
    HACCEL accelerators = parts_->window ? parts_->window->accelerators() : nullptr;
    if (window && accelerators && TranslateAcceleratorW(window, accelerators, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}

void Win32Platform::end_event_loop(int exit_code) {
  PostQuitMessage(exit_code);
}

void Win32Platform::destroy_main_window() {
  if (parts_->overlay) parts_->overlay->hide();
  if (parts_->window) parts_->window->destroy();
}

void Win32Platform::request_repaint() {
  if (parts_->window) parts_->window->request_paint();
}

void Win32Platform::set_title(std::string_view utf8) {
  if (parts_->window) parts_->window->set_title(utf8);
}

// A mutex named for the program in the user's session: the first instance made it.
bool Win32Platform::another_instance_runs() {
  return parts_->another_instance;
}

void Win32Platform::take_replay_keys(bool on) {
  if (parts_->window) parts_->window->take_replay_keys(on);
}

void Win32Platform::fit_client_area(Size size) {
  if (parts_->window) parts_->window->fit_client_area(size);
}

void Win32Platform::lower_and_shrink() {
  if (parts_->window) parts_->window->lower_and_shrink();
}

Size Win32Platform::client_size() {
  return parts_->window ? parts_->window->client_size() : Size{};
}

void Win32Platform::set_menu_item_checked(std::span<const int> position_path, bool checked) {
  if (parts_->window)
    win32::set_menu_item_checked(parts_->window->menu_bar(), position_path, checked);
}

void Win32Platform::set_menu_item_shortcut(std::span<const int> position_path,
                                           std::string_view utf8) {
  if (parts_->window)
    win32::set_menu_item_shortcut(parts_->window->menu_bar(), position_path, utf8);
}

void Win32Platform::redraw_menu_bar() {
  if (HWND window = parts_->handle()) DrawMenuBar(window);
}

void Win32Platform::set_canvas_cursor(CanvasCursor cursor) {
  if (parts_->window) parts_->window->set_canvas_cursor(cursor);
}

void Win32Platform::present(PixelView surface, Rect changed) {
  if (parts_->window) parts_->window->present(surface, changed);
}

TextRenderer& Win32Platform::text_renderer() {
  return parts_->text_renderer;
}

// Overlay --------------------------------------------------------------------------------------

// The screen read back: BitBlt from the screen's DC into a top-down 32-bit DIB section.
bool Win32Platform::capture_screen(Rect area, std::span<std::uint32_t> pixels) {
  if (area.empty()) return false;
  const std::size_t size =
      static_cast<std::size_t>(area.width()) * static_cast<std::size_t>(area.height());
  if (pixels.size() < size) return false;
  HDC screen = GetDC(nullptr);
  if (!screen) return false;
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = area.width();
  info.bmiHeader.biHeight = -area.height();  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap =
      memory ? CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
  bool ok = false;
  if (bitmap) {
    HGDIOBJ old = SelectObject(memory, bitmap);
    ok = BitBlt(memory, 0, 0, area.width(), area.height(), screen, area.left, area.top,
                SRCCOPY | CAPTUREBLT) != 0;
    GdiFlush();
    if (ok) {
      const auto* from = static_cast<const std::uint32_t*>(bits);
      for (std::size_t i = 0; i < size; ++i) pixels[i] = from[i] & 0xffffffu;
    }
    SelectObject(memory, old);
    DeleteObject(bitmap);
  }
  if (memory) DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return ok;
}

void Win32Platform::show_overlay(const OverlayView& view) {
  if (parts_->overlay) parts_->overlay->show(view);
}

void Win32Platform::hide_overlay() {
  if (parts_->overlay) parts_->overlay->hide();
}

// Dialogs --------------------------------------------------------------------------------------

// The monitor's boxes come up on its own thread without owner: they wait for the person, never
// for the window thread. After the window has gone nobody is asked any more.
MessageBoxAnswer Win32Platform::message_box(const MessageBoxRequest& request) {
  Parts& parts = *parts_;
  if (parts.on_window_thread()) return win32::show_message_box(parts.owner(request.owner), request);
  if (!parts.handle()) return unchosen_answer(request.buttons);
  return win32::show_message_box(nullptr, request);
}

std::optional<std::string> Win32Platform::open_file_dialog(const FileDialogRequest& request) {
  return win32::open_file_dialog(parts_->handle(), request);
}

std::optional<ChosenFile> Win32Platform::save_file_dialog(const FileDialogRequest& request) {
  return win32::save_file_dialog(parts_->handle(), request);
}

void Win32Platform::show_about_dialog(const AboutDescription& description) {
  win32::show_about_dialog(parts_->instance, parts_->handle(), description);
}

std::optional<TraceValues> Win32Platform::trace_dialog(const TraceDialogRequest& request,
                                                       TracePreview& preview) {
  return win32::trace_dialog(parts_->instance, parts_->handle(), request, preview);
}

// Sound and files ---------------------------------------------------------------------------

void Win32Platform::play_sound(std::span<const std::byte> wav_image) {
  if (wav_image.empty()) return;
  PlaySoundW(reinterpret_cast<LPCWSTR>(wav_image.data()), nullptr,
             SND_MEMORY | SND_ASYNC | SND_NODEFAULT);
}

FileServices& Win32Platform::files() {
  return parts_->files;
}

namespace win32 {

std::vector<std::string> command_line_arguments() {
  std::vector<std::string> arguments;
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!wide) return arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(utf8_of(wide[i]));
  LocalFree(wide);
  return arguments;
}

}  // namespace win32

}  // namespace sorami
