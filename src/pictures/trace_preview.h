// The trace dialog's preview, traced on a thread of its own so that the window never waits on
// a trace: each request is traced in turn (a newer one replaces one still waiting), the strokes
// simplified with the tolerance as they would be placed and drawn where they would land in the
// frame. The strokes traced at the last threshold are kept, so a change of the tolerance alone
// only simplifies again, and the dialog's final values take them without tracing again.
#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string_view>
#include <thread>

#include "pictures/picture_files.h"
#include "pictures/trace.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/ground.h"

namespace sorami {

// The preview's words, in the window's language. The note's format takes the strokes, the
// points, the threshold and the tolerance (%d %d %d %.2f); the language says why there is
// nothing to show in the window's words.
struct TracePreviewTexts {
  std::string_view note_format;
  Language language = Language::Japanese;
};

class TracePreviewer final : public TracePreview {
 public:
  // The image and the frame stay the caller's and outlive the previewer.
  TracePreviewer(const DecodedImage& image, const Rect& frame, TracePreviewTexts texts);
  // Lets the trace under way finish, then ends.
  ~TracePreviewer() override;
  TracePreviewer(const TracePreviewer&) = delete;
  TracePreviewer& operator=(const TracePreviewer&) = delete;

  void request(const TraceValues& values) override;
  std::optional<TracePicture> take_finished() override;

  // Ends the thread, then gives the picture the values' threshold traces: the one kept from the
  // preview when it was traced there, else traced now. May throw std::bad_alloc.
  LoadedPicture finish(const TraceValues& values);

 private:
  struct Traced {
    int asked = 0;  // kOtsuThreshold or a value
    LoadedPicture picture;
  };
  void work(const std::stop_token& stop);
  const LoadedPicture& traced_at(int asked);
  TracePicture draw(const TraceValues& values, const LoadedPicture& picture) const;

  const DecodedImage& image_;
  const Rect frame_;
  const TracePreviewTexts texts_;
  std::mutex mutex_;
  std::condition_variable_any wake_;
  std::optional<TraceValues> waiting_;    // under the mutex
  std::optional<TracePicture> finished_;  // under the mutex
  std::optional<Traced> traced_;          // the worker's; the caller's once it has ended
  std::jthread worker_;                   // last: it starts when everything else is made
};

// The threshold the dialog's values ask the tracer for.
constexpr int asked_threshold(const TraceValues& values) {
  return values.automatic_threshold ? kOtsuThreshold : values.threshold;
}

}  // namespace sorami
