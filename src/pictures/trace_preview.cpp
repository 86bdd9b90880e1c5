/*
 * Runs the trace preview on a worker thread and keeps the strokes of the last threshold for reuse.
 * A request goes into a one-place slot under the mutex and wakes the worker, which traces or
 * reuses the kept strokes, draws them and leaves the picture in a second slot until it is taken.
 * Only the two slots are locked; the kept trace belongs to the worker until finish() has joined
 * it.
 */
#include "pictures/trace_preview.h"

#include <cstdio>
#include <new>
#include <utility>

#include "document/point_list.h"
#include "pictures/exports.h"
#include "pictures/strokes.h"
#include "raster/lines.h"
#include "raster/surface.h"

namespace sorami {

TracePreviewer::TracePreviewer(const DecodedImage& image, const Rect& frame,
                               TracePreviewTexts texts)
    : image_(image),
      frame_(frame),
      texts_(texts),
      worker_([this](const std::stop_token& stop) { work(stop); }) {}

// Only asks for the stop: worker_, declared last, is destroyed first, and its destructor joins
// while the mutex and slots still exist.
TracePreviewer::~TracePreviewer() {
  worker_.request_stop();
}

void TracePreviewer::request(const TraceValues& values) {
  {
    const std::lock_guard hold(mutex_);
    waiting_ = values;
  }
  wake_.notify_one();
}

std::optional<TracePicture> TracePreviewer::take_finished() {
  const std::lock_guard hold(mutex_);
  return std::exchange(finished_, std::nullopt);
}

LoadedPicture TracePreviewer::finish(const TraceValues& values) {
  worker_.request_stop();
  // After the join no other thread touches traced_, so it can be read without the lock.
  if (worker_.joinable()) worker_.join();
  return traced_at(asked_threshold(values));
}

void TracePreviewer::work(const std::stop_token& stop) {
  while (true) {
    TraceValues values;
    {
      std::unique_lock hold(mutex_);
      // The wait gives false only when a stop is asked with nothing waiting; a request already in
      // the slot is still drawn first.
      if (!wake_.wait(hold, stop, [this] { return waiting_.has_value(); })) return;
      values = *std::exchange(waiting_, std::nullopt);
    }
    TracePicture picture;
    try {
      picture = draw(values, traced_at(asked_threshold(values)));
    } catch (const std::bad_alloc&) {
      // Gives the kept strokes' memory back; the next request then traces afresh.
      traced_.reset();
      picture.values = values;
      picture.note = problem_message(PictureProblem::OutOfMemory).in(texts_.language);
    }
    const std::lock_guard hold(mutex_);
    finished_ = std::move(picture);
  }
}

const LoadedPicture& TracePreviewer::traced_at(int asked) {
  // Compared by what was asked, not by the threshold used: automatic (-1) and 128 are traced
  // separately even if Otsu's choice is 128.
  if (!traced_ || traced_->asked != asked) {
    traced_.reset();  // its memory back before the next trace takes more
    traced_ = Traced{asked, trace_decoded(image_, frame_, asked)};
  }
  return traced_->picture;
}

// The strokes as place_picture would write them into an empty layer, drawn into the frame.
TracePicture TracePreviewer::draw(const TraceValues& values, const LoadedPicture& picture) const {
  TracePicture shown;
  shown.values = values;
  shown.threshold = picture.threshold;
  shown.width = frame_.width();
  shown.height = frame_.height();
  Surface surface(shown.width, shown.height);
  if (picture.problem != PictureProblem::None) {
    shown.note = problem_message(picture.problem).in(texts_.language);
  } else {
    const FittedStrokes fitted = fit_into_room(picture.strokes, values.tolerance, kPointCapacity);
    const auto at = [this](Vec2 p) {
      return Point{pixel_position(p.x - frame_.left), pixel_position(p.y - frame_.top)};
    };
    for (const Stroke& stroke : fitted.strokes) {
      const Point first = at(stroke.front());
      // Marks the first point by itself, since a stroke of one point has no segment to draw.
      surface.fill_rect(first.x, first.y, first.x + 1, first.y + 1, 0);
      for (std::size_t i = 1; i < stroke.size(); ++i) {
        draw_thin_line(surface, at(stroke[i - 1]), at(stroke[i]), 0);
      }
    }
    char note[160];
    // The format is read as a C string, so its view must end at a null; a longer note is cut to
    // 159 bytes.
    std::snprintf(note, sizeof note, texts_.note_format.data(),
                  static_cast<int>(fitted.strokes.size()), records_needed(fitted.strokes),
                  picture.threshold, fitted.tolerance);
    shown.note = note;
  }
  shown.pixels.resize(static_cast<std::size_t>(shown.width) * shown.height);
  for (int y = 0; y < shown.height; ++y) {
    for (int x = 0; x < shown.width; ++x) {
      shown.pixels[static_cast<std::size_t>(y) * shown.width + x] = surface.pixel(x, y);
    }
  }
  return shown;
}

}  // namespace sorami
