/*
 * Carries out the shared feedback and window requests by changing ShellState, calling the
 * platform, or both. Sizes and notes are stored first and the platform is called after, so a
 * message handled during that call already finds the new values.
 */
#include "services/services.h"

#include <cstdio>

#include "geometry/canvas_layout.h"
#include "platform/platform.h"
#include "storage/regular_file.h"

namespace sorami {
void Services::load_beep(const std::filesystem::path& file) {
  // Emptied before the read, so a failed load leaves no earlier sound behind.
  state.beep_sound.clear();
  const auto bytes = read_regular_file(file, kMaximumBeepBytes);
  // The lower bound is exclusive: 40 bytes are refused, 41 accepted.
  if (!bytes || bytes->size() <= kMinimumBeepBytes) return;
  const auto* first = reinterpret_cast<const std::byte*>(bytes->data());
  state.beep_sound.assign(first, first + bytes->size());
}

void Services::tell(std::string_view text) {
  state.note = StatusText(text);
  // The precision bounds the print, since a string_view need not end in a null.
  std::fprintf(stderr, "sorami: %.*s\n", static_cast<int>(text.size()), text.data());
  request_repaint();
}

void Services::beep() {
  if (!state.beep_sound.empty()) platform.play_sound(state.beep_sound);
}

void Services::request_repaint() {
  platform.request_repaint();
}

void Services::resize_client(int width, int height) {
  // App::follow_client_size compares this pair with the surface and resizes it on a mismatch.
  state.client_width = width;
  state.client_height = height;
  platform.fit_client_area({width, height});
}

void Services::fit_canvas() {
  const Size client =
      canvas_layout(settings.canvas_width, settings.canvas_height, state.portrait_mode).client;
  resize_client(client.width, client.height);
}

void Services::fit_landscape_canvas() {
  const Size client = canvas_layout(settings.canvas_width, settings.canvas_height, false).client;
  resize_client(client.width, client.height);
}

void Services::request_checkpoint() {
  state.checkpoint_pending = true;
}

RecordRule Services::record_rule() {
  return {settings.record_threshold, platform.tick_count()};
}

void Services::warn(std::string_view text) {
  // The parameter hides the member function text, hence this->.
  platform.message_box({MessageBoxOwner::MainWindow, text, this->text(kCautionCaption),
                        MessageBoxButtons::Ok, MessageBoxIcon::None});
}

bool Services::confirm(std::string_view text, std::string_view caption) {
  // Any answer but Yes counts as a refusal.
  return platform.message_box({MessageBoxOwner::MainWindow, text, caption, MessageBoxButtons::YesNo,
                               MessageBoxIcon::Information}) == MessageBoxAnswer::Yes;
}

}  // namespace sorami
