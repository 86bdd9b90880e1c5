// The preview before a replay's first click: the drawing's outline drawn faintly on the screen
// where the replay will put it, for a moment the user can cancel in with Esc. A drawing that
// would leave the screen is shown with a warning and waits for the trigger to be pressed again.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "drawout/replay_plan.h"
#include "platform/overlay.h"

namespace sorami {

struct DrawOut;

// Drawings with more lines than this are previewed as their bounding box.
inline constexpr std::size_t kOutlineLineLimit = 20000;
// How long a warning waits for the second press before the replay is given up.
inline constexpr std::uint64_t kSecondPressWaitMs = 10000;
// Esc and the trigger are read this often while the preview waits.
inline constexpr std::uint32_t kPreviewPollMs = 10;

// Every line the replay draws, in screen coordinates, or the four sides of their bounding box
// when there are more than the limit.
std::vector<ScreenLine> replay_outline(const ReplayPlan& plan);

// Shows the preview when there is one to show and waits it out; false when the user cancelled
// it (Esc, or no second press after the warning) or the program is closing, with nothing
// injected. off_screen: the drawing leaves the screen (the plan's summary), which asks for the
// second press; its warning stands beside the drawing. The trigger's keys are up again when it
// returns true.
bool preview_replay(DrawOut& replay, const ReplayPlan& plan, std::span<const int> trigger_keys,
                    bool off_screen);

}  // namespace sorami
