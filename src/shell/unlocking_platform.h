// The platform as the system sees it while the model lock is in use: every call is passed on,
// and every modal dialog first lets go of the caller's hold on the model, so the other thread
// never waits on a person. (The monitor makes its calls that wait for the window thread —
// lowering, fitting — only without the hold.)
#pragma once

#include "platform/forwarding_platform.h"
#include "services/model_lock.h"

namespace sorami {

class UnlockingPlatform final : public ForwardingPlatform {
 public:
  UnlockingPlatform(Platform& inner, ModelLock& lock) : ForwardingPlatform(inner), lock_(lock) {}

  MessageBoxAnswer message_box(const MessageBoxRequest& request) override;
  std::optional<std::string> open_file_dialog(const FileDialogRequest& request) override;
  std::optional<ChosenFile> save_file_dialog(const FileDialogRequest& request) override;
  void show_about_dialog(const AboutDescription& description) override;
  std::optional<TraceValues> trace_dialog(const TraceDialogRequest& request,
                                          TracePreview& preview) override;

 private:
  ModelLock& lock_;
};

}  // namespace sorami
