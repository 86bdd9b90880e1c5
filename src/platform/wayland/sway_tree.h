// Which window shows at a point on sway, where no Wayland protocol says: its tree of outputs,
// workspaces and windows over IPC (get_tree), read again when a window or workspace event says
// it changed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace sorami::wayland {

// A window as it shows, in layout coordinates.
struct ShownWindow {
  std::uint64_t id = 0;  // sway's con id
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The windows that show in a tree (get_tree's JSON), topmost first: on each output's visible
// workspace its fullscreen window alone, else its floating windows (the last drawn on top),
// then its tiled ones that are visible (not a hidden tab). The process own_pid's windows are
// left out. Empty for a tree that cannot be read.
std::vector<ShownWindow> shown_windows(std::string_view tree, long own_pid);
// The topmost window holding the point; 0 for the bare desktop.
std::uint64_t window_at(const std::vector<ShownWindow>& windows, int x, int y);

class SwayTree {
 public:
  // On the sway of the IPC socket ($SWAYSOCK); nullptr when no sway answers there.
  static std::unique_ptr<SwayTree> connect(const std::filesystem::path& ipc_socket);
  ~SwayTree();
  SwayTree(const SwayTree&) = delete;
  SwayTree& operator=(const SwayTree&) = delete;

  // The window under the point, leaving out this process's own; 0 for none.
  std::uint64_t window_at(int x, int y);

 private:
  SwayTree(int commands, int events) : commands_(commands), events_(events) {}

  std::mutex mutex_;
  const int commands_;
  const int events_;
  std::vector<ShownWindow> shown_;
  bool read_ = false;
  std::uint64_t read_at_ms_ = 0;
};

}  // namespace sorami::wayland
