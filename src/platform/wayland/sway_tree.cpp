#include "platform/wayland/sway_tree.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <ctime>
#include <nlohmann/json.hpp>

#include "platform/wayland/sway_ipc.h"

namespace sorami::wayland {
namespace {

constexpr int kAnswerWaitMs = 2000;
// A tree older than this is read again even without an event: a resize that follows from
// another window's change (a tiled neighbour shrinking) sends none.
constexpr std::uint64_t kTreeFreshMs = 200;

using Json = nlohmann::json;

std::uint64_t now_ms() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1000u +
         static_cast<std::uint64_t>(now.tv_nsec) / 1'000'000u;
}

const Json& children(const Json& node, const char* kind) {
  static const Json kNone = Json::array();
  const auto found = node.find(kind);
  return found != node.end() && found->is_array() ? *found : kNone;
}

int number(const Json& node, const char* name) {
  const auto found = node.find(name);
  return found != node.end() && found->is_number_integer() ? found->get<int>() : 0;
}

// A window is a container with a process and no containers inside.
bool is_window(const Json& node) {
  return children(node, "nodes").empty() && node.contains("pid") && node["pid"].is_number();
}

// The windows inside the node, in the tree's order; hidden tabs and stacks left out.
void windows_in(const Json& node, long own_pid, std::vector<ShownWindow>& out) {
  if (is_window(node)) {
    const auto visible = node.find("visible");
    if (visible != node.end() && visible->is_boolean() && !visible->get<bool>()) return;
    if (node["pid"].get<long>() == own_pid) return;
    const auto rect = node.find("rect");
    if (rect == node.end() || !rect->is_object()) return;
    out.push_back({node.value("id", std::uint64_t{0}), number(*rect, "x"), number(*rect, "y"),
                   number(*rect, "width"), number(*rect, "height")});
    return;
  }
  for (const Json& child : children(node, "nodes")) windows_in(child, own_pid, out);
}

void fullscreen_in(const Json& node, long own_pid, std::vector<ShownWindow>& out) {
  if (number(node, "fullscreen_mode") == 1 && node.value("type", "") != "workspace") {
    windows_in(node, own_pid, out);
    return;
  }
  for (const Json& child : children(node, "nodes")) fullscreen_in(child, own_pid, out);
}

void shown_on_workspace(const Json& workspace, long own_pid, std::vector<ShownWindow>& out) {
  std::vector<ShownWindow> fullscreen;
  fullscreen_in(workspace, own_pid, fullscreen);
  if (!fullscreen.empty()) {
    out.insert(out.end(), fullscreen.begin(), fullscreen.end());
    return;
  }
  const Json& floating = children(workspace, "floating_nodes");
  for (auto it = floating.rbegin(); it != floating.rend(); ++it) windows_in(*it, own_pid, out);
  windows_in(workspace, own_pid, out);
}

}  // namespace

std::vector<ShownWindow> shown_windows(std::string_view tree, long own_pid) {
  const Json root = Json::parse(tree, nullptr, false);
  std::vector<ShownWindow> out;
  if (root.is_discarded()) return out;
  try {
    for (const Json& output : children(root, "nodes")) {
      if (output.value("name", "").starts_with("__")) continue;  // the scratchpad's
      const std::string current = output.value("current_workspace", "");
      for (const Json& workspace : children(output, "nodes")) {
        if (workspace.value("name", "") == current) shown_on_workspace(workspace, own_pid, out);
      }
    }
  } catch (const Json::exception&) {  // a node of an unexpected kind
    out.clear();
  }
  return out;
}

std::uint64_t window_at(const std::vector<ShownWindow>& windows, int x, int y) {
  for (const ShownWindow& w : windows) {
    if (x >= w.x && y >= w.y && x < w.x + w.width && y < w.y + w.height) return w.id;
  }
  return 0;
}

std::unique_ptr<SwayTree> SwayTree::connect(const std::filesystem::path& ipc_socket) {
  const int commands = sway_ipc::connect_to(ipc_socket);
  if (commands < 0) return nullptr;
  const int events = sway_ipc::connect_to(ipc_socket);
  if (events < 0 ||
      !sway_ipc::send_message(events, sway_ipc::kSubscribe,
                              R"(["window", "workspace", "output"])") ||
      !sway_ipc::read_message(events, kAnswerWaitMs)) {
    ::close(commands);
    if (events >= 0) ::close(events);
    return nullptr;
  }
  return std::unique_ptr<SwayTree>(new SwayTree(commands, events));
}

SwayTree::~SwayTree() {
  ::close(commands_);
  ::close(events_);
}

std::uint64_t SwayTree::window_at(int x, int y) {
  const std::lock_guard hold(mutex_);
  // Any event since the last read makes the tree stale; the events themselves are not needed.
  bool changed = false;
  for (;;) {
    std::array<char, 4096> buffer{};
    const ssize_t n = ::recv(events_, buffer.data(), buffer.size(), MSG_DONTWAIT);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    changed = true;
  }
  const std::uint64_t now = now_ms();
  if (!read_ || changed || now - read_at_ms_ >= kTreeFreshMs) {
    if (sway_ipc::send_message(commands_, sway_ipc::kGetTree, {})) {
      if (const auto tree = sway_ipc::read_message(commands_, kAnswerWaitMs)) {
        shown_ = shown_windows(*tree, static_cast<long>(::getpid()));
        read_ = true;
        read_at_ms_ = now;
      }
    }
  }
  return wayland::window_at(shown_, x, y);
}

}  // namespace sorami::wayland
