// The fake platform's screen and the overlay's records.
#include "platform/fake/fake_platform.h"

namespace sorami {

ClientSize FakePlatform::screen_size() {
  const std::lock_guard hold(overlay_mutex_);
  return screen_size_;
}

void FakePlatform::show_overlay(const OverlayView& view) {
  OverlayRecord record{clock_ms(),
                       true,
                       std::string(view.text),
                       view.corner,
                       view.warning,
                       {view.outline.begin(), view.outline.end()},
                       std::this_thread::get_id()};
  const std::lock_guard hold(overlay_mutex_);
  overlay_log_.push_back(std::move(record));
}

void FakePlatform::hide_overlay() {
  OverlayRecord record;
  record.time_ms = clock_ms();
  record.caller_thread = std::this_thread::get_id();
  const std::lock_guard hold(overlay_mutex_);
  overlay_log_.push_back(std::move(record));
}

void FakePlatform::set_screen_size(ClientSize size) {
  const std::lock_guard hold(overlay_mutex_);
  screen_size_ = size;
}

std::vector<OverlayRecord> FakePlatform::overlay_log() const {
  const std::lock_guard hold(overlay_mutex_);
  return overlay_log_;
}

bool FakePlatform::overlay_shown() const {
  const std::lock_guard hold(overlay_mutex_);
  return !overlay_log_.empty() && overlay_log_.back().shown;
}

}  // namespace sorami
