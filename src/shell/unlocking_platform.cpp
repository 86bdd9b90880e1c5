/*
 * Treats the five modal calls alike: a Release is built on the lock, then the inner platform is
 * called. The Release outlives that call, so the model may change while the dialog is open, and a
 * caller must not rely on what it read before.
 */
#include "shell/unlocking_platform.h"

namespace sorami {

MessageBoxAnswer UnlockingPlatform::message_box(const MessageBoxRequest& request) {
  ModelLock::Release release(lock_);
  return inner_.message_box(request);
}

std::optional<std::string> UnlockingPlatform::open_file_dialog(const FileDialogRequest& request) {
  ModelLock::Release release(lock_);
  return inner_.open_file_dialog(request);
}

std::optional<ChosenFile> UnlockingPlatform::save_file_dialog(const FileDialogRequest& request) {
  ModelLock::Release release(lock_);
  return inner_.save_file_dialog(request);
}

void UnlockingPlatform::show_about_dialog(const AboutDescription& description) {
  ModelLock::Release release(lock_);
  inner_.show_about_dialog(description);
}

std::optional<TraceValues> UnlockingPlatform::trace_dialog(const TraceDialogRequest& request,
                                                           TracePreview& preview) {
  // The preview, too, is handed over without the hold.
  ModelLock::Release release(lock_);
  return inner_.trace_dialog(request, preview);
}

}  // namespace sorami
