// SVG transform lists ("translate(10) rotate(45 5 5) matrix(...)") as one affine map, and the
// map's inverse for reading a point of the drawing back in an element's own coordinates.
#pragma once

#include <optional>
#include <string_view>

#include "pictures/outline.h"

namespace sorami {

std::optional<Affine> parse_transform(std::string_view text);
// Nothing when the map flattens the plane (no point can be read back).
std::optional<Affine> inverse(const Affine& t);

}  // namespace sorami
