#include "tools/hatch_fill.h"

#include <algorithm>
#include <cstddef>
#include <memory_resource>
#include <new>

#include "document/saturate.h"
#include "geometry/canvas_layout.h"
#include "platform/platform.h"

namespace sorami {
namespace {

// The columns lo..hi of the scanned rows 51, 51 + s, ... below row_end. The portrait range
// is that of the portrait frame, each half cut on its own.
constexpr int kFirstRow = 51;

struct ScanRange {
  int lo = 0;
  int hi = 0;
  int row_end = 0;
};

ScanRange scan_range(int canvas_width, int canvas_height, bool portrait) {
  const int w = canvas_width;
  const int h = canvas_height;
  if (!portrait) return {53, w + 47, h + 49};
  return {w / 2 - h / 2 + 49, w / 2 + h / 2 + 49, w + 49};
}

// The scanned rows as the flood left them, columns lo..hi of each: all the scan reads, copied
// once after the wait. Its memory comes from the default memory resource and is given back
// when the scan ends. Pixels outside the client area are never grey, so they read as white.
class ReadBackBuffer {
 public:
  ReadBackBuffer(const Surface& surface, const ScanRange& range, int s)
      : lo_(range.lo),
        columns_(std::max(range.hi - range.lo + 1, 0)),
        rows_(range.row_end > kFirstRow ? (range.row_end - kFirstRow + s - 1) / s : 0),
        count_(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_)),
        memory_(std::pmr::get_default_resource()) {
    try {
      pixels_ = static_cast<std::uint32_t*>(
          memory_->allocate(count_ * sizeof(std::uint32_t), alignof(std::uint32_t)));
    } catch (const std::bad_alloc&) {
      pixels_ = nullptr;
      return;
    }
    const PixelView view = surface.view();
    const int first = std::clamp(lo_, 0, view.width);
    const int last = std::clamp(lo_ + columns_, 0, view.width);
    for (int k = 0; k < rows_; ++k) {
      std::uint32_t* to = pixels_ + static_cast<std::size_t>(k) * columns_;
      std::fill(to, to + columns_, kWhite);
      const int r = kFirstRow + k * s;
      if (r >= view.height || first >= last) continue;
      const std::uint32_t* from = view.pixels + static_cast<std::size_t>(r) * view.stride;
      std::copy(from + first, from + last, to + (first - lo_));
    }
  }
  ReadBackBuffer(const ReadBackBuffer&) = delete;
  ReadBackBuffer& operator=(const ReadBackBuffer&) = delete;
  ~ReadBackBuffer() {
    if (pixels_ != nullptr) {
      memory_->deallocate(pixels_, count_ * sizeof(std::uint32_t), alignof(std::uint32_t));
    }
  }

  bool allocated() const { return pixels_ != nullptr; }

  // Column c of the k-th scanned row.
  std::uint32_t pixel(int k, int c) const {
    return pixels_[static_cast<std::size_t>(k) * columns_ + (c - lo_)];
  }

 private:
  int lo_;
  int columns_;
  int rows_;
  std::size_t count_;
  std::pmr::memory_resource* memory_;
  std::uint32_t* pixels_ = nullptr;
};

// Only a white pixel starts the flood: a click on a line paints nothing.
void flood_white_region(ToolContext& tools, int x, int y) {
  if (tools.window_surface.pixel(x, y) != kWhite) return;
  tools.drawing.flood_fill(x, y, kHatchFillColour);
}

void append(ToolContext& tools, int lx, int y, std::uint8_t pen) {
  record_point(tools.document, tools.recorder, tools.services.record_rule(), lx, y, pen);
}

// A run ends with a pen-down and a pen-up at the same place, one offset for both.
void close_run(ToolContext& tools, int lx, int y) {
  append(tools, lx, y, kPenDown);
  append(tools, lx, y, kPenUp);
}

void scan(ToolContext& tools, const ReadBackBuffer& pixels, const ScanRange& range, int s, int b) {
  const Vec2 offset = tools.document.layer_offset[tools.document.active_layer];
  FillJitter& jitter = tools.gesture.fill_jitter;
  int d = +1;
  int k = 0;
  for (int r = kFirstRow; r < range.row_end; r += s, ++k) {
    const int ly = saturate_to_int32(r - offset.y);
    bool in_run = false;
    int counter = 0;
    int lx = 0;
    int y = ly;
    const int columns = range.hi - range.lo + 1;
    for (int i = 0; i < columns; ++i) {
      const int c = d > 0 ? range.lo + i : range.hi - i;
      lx = saturate_to_int32(c - offset.x);
      // Drawn afresh for every visited pixel, grey or not.
      const int j = b != 0 ? jitter.next() % (2 * b + 1) - b : 0;
      y = saturate_to_int32(static_cast<double>(ly) + j);
      if (pixels.pixel(k, c) == kHatchFillColour) {
        if (!in_run) {
          append(tools, lx, y, kPenDown);
          counter = 0;
          in_run = true;
        } else if (++counter >= kHatchPointSpacing) {
          append(tools, lx, y, kPenDown);
          counter = 0;
        }
      } else if (in_run) {
        close_run(tools, lx, y);
        counter = 0;
        in_run = false;
      }
    }
    d = -d;
    // A run that reaches the row's last column closes there, with that column's offset.
    if (in_run) close_run(tools, lx, y);
  }
}

}  // namespace

void hatch_fill(ToolContext& tools, int x, int y, int divisor, int b) {
  const Settings& settings = tools.services.settings;
  const int w = settings.canvas_width;
  const int h = settings.canvas_height;
  // The settings hold only the divisors 50..400, and the canvas is at least 480 wide, so the
  // rows are at least one pixel apart.
  const int s = w / divisor;
  // The frame of the layout in force, its edges included.
  const Rect field = canvas_layout(w, h, tools.services.state.portrait_mode).frame;
  if (x < field.left || x > field.right || y < field.top || y > field.bottom) return;
  tools.gesture.fill_was_last = true;
  // The flood must be bounded by the drawing alone, not by feedback or vertex marks.
  tools.canvas_redraw.redraw_canvas();
  flood_white_region(tools, x, y);
  tools.services.platform.sleep_ms(kHatchFillWaitMs);
  tools.gesture.count_before_fill = tools.document.work_buffer.count;
  tools.recorder.recorder_enabled = true;
  const ScanRange range = scan_range(w, h, tools.services.state.portrait_mode);
  const ReadBackBuffer pixels(tools.window_surface, range, s);
  if (pixels.allocated()) {
    scan(tools, pixels, range, s, b);
  } else {
    tools.services.beep();
  }
  tools.recorder.recorder_enabled = false;
}

}  // namespace sorami
