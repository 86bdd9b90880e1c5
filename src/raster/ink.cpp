/*
 * Cuts rows and rectangles to what the ink may draw, then writes them one row at a time, so the
 * writing itself needs no bounds tests. fill_rect notes its box once at the end, not row by row.
 */
#include "raster/ink.h"

#include "raster/pixel_rect.h"

namespace sorami {

void fill_row(Surface& surface, int y, int x_begin, int x_end, const Ink& ink) {
  const Rect bounds = drawable(surface, ink);
  if (y < bounds.top || y >= bounds.bottom) return;
  const int begin = std::max(x_begin, bounds.left);
  const int end = std::min(x_end, bounds.right);
  if (begin >= end) return;
  fill_span(surface.mutable_view(), y, begin, end, ink);
}

void fill_span(const MutablePixelView& view, int y, int begin, int end, const Ink& ink) {
  // One offset, built on the view's stride, addresses both the surface's pixels and a backdrop's
  // indices, so the two must share a row layout.
  const std::size_t start = static_cast<std::size_t>(y) * view.stride;
  if (ink.into) {
    std::fill(ink.into->indices() + start + begin, ink.into->indices() + start + end,
              ink.into->index_of(ink.colour));
  } else if (ink.backdrop) {
    for (int x = begin; x < end; ++x) view.pixels[start + x] = ink.backdrop->shown(start + x);
  } else {
    std::fill(view.pixels + start + begin, view.pixels + start + end, ink.colour);
  }
}

void fill_rect(Surface& surface, int left, int top, int right, int bottom, const Ink& ink) {
  const Rect cut = intersect({left, top, right, bottom}, drawable(surface, ink));
  if (cut.empty()) return;
  for (int y = cut.top; y < cut.bottom; ++y) fill_row(surface, y, cut.left, cut.right, ink);
  note_written(surface, cut, ink);
}

}  // namespace sorami
