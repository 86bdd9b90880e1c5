// The window class, the window procedure, the sizes and the stacking.
#include "platform/win32/main_window.h"

#include <windowsx.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string_view>
#include <vector>

#include "platform/win32/dialogs.h"
#include "platform/win32/wide_text.h"

namespace sorami::win32 {
namespace {

constexpr DWORD kStyle = WS_BORDER | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr int kShrunkWidth = 100;
constexpr int kShrunkHeight = 32;
// How long the frame may take to settle between the two steps of a fit.
constexpr DWORD kFitSettleMs = 10;
// Asks the window thread to take the pending title.
constexpr UINT kTitleMessage = WM_APP + 1;
// Asks the window thread for a Paint message; posted once for any number of requests.
constexpr UINT kPaintMessage = WM_APP + 2;
// Sent by take_replay_keys: w_param is whether to take them.
constexpr UINT kReplayKeysMessage = WM_APP + 3;
// Apart from the trigger keys' identifiers, which count up from 1.
constexpr int kReplayKeyIds = 0x100;
constexpr UINT kReplayKeys[] = {VK_ESCAPE, VK_UP, VK_DOWN};

void set_outer_size(HWND window, HWND z_order, int width, int height, UINT flags) {
  SetWindowPos(window, z_order, 0, 0, width, height, SWP_NOMOVE | flags);
}

// A monochrome cursor of the system's size: the AND plane keeps the screen where it is set,
// the XOR plane makes white where the AND plane is clear; the picture sits at the top left.
HCURSOR make_cursor(HINSTANCE instance, const CursorPicture& picture) {
  const int width = GetSystemMetrics(SM_CXCURSOR);
  const int height = GetSystemMetrics(SM_CYCURSOR);
  if (picture.rows.empty() || width <= 0 || height <= 0) return nullptr;
  const int stride = (width + 15) / 16 * 2;  // rows of whole words
  std::vector<BYTE> and_plane(static_cast<std::size_t>(stride * height), 0xFF);
  std::vector<BYTE> xor_plane(static_cast<std::size_t>(stride * height), 0x00);
  for (int y = 0; y < height && y < static_cast<int>(picture.rows.size()); ++y) {
    const std::string_view row = picture.rows[static_cast<std::size_t>(y)];
    for (int x = 0; x < width && x < static_cast<int>(row.size()); ++x) {
      const char c = row[static_cast<std::size_t>(x)];
      if (c != 'X' && c != '.') continue;
      const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(stride) +
                             static_cast<std::size_t>(x / 8);
      const auto bit = static_cast<BYTE>(0x80 >> (x % 8));
      and_plane[at] = static_cast<BYTE>(and_plane[at] & ~bit);
      if (c == '.') xor_plane[at] = static_cast<BYTE>(xor_plane[at] | bit);
    }
  }
  return CreateCursor(instance, picture.hotspot.x, picture.hotspot.y, width, height,
                      and_plane.data(), xor_plane.data());
}

}  // namespace

MainWindow::MainWindow(HINSTANCE instance, const WindowDescription& description)
    : instance_(instance),
      class_name_(wide_of(description.class_name)),
      sink_(description.sink),
      accelerators_(description.accelerators),
      menu_bar_(build_menu_bar(description.menu_bar)),
      eraser_cursor_(make_cursor(instance, description.eraser_cursor)) {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.style = CS_HREDRAW | CS_VREDRAW;
  window_class.lpfnWndProc = procedure;
  window_class.hInstance = instance;
  window_class.hIcon = static_cast<HICON>(
      LoadImageW(instance, MAKEINTRESOURCEW(kAboutIconId), IMAGE_ICON, 32, 32, LR_DEFAULTCOLOR));
  window_class.hIconSm = static_cast<HICON>(
      LoadImageW(instance, MAKEINTRESOURCEW(kSmallIconId), IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR));
  window_class.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  window_class.lpszClassName = class_name_.c_str();
  RegisterClassExW(&window_class);

  // The outer size for the client area asked for, with the frame and the menu bar.
  RECT outer{0, 0, description.client.width, description.client.height};
  AdjustWindowRectEx(&outer, kStyle, TRUE, 0);
  const std::wstring title = wide_of(description.title);
  // WM_CREATE already reaches the procedure, which finds this object through the parameter.
  HWND window = CreateWindowExW(0, class_name_.c_str(), title.c_str(), kStyle, CW_USEDEFAULT,
                                CW_USEDEFAULT, outer.right - outer.left, outer.bottom - outer.top,
                                nullptr, menu_bar_, instance, this);
  if (!window) {
    DestroyMenu(menu_bar_);
    menu_bar_ = nullptr;
    return;
  }
  ShowWindow(window, SW_SHOWDEFAULT);
  request_paint();  // a new window is drawn once
}

MainWindow::~MainWindow() {
  destroy();
  if (surface_context_) DeleteDC(surface_context_);
  if (surface_bitmap_) DeleteObject(surface_bitmap_);
  if (eraser_cursor_) DestroyCursor(eraser_cursor_);
  UnregisterClassW(class_name_.c_str(), instance_);
}

void MainWindow::destroy() {
  if (HWND window = handle()) DestroyWindow(window);
}

std::vector<KeyChord> MainWindow::grab_keys(std::span<const KeyChord> chords) {
  HWND window = handle();
  if (!window) return {};
  release_keys();
  const auto register_key = [&](UINT modifiers, int key) {
    if (!RegisterHotKey(window, hot_keys_ + 1, modifiers, static_cast<UINT>(key))) return false;
    ++hot_keys_;
    return true;
  };
  std::vector<KeyChord> refused;
  for (const KeyChord& chord : chords) {
    const UINT modifiers =
        MOD_NOREPEAT | (chord.shift ? MOD_SHIFT : 0U) | (chord.ctrl ? MOD_CONTROL : 0U);
    bool taken = register_key(modifiers, chord.virtual_key);
    // Ctrl turns the Pause key into Break.
    if (chord.virtual_key == VK_PAUSE && chord.ctrl)
      taken = register_key(modifiers, VK_CANCEL) && taken;
    if (!taken) refused.push_back(chord);
  }
  return refused;
}

void MainWindow::take_replay_keys(bool on) {
  if (HWND window = handle()) SendMessageW(window, kReplayKeysMessage, on ? 1 : 0, 0);
}

// The replay reads these keys; taken, the target never sees them (its quit dialog at Esc, its
// view scrolled at Up), while GetAsyncKeyState still does.
void MainWindow::register_replay_keys(bool on) {
  HWND window = handle();
  if (!window || on == replay_keys_) return;
  for (int i = 0; i < static_cast<int>(std::size(kReplayKeys)); ++i) {
    if (on) {
      RegisterHotKey(window, kReplayKeyIds + i, MOD_NOREPEAT, kReplayKeys[i]);
    } else {
      UnregisterHotKey(window, kReplayKeyIds + i);
    }
  }
  replay_keys_ = on;
}

void MainWindow::release_keys() {
  if (HWND window = handle()) {
    for (int id = 1; id <= hot_keys_; ++id) UnregisterHotKey(window, id);
  }
  hot_keys_ = 0;
}

LRESULT CALLBACK MainWindow::procedure(HWND window, UINT message, WPARAM w_param, LPARAM l_param) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(l_param);
    auto* self = static_cast<MainWindow*>(create->lpCreateParams);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    self->window_.store(window);
  }
  auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self) return DefWindowProcW(window, message, w_param, l_param);
  return self->handle_message(window, message, w_param, l_param);
}

LRESULT MainWindow::handle_message(HWND window, UINT message, WPARAM w_param, LPARAM l_param) {
  switch (message) {
    case WM_CREATE:
      deliver({MessageKind::Created});
      return 0;
    case WM_CLOSE:
      // The shell decides, and destroys the window itself when it may close.
      deliver({MessageKind::CloseRequested});
      return 0;
    case WM_DESTROY: {
      release_keys();
      // Calls from the monitor find no window from now on and return at once.
      window_.store(nullptr);
      deliver({MessageKind::Destroyed});
      sink_ = nullptr;
      return 0;
    }
    case kPaintMessage:
      if (paint_requested_.exchange(false)) deliver({MessageKind::Paint});
      return 0;
    case WM_PAINT: {
      // What was presented or uncovered: copied from the surface last presented.
      PAINTSTRUCT paint{};
      HDC target = BeginPaint(window, &paint);
      copy_to_screen(target, paint.rcPaint);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_KEYDOWN: {
      Message key{MessageKind::KeyDown};
      key.key = static_cast<int>(w_param & 0xFFu);
      deliver(key);
      return 0;
    }
    case WM_KEYUP: {
      Message key{MessageKind::KeyUp};
      key.key = static_cast<int>(w_param & 0xFFu);
      deliver(key);
      return 0;
    }
    case WM_SETCURSOR:
      if (LOWORD(l_param) == HTCLIENT && eraser_shown_ && eraser_cursor_) {
        SetCursor(eraser_cursor_);
        return TRUE;
      }
      break;
    case WM_HOTKEY:
      return 0;
    case kReplayKeysMessage:
      register_replay_keys(w_param != 0);
      return 0;
    case WM_COMMAND:
      // From a menu (0) or an accelerator (1); the window has no controls.
      if (HIWORD(w_param) <= 1 && l_param == 0) {
        Message command{MessageKind::Command};
        command.command = LOWORD(w_param);
        deliver(command);
        return 0;
      }
      break;
    case WM_MOUSEMOVE:
      deliver_pointer(MessageKind::PointerMove, l_param);
      return 0;
    case WM_LBUTTONDOWN:
      deliver_pointer(MessageKind::ButtonDown, l_param);
      return 0;
    case WM_LBUTTONUP:
      deliver_pointer(MessageKind::ButtonUp, l_param);
      return 0;
    case kTitleMessage: {
      std::wstring title;
      {
        const std::lock_guard hold(title_mutex_);
        title = pending_title_;
      }
      SetWindowTextW(window, title.c_str());
      return 0;
    }
    default:
      break;
  }
  return DefWindowProcW(window, message, w_param, l_param);
}

void MainWindow::deliver(const Message& message) {
  if (sink_) sink_->handle_message(message);
}

void MainWindow::deliver_pointer(MessageKind kind, LPARAM l_param) {
  Message pointer{kind};
  pointer.x = GET_X_LPARAM(l_param);
  pointer.y = GET_Y_LPARAM(l_param);
  deliver(pointer);
}

void MainWindow::set_canvas_cursor(CanvasCursor cursor) {
  eraser_shown_ = cursor == CanvasCursor::Eraser;
  HWND window = handle();
  POINT pointer{};
  if (!window || !GetCursorPos(&pointer) || WindowFromPoint(pointer) != window) return;
  RECT client{};
  ScreenToClient(window, &pointer);
  GetClientRect(window, &client);
  if (!PtInRect(&client, pointer)) return;
  // Over the client area now: changed at once, not at the next move.
  SetCursor(eraser_shown_ && eraser_cursor_ ? eraser_cursor_
                                            : LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)));
}

void MainWindow::request_paint() {
  if (paint_requested_.exchange(true)) return;
  if (HWND window = handle()) PostMessageW(window, kPaintMessage, 0, 0);
}

void MainWindow::set_title(std::string_view utf8) {
  {
    const std::lock_guard hold(title_mutex_);
    pending_title_ = wide_of(utf8);
  }
  if (HWND window = handle()) PostMessageW(window, kTitleMessage, 0, 0);
}

// Two steps, since the frame's thickness (the menu bar wraps on a narrow window) is known only
// once the window has a size: the outer size is set to the client size, the client area is
// read, and the outer size grows by what was missing.
void MainWindow::fit_client_area(Size size) {
  HWND window = handle();
  if (!window) return;
  set_outer_size(window, HWND_TOP, size.width, size.height, SWP_FRAMECHANGED);
  Sleep(kFitSettleMs);
  const Size first = client_size();
  set_outer_size(window, HWND_TOP, 2 * size.width - first.width, 2 * size.height - first.height,
                 SWP_FRAMECHANGED);
}

void MainWindow::lower_and_shrink() {
  if (HWND window = handle()) {
    set_outer_size(window, HWND_BOTTOM, kShrunkWidth, kShrunkHeight, SWP_NOACTIVATE);
  }
}

Size MainWindow::client_size() const {
  RECT client{};
  if (HWND window = handle()) GetClientRect(window, &client);
  return {client.right - client.left, client.bottom - client.top};
}

// The changed rectangle is copied into the DIB section and invalidated; WM_PAINT puts it on the
// screen.
void MainWindow::present(PixelView surface, Rect changed) {
  const std::optional<RECT> kept = keep_surface(surface, changed);
  HWND window = handle();
  if (window && kept) InvalidateRect(window, &*kept, FALSE);
}

// The DIB section takes the surface's size, made anew only when that changes (the layout),
// when all of it is copied; otherwise only the changed rectangle. What was copied, if anything.
std::optional<RECT> MainWindow::keep_surface(PixelView surface, Rect changed) {
  if (!surface.pixels || surface.width <= 0 || surface.height <= 0) return std::nullopt;
  if (surface.width != surface_width_ || surface.height != surface_height_) {
    if (!surface_context_) surface_context_ = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = surface.width;
    info.bmiHeader.biHeight = -surface.height;  // top-down, like the surface
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(surface_context_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap) return std::nullopt;
    SelectObject(surface_context_, bitmap);
    if (surface_bitmap_) DeleteObject(surface_bitmap_);
    surface_bitmap_ = bitmap;
    surface_bits_ = static_cast<std::uint32_t*>(bits);
    surface_width_ = surface.width;
    surface_height_ = surface.height;
    changed = {0, 0, surface.width, surface.height};
  }
  const RECT rect{std::max(changed.left, 0), std::max(changed.top, 0),
                  std::min(changed.right, surface.width), std::min(changed.bottom, surface.height)};
  if (rect.right <= rect.left || rect.bottom <= rect.top) return std::nullopt;
  GdiFlush();
  const std::size_t row_bytes =
      static_cast<std::size_t>(rect.right - rect.left) * sizeof(std::uint32_t);
  for (int row = rect.top; row < rect.bottom; ++row) {
    std::memcpy(surface_bits_ + static_cast<std::ptrdiff_t>(row) * surface_width_ + rect.left,
                surface.pixels + static_cast<std::ptrdiff_t>(row) * surface.stride + rect.left,
                row_bytes);
  }
  return rect;
}

void MainWindow::copy_to_screen(HDC target, const RECT& rect) const {
  if (!surface_bitmap_) return;
  BitBlt(target, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
         surface_context_, rect.left, rect.top, SRCCOPY);
}

}  // namespace sorami::win32
