// A status text of fixed capacity: formatting it allocates nothing, so a mouse message, a
// checkpoint and a repaint can write their lines without touching the heap. A text longer than
// the capacity is cut, and never inside a UTF-8 character.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <string_view>

namespace sorami {

template <std::size_t Capacity>
class FixedText {
  static_assert(Capacity > 1);

 public:
  FixedText() = default;
  explicit FixedText(std::string_view text) { append(text); }

  void append(std::string_view more) {
    const std::size_t n = std::min(more.size(), kRoom - length_);
    std::copy_n(more.data(), n, chars_.data() + length_);
    length_ += n;
    if (n < more.size()) drop_partial_character();
  }

  // printf's formatting of numbers, appended; the format is always a literal of the caller's.
  template <typename... Args>
  void append_format(const char* format, Args... args) {
    const int written = std::snprintf(chars_.data() + length_, Capacity - length_, format, args...);
    if (written < 0) {
      chars_[length_] = '\0';
      return;
    }
    const std::size_t room = kRoom - length_;
    length_ += std::min(static_cast<std::size_t>(written), room);
    if (static_cast<std::size_t>(written) > room) drop_partial_character();
  }

  std::string_view view() const { return {chars_.data(), length_}; }

 private:
  static constexpr std::size_t kRoom = Capacity - 1;  // snprintf keeps its terminator

  // After a cut: the bytes of a character whose end did not fit go too.
  void drop_partial_character() {
    std::size_t start = length_;
    while (start > 0 && (static_cast<unsigned char>(chars_[start - 1]) & 0xC0) == 0x80) --start;
    if (start == 0) return;
    const auto lead = static_cast<unsigned char>(chars_[start - 1]);
    if (lead < 0x80) return;  // the cut fell after an ASCII byte: nothing is partial
    const std::size_t size = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (length_ - (start - 1) < size) length_ = start - 1;
  }

  std::array<char, Capacity> chars_{};
  std::size_t length_ = 0;
};

// A line of the status area or a tool's feedback.
using StatusText = FixedText<128>;

}  // namespace sorami
