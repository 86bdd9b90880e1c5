// Sway's IPC (i3's framing: the magic, the payload's length and its type, then the payload) on
// the socket named by $SWAYSOCK: one connection carries commands and their answers, another a
// subscription's events.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace sorami::wayland::sway_ipc {

inline constexpr std::uint32_t kRunCommand = 0;
inline constexpr std::uint32_t kSubscribe = 2;
inline constexpr std::uint32_t kGetTree = 4;
inline constexpr std::size_t kHeader = 14;  // the magic, the length, the type

// A connection to the socket; -1 when nobody answers there.
int connect_to(const std::filesystem::path& socket_path);
bool send_message(int fd, std::uint32_t type, std::string_view payload);
// One whole message, waiting at most wait_ms for each part; its payload.
std::optional<std::string> read_message(int fd, int wait_ms);
// The payload's length as a header gives it; the header must be whole.
std::uint32_t payload_length(std::string_view header);

}  // namespace sorami::wayland::sway_ipc
