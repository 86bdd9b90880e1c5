// The hatch fill's jitter numbers: a fixed linear congruential generator that is never seeded,
// so a fill with Shift gives the same jitter after every start.
#pragma once

#include <cstdint>

namespace sorami {

// state = state * 214013 + 2531011 (mod 2^32) from a start of 1; each number is bits 16..30 of
// the new state, 0..32767. The sequence continues from one fill to the next.
struct FillJitter {
  std::uint32_t state = 1;

  int next() {
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFFu);
  }
  friend bool operator==(const FillJitter&, const FillJitter&) = default;
};

}  // namespace sorami
