// A platform that passes every call on and notes, for each pointer move, the monotonic time at
// which it was handed on and the deadline the replay had last waited for.
#pragma once

#include <time.h>

#include <vector>

#include "drawout/draw_out.h"
#include "platform/forwarding_platform.h"

namespace sorami {

class MoveProbe final : public ForwardingPlatform {
 public:
  struct Move {
    std::uint64_t at_ns = 0;
    std::uint64_t deadline_ms = 0;
  };

  MoveProbe(Platform& inner, const DrawOutState& state) : ForwardingPlatform(inner), state_(state) {
    moves_.reserve(4096);
  }
  const std::vector<Move>& moves() const { return moves_; }

  void move_pointer(Point position) override {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    moves_.push_back({static_cast<std::uint64_t>(now.tv_sec) * 1'000'000'000u +
                          static_cast<std::uint64_t>(now.tv_nsec),
                      state_.pacing_clock});
    inner_.move_pointer(position);
  }

 private:
  const DrawOutState& state_;
  std::vector<Move> moves_;
};

}  // namespace sorami
