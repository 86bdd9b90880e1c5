// What the commands keep between messages: the count the clear key saved for its restore.
#pragma once

#include <cstdint>

namespace sorami {

struct CommandState {
  // The work buffer's count when "全消去" last emptied it; a second press brings it back.
  std::int32_t cleared_count = 0;
};

}  // namespace sorami
