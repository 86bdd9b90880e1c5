// A blank window that writes every left press, release and move it receives to a log, in
// screen coordinates, one event a line ("down X Y", "move X Y", "up X Y"), and inks them as a
// paint program's pencil does: one-pixel black lines while the button is down, so the replay's
// read-back of the screen finds the drawing. The target the Windows smoke test replays into.
//
//   logging_canvas.exe LOG    (the window's title is "logging canvas")
#include <windows.h>
#include <windowsx.h>

#include <algorithm>
#include <cstdio>

namespace {

std::FILE* log_file = nullptr;
// The picture, kept in a bitmap of the screen's size so that a repaint shows it again.
HDC picture = nullptr;
bool drawing = false;
POINT last{};

void log_event(HWND window, const char* what, LPARAM l_param) {
  POINT point{GET_X_LPARAM(l_param), GET_Y_LPARAM(l_param)};
  ClientToScreen(window, &point);
  std::fprintf(log_file, "%s %ld %ld\n", what, static_cast<long>(point.x),
               static_cast<long>(point.y));
  std::fflush(log_file);  // the test reads the log while the window still runs
}

// A line from the last point to this one, both ends inked (LineTo leaves out its end).
void ink_to(HWND window, LPARAM l_param) {
  const POINT point{GET_X_LPARAM(l_param), GET_Y_LPARAM(l_param)};
  MoveToEx(picture, last.x, last.y, nullptr);
  LineTo(picture, point.x, point.y);
  SetPixel(picture, point.x, point.y, RGB(0, 0, 0));
  RECT changed{(std::min)(last.x, point.x), (std::min)(last.y, point.y),
               (std::max)(last.x, point.x) + 1, (std::max)(last.y, point.y) + 1};
  InvalidateRect(window, &changed, FALSE);
  last = point;
}

void make_picture(HWND window) {
  HDC screen = GetDC(window);
  picture = CreateCompatibleDC(screen);
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  SelectObject(picture, CreateCompatibleBitmap(screen, width, height));
  ReleaseDC(window, screen);
  const RECT all{0, 0, width, height};
  FillRect(picture, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SelectObject(picture, GetStockObject(BLACK_PEN));
}

LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM w_param, LPARAM l_param) {
  switch (message) {
    case WM_CREATE:
      make_picture(window);
      return 0;
    case WM_LBUTTONDOWN:
      log_event(window, "down", l_param);
      SetCapture(window);
      drawing = true;
      last = {GET_X_LPARAM(l_param), GET_Y_LPARAM(l_param)};
      ink_to(window, l_param);
      return 0;
    case WM_LBUTTONUP:
      log_event(window, "up", l_param);
      if (drawing) ink_to(window, l_param);
      drawing = false;
      ReleaseCapture();
      return 0;
    case WM_MOUSEMOVE:
      log_event(window, "move", l_param);
      if (drawing) ink_to(window, l_param);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      const RECT& r = paint.rcPaint;
      BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, picture, r.left, r.top,
             SRCCOPY);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, w_param, l_param);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  log_file = std::fopen(argv[1], "w");
  if (!log_file) return 1;
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = procedure;
  window_class.hInstance = instance;
  window_class.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // the arrow
  window_class.lpszClassName = L"LoggingCanvas";
  RegisterClassExW(&window_class);
  HWND window =
      CreateWindowExW(0, L"LoggingCanvas", L"logging canvas", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                      CW_USEDEFAULT, 400, 300, nullptr, nullptr, instance, nullptr);
  if (!window) return 1;
  ShowWindow(window, SW_SHOWNORMAL);
  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  std::fclose(log_file);
  return 0;
}
