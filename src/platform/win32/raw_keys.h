// Key presses counted from raw input: a thread of its own with a message-only window that
// receives every keyboard's WM_INPUT whatever window has the focus (RIDEV_INPUTSINK). Unlike
// GetAsyncKeyState's "pressed since the last query" bit, which any program's read clears, the
// counts are ours alone, so no tap between two reads is lost. Published as atomics: any thread
// reads them without waiting on the raw-input thread.
#pragma once

#include <windows.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <thread>

namespace sorami::win32 {

class RawKeys {
 public:
  explicit RawKeys(HINSTANCE instance);
  ~RawKeys();
  RawKeys(const RawKeys&) = delete;
  RawKeys& operator=(const RawKeys&) = delete;

  // Whether raw input is being received: when not, the counts stay at zero.
  bool running() const { return running_.load(std::memory_order_acquire); }
  // How often the key (a virtual-key code 0..254) went down since start-up; a held key's
  // repeats are not presses.
  std::uint32_t presses(int virtual_key) const;

 private:
  void run(HINSTANCE instance);
  static LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM w, LPARAM l);
  void on_input(HRAWINPUT input);

  std::array<std::atomic<std::uint32_t>, 256> presses_{};
  std::array<bool, 256> down_{};  // the raw-input thread's own
  std::atomic<bool> running_{false};
  std::atomic<bool> started_{false};  // the thread has made its window or given up
  std::atomic<DWORD> thread_id_{0};
  std::thread thread_;
};

}  // namespace sorami::win32
