// The fake platform's overlay records.
#include "platform/fake/fake_platform.h"

namespace sorami {

// Logs each showing and hiding of the overlay with its time and calling thread, and draws nothing.
// The text and outline are copied out of the view, so the log does not depend on the caller's
// buffers.
void FakePlatform::show_overlay(const OverlayView& view) {
  overlay_log_.append({clock_ms(),
                       true,
                       std::string(view.text),
                       view.corner,
                       view.panel_area,
                       view.warning,
                       {view.outline.begin(), view.outline.end()},
                       std::this_thread::get_id()});
}

void FakePlatform::hide_overlay() {
  OverlayRecord record;
  record.time_ms = clock_ms();
  record.caller_thread = std::this_thread::get_id();
  overlay_log_.append(std::move(record));
}

std::vector<OverlayRecord> FakePlatform::overlay_log() const {
  return overlay_log_.merged();
}

// The last record decides; an empty log means the overlay was never shown.
bool FakePlatform::overlay_shown() const {
  const std::vector<OverlayRecord> log = overlay_log_.merged();
  return !log.empty() && log.back().shown;
}

}  // namespace sorami
