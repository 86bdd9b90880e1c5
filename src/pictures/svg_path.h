// The path data of an SVG "path" ("d"): every command, absolute and relative, arcs included.
#pragma once

#include <string_view>

#include "pictures/outline.h"

namespace sorami {

// Feeds the outline builder; an error in the data ends the path there, keeping what came
// before it, as SVG renderers do. False when the data held an error.
bool read_path_data(std::string_view data, OutlineBuilder& outline);

}  // namespace sorami
