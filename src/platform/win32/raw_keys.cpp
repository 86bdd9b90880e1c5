/*
 * Counts key-down transitions on a dedicated thread that owns the window, the registration and the
 * message loop. The constructor waits until that thread reports success or failure. From then on
 * WM_INPUT passes through the window procedure into on_input, which raises the counters that
 * presses reads. The destructor ends the loop with WM_QUIT and joins the thread.
 */
#include "platform/win32/raw_keys.h"

namespace sorami::win32 {
namespace {

constexpr wchar_t kClassName[] = L"Sorami.RawKeys";
constexpr USHORT kGenericDesktop = 0x01;
constexpr USHORT kKeyboard = 0x06;

}  // namespace

RawKeys::RawKeys(HINSTANCE instance) : thread_([this, instance] { run(instance); }) {
  started_.wait(false, std::memory_order_acquire);
}

RawKeys::~RawKeys() {
  const DWORD id = thread_id_.load(std::memory_order_acquire);
  // A zero id means registration failed: run then returns without entering a loop, so joining is
  // enough.
  if (id != 0) PostThreadMessageW(id, WM_QUIT, 0, 0);
  thread_.join();
}

std::uint32_t RawKeys::presses(int virtual_key) const {
  if (virtual_key < 0 || virtual_key > 254) return 0;
  return presses_[static_cast<std::size_t>(virtual_key)].load(std::memory_order_relaxed);
}

void RawKeys::run(HINSTANCE instance) {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = window_procedure;
  window_class.hInstance = instance;
  window_class.lpszClassName = kClassName;
  RegisterClassExW(&window_class);
  const HWND window =
      CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, this);
  RAWINPUTDEVICE device{kGenericDesktop, kKeyboard, RIDEV_INPUTSINK, window};
  const bool registered = window && RegisterRawInputDevices(&device, 1, sizeof device);
  running_.store(registered, std::memory_order_release);
  // Stored before started_, so the id is settled once the constructor returns.
  if (registered) thread_id_.store(GetCurrentThreadId(), std::memory_order_release);
  started_.store(true, std::memory_order_release);
  started_.notify_all();
  if (registered) {
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    device.dwFlags = RIDEV_REMOVE;
    // RIDEV_REMOVE requires a null target; with a window here the call fails.
    device.hwndTarget = nullptr;
    RegisterRawInputDevices(&device, 1, sizeof device);
  }
  if (window) DestroyWindow(window);
}

LRESULT CALLBACK RawKeys::window_procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(l);
    // Keeps the RawKeys pointer given to CreateWindowExW, since the static procedure has no object
    // of its own.
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  } else if (message == WM_INPUT) {
    auto* keys = reinterpret_cast<RawKeys*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (keys) keys->on_input(reinterpret_cast<HRAWINPUT>(l));
  }
  // WM_INPUT goes on to DefWindowProcW as well, which lets the system clean up after it.
  return DefWindowProcW(window, message, w, l);
}

void RawKeys::on_input(HRAWINPUT input) {
  RAWINPUT raw{};
  UINT size = sizeof raw;
  if (GetRawInputData(input, RID_INPUT, &raw, &size, sizeof(RAWINPUTHEADER)) ==
      static_cast<UINT>(-1))
    return;
  if (raw.header.dwType != RIM_TYPEKEYBOARD) return;
  const USHORT key = raw.data.keyboard.VKey;
  if (key > 254) return;  // 255: a fake key of an escape sequence
  const auto index = static_cast<std::size_t>(key);
  const bool down = (raw.data.keyboard.Flags & RI_KEY_BREAK) == 0;
  // A held key repeats its down event without a break: down, down, down, up adds one.
  if (down && !down_[index]) presses_[index].fetch_add(1, std::memory_order_relaxed);
  down_[index] = down;
}

}  // namespace sorami::win32
