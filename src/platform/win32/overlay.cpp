/*
 * Shows a text panel in a screen corner and a set of outline lines over the desktop, in
 * click-through windows that share one window class and procedure. A caller's view is stored under
 * the mutex and a message is posted to the panel; the window thread then copies the view and
 * sizes, places and invalidates the windows. Painting happens later, on WM_PAINT, and reads only
 * that copy, so it needs no lock. Placing the outline also records its origin, which painting
 * subtracts from the screen coordinates.
 */
#include "platform/win32/overlay.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "platform/win32/wide_text.h"

namespace sorami::win32 {
namespace {

constexpr wchar_t kClassName[] = L"SORAMI_OVERLAY";
constexpr UINT kApplyMessage = WM_APP + 2;
constexpr DWORD kExStyle =
    WS_EX_TRANSPARENT | WS_EX_LAYERED | WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW;
constexpr int kPanelMargin = 12;
constexpr int kPanelPadding = 10;
constexpr int kOutlineWidth = 3;
constexpr COLORREF kPanelBackground = RGB(0xfb, 0xfb, 0xf0);
constexpr COLORREF kWarningBackground = RGB(0xff, 0xe4, 0xd8);
constexpr COLORREF kPanelBorder = RGB(0x60, 0x60, 0x60);
constexpr COLORREF kOutlineColour = RGB(0x8c, 0xb4, 0xf0);
// The outline's pen colour must differ from this one, or its lines would vanish with the
// background.
constexpr COLORREF kColourKey = RGB(0xff, 0x00, 0xff);  // the outline window's see-through colour
// Shows the window as it is placed, without taking the focus from the program in use.
constexpr UINT kPlace = SWP_NOACTIVATE | SWP_SHOWWINDOW;

}  // namespace

// Creates both windows hidden, one pixel in size, since their real place is known only when a view
// is applied. A window that could not be created stays null, and its later uses are guarded by
// that.
Overlay::Overlay(HINSTANCE instance, Language language) : instance_(instance) {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = procedure;
  window_class.hInstance = instance;
  window_class.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  window_class.lpszClassName = kClassName;
  RegisterClassExW(&window_class);
  // Titles that do not begin like the main window's, by which tools find the program's window.
  constexpr ShownText kPanelTitle{"描き出しの様子", "Draw-out progress"};
  constexpr ShownText kOutlineTitle{"描き出しの予告", "Draw-out preview"};
  const std::pair<HWND*, ShownText> windows[] = {{&panel_, kPanelTitle},
                                                 {&outline_, kOutlineTitle}};
  for (const auto& [window, title] : windows) {
    *window = CreateWindowExW(kExStyle, kClassName, wide_of(title.in(language)).c_str(), WS_POPUP,
                              0, 0, 1, 1, nullptr, nullptr, instance, nullptr);
    // Messages sent during CreateWindowExW arrive before this pointer is set, so the procedure
    // finds null and leaves them to DefWindowProcW.
    if (*window) SetWindowLongPtrW(*window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  // A layered window does not appear until its attributes are set. The panel is blended at 240 of
  // 255, about 94 percent opaque; the outline uses the colour key alone.
  if (panel_) SetLayeredWindowAttributes(panel_, 0, 240, LWA_ALPHA);
  if (outline_) SetLayeredWindowAttributes(outline_, kColourKey, 0, LWA_COLORKEY);
  // A negative height asks for characters 14 units high, not counting the internal leading; a
  // positive one would mean the whole cell.
  font_ = CreateFontW(-14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                      OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                      L"MS UI Gothic");
}

// Must run on the thread that made the windows, as DestroyWindow works only there. The windows go
// first: they paint with the font, and a class cannot be unregistered while a window of it exists.
Overlay::~Overlay() {
  if (panel_) DestroyWindow(panel_);
  if (outline_) DestroyWindow(outline_);
  if (font_) DeleteObject(font_);
  UnregisterClassW(kClassName, instance_);
}

// Copies everything out of the view, so it need not outlive the call. When several views arrive
// before the window thread gets to its messages, the last one replaces the others and each message
// applies that one.
void Overlay::show(const OverlayView& view) {
  {
    const std::lock_guard hold(mutex_);
    pending_ = {true,         wide_of(view.text),
                view.corner,  view.panel_area,
                view.warning, std::vector<ScreenLine>(view.outline.begin(), view.outline.end())};
  }
  // Posted after the lock is released. The panel receives the message for both windows, so without
  // a panel the outline is not updated either.
  if (panel_) PostMessageW(panel_, kApplyMessage, 0, 0);
}

void Overlay::hide() {
  {
    const std::lock_guard hold(mutex_);
    // A default Pending has shown false, which apply() takes as the order to hide; it also drops
    // the old text and lines.
    pending_ = {};
  }
  if (panel_) PostMessageW(panel_, kApplyMessage, 0, 0);
}

LRESULT CALLBACK Overlay::procedure(HWND window, UINT message, WPARAM w_param, LPARAM l_param) {
  auto* self = reinterpret_cast<Overlay*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self) return DefWindowProcW(window, message, w_param, l_param);
  switch (message) {
    case kApplyMessage:
      self->apply();
      return 0;
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_NCHITTEST:
      // This hands the hit on only to windows of the same thread; for other programs' windows it
      // is the transparent and layered styles that let the mouse through.
      return HTTRANSPARENT;
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      // BeginPaint marks the window as painted; without it Windows would go on sending WM_PAINT.
      HDC target = BeginPaint(window, &paint);
      if (window == self->panel_) {
        self->paint_panel(target);
      } else {
        self->paint_outline(target);
      }
      EndPaint(window, &paint);
      return 0;
    }
    default:
      return DefWindowProcW(window, message, w_param, l_param);
  }
}

void Overlay::apply() {
  {
    const std::lock_guard hold(mutex_);
    // A copy, not a move: the lock is held only for this, and a second message already queued must
    // still find the full view in pending_.
    current_ = pending_;
  }
  if (!current_.shown) {
    ShowWindow(panel_, SW_HIDE);
    if (outline_) ShowWindow(outline_, SW_HIDE);
    return;
  }
  place_outline();
  place_panel();
}

// Measures the text first, since the panel's size follows from it and the right and bottom corners
// need that size to find the position.
void Overlay::place_panel() {
  HDC screen = GetDC(panel_);
  // Measuring has to use the font and the line flags that paint_panel draws with, or the text
  // would not fit its panel.
  HGDIOBJ old = SelectObject(screen, font_);
  RECT text{0, 0, 4000, 4000};
  // DT_CALCRECT draws nothing and shrinks the rectangle to the text. DT_NOPREFIX keeps an "&" as a
  // character instead of an underline.
  DrawTextW(screen, current_.text.c_str(), -1, &text, DT_CALCRECT | DT_LEFT | DT_NOPREFIX);
  SelectObject(screen, old);
  ReleaseDC(panel_, screen);
  const int width =
      std::min<int>(text.right + 2 * kPanelPadding, kOverlayPanelSize.width - kPanelMargin);
  const int height =
      std::min<int>(text.bottom + 2 * kPanelPadding, kOverlayPanelSize.height - kPanelMargin);
  // The corners of the area the system chose, else of the virtual screen, every monitor's.
  const bool whole = current_.area.empty();
  // The virtual screen's origin is negative when a monitor stands left of or above the primary
  // one, so it cannot be taken as 0.
  const int left = whole ? GetSystemMetrics(SM_XVIRTUALSCREEN) : current_.area.left;
  const int top = whole ? GetSystemMetrics(SM_YVIRTUALSCREEN) : current_.area.top;
  const int screen_right =
      whole ? left + GetSystemMetrics(SM_CXVIRTUALSCREEN) : current_.area.right;
  const int screen_bottom =
      whole ? top + GetSystemMetrics(SM_CYVIRTUALSCREEN) : current_.area.bottom;
  const bool right =
      current_.corner == ScreenCorner::TopRight || current_.corner == ScreenCorner::BottomRight;
  const bool bottom =
      current_.corner == ScreenCorner::BottomLeft || current_.corner == ScreenCorner::BottomRight;
  // With a right edge of 1920 and a width of 220, x is 1920 - 12 - 220 = 1688; at a left edge of 0
  // it is 12.
  const int x = right ? screen_right - kPanelMargin - width : left + kPanelMargin;
  const int y = bottom ? screen_bottom - kPanelMargin - height : top + kPanelMargin;
  SetWindowPos(panel_, HWND_TOPMOST, x, y, width, height, kPlace);
  // The text or the warning colour may change while the size does not, and then moving the window
  // would not repaint it.
  InvalidateRect(panel_, nullptr, TRUE);
}

void Overlay::place_outline() {
  if (!outline_) return;
  if (current_.outline.empty()) {
    ShowWindow(outline_, SW_HIDE);
    return;
  }
  // Starts inside out, so the first point sets all four sides.
  RECT box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  for (const ScreenLine& line : current_.outline) {
    for (const Point p : {line.from, line.to}) {
      box.left = std::min<LONG>(box.left, p.x);
      box.top = std::min<LONG>(box.top, p.y);
      box.right = std::max<LONG>(box.right, p.x);
      box.bottom = std::max<LONG>(box.bottom, p.y);
    }
  }
  // Only the part on the screen is drawn.
  const LONG left = GetSystemMetrics(SM_XVIRTUALSCREEN);
  const LONG top = GetSystemMetrics(SM_YVIRTUALSCREEN);
  // The margin leaves room for the pen's thickness and gives a level line some height: (100,200)
  // to (300,200) yields a box from (97,197) to (303,203).
  box.left = std::max<LONG>(box.left - kOutlineWidth, left);
  box.top = std::max<LONG>(box.top - kOutlineWidth, top);
  box.right =
      std::min<LONG>(box.right + kOutlineWidth, left + GetSystemMetrics(SM_CXVIRTUALSCREEN));
  box.bottom =
      std::min<LONG>(box.bottom + kOutlineWidth, top + GetSystemMetrics(SM_CYVIRTUALSCREEN));
  // Lines wholly off the screen leave a box turned inside out by the clamping, and there is
  // nothing to show.
  if (box.right <= box.left || box.bottom <= box.top) {
    ShowWindow(outline_, SW_HIDE);
    return;
  }
  // Taken after clamping, so it is the window's real top left corner, on which paint_outline
  // relies.
  outline_origin_ = {box.left, box.top};
  SetWindowPos(outline_, HWND_TOPMOST, box.left, box.top, box.right - box.left,
               box.bottom - box.top, kPlace);
  InvalidateRect(outline_, nullptr, TRUE);
}

void Overlay::paint_panel(HDC target) {
  RECT area{};
  GetClientRect(panel_, &area);
  HBRUSH background = CreateSolidBrush(current_.warning ? kWarningBackground : kPanelBackground);
  FillRect(target, &area, background);
  DeleteObject(background);
  HBRUSH border = CreateSolidBrush(kPanelBorder);
  FrameRect(target, &area, border);
  DeleteObject(border);
  HGDIOBJ old = SelectObject(target, font_);
  // Keeps the text from filling its own background over the panel's colour.
  SetBkMode(target, TRANSPARENT);
  SetTextColor(target, RGB(0, 0, 0));
  RECT text{area.left + kPanelPadding, area.top + kPanelPadding, area.right - kPanelPadding,
            area.bottom - kPanelPadding};
  DrawTextW(target, current_.text.c_str(), -1, &text, DT_LEFT | DT_TOP | DT_NOPREFIX);
  SelectObject(target, old);
}

void Overlay::paint_outline(HDC target) {
  RECT area{};
  GetClientRect(outline_, &area);
  HBRUSH key = CreateSolidBrush(kColourKey);
  FillRect(target, &area, key);
  DeleteObject(key);
  HPEN pen = CreatePen(PS_SOLID, kOutlineWidth, kOutlineColour);
  HGDIOBJ old = SelectObject(target, pen);
  for (const ScreenLine& line : current_.outline) {
    // Screen to window coordinates: with the origin at (97,197), the point (100,200) is drawn at
    // (3,3). Parts outside the window are clipped by GDI.
    MoveToEx(target, line.from.x - outline_origin_.x, line.from.y - outline_origin_.y, nullptr);
    LineTo(target, line.to.x - outline_origin_.x, line.to.y - outline_origin_.y);
  }
  // The pen must be out of the device context before it is deleted, as GDI does not delete a
  // selected pen.
  SelectObject(target, old);
  DeleteObject(pen);
}

}  // namespace sorami::win32
