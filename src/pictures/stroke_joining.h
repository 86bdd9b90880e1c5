// Strokes joined where a traced line goes on through a junction: the skeleton splits every
// line where another meets or crosses it, and each piece would cost the replay a press, a
// release and a frame hold. Ends that meet head on (the smallest turn first) become one
// stroke; the short fragments a junction leaves between its branches are dropped.
#pragma once

#include <vector>

#include "pictures/strokes.h"

namespace sorami {

// The line's half width decides how far apart two ends of one junction may lie.
void join_through_junctions(std::vector<Stroke>& strokes, double half_width);

}  // namespace sorami
