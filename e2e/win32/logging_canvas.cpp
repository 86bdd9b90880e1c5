// A blank window that writes every left press, release and move it receives to a log, in
// screen coordinates, one event a line ("down X Y", "move X Y", "up X Y"): the target the
// Windows smoke test replays into.
//
//   logging_canvas.exe LOG    (the window's title is "logging canvas")
#include <windows.h>
#include <windowsx.h>

#include <cstdio>

namespace {

std::FILE* log_file = nullptr;

void log_event(HWND window, const char* what, LPARAM l_param) {
  POINT point{GET_X_LPARAM(l_param), GET_Y_LPARAM(l_param)};
  ClientToScreen(window, &point);
  std::fprintf(log_file, "%s %ld %ld\n", what, static_cast<long>(point.x),
               static_cast<long>(point.y));
  std::fflush(log_file);  // the test reads the log while the window still runs
}

LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM w_param, LPARAM l_param) {
  switch (message) {
    case WM_LBUTTONDOWN:
      log_event(window, "down", l_param);
      return 0;
    case WM_LBUTTONUP:
      log_event(window, "up", l_param);
      return 0;
    case WM_MOUSEMOVE:
      log_event(window, "move", l_param);
      return 0;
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
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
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
