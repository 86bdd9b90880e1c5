// The composition root of the Windows program: the Win32 backend and the shell's program on
// it, after the command line has chosen the settings folder. A GUI program has no console to
// write to, so the command line's answers come up in a message box.
#include <string>
#include <vector>

#include "drawout/draw_out.h"
#include "platform/win32/instance_channel.h"
#include "platform/win32/process_environment.h"
#include "platform/win32/win32_platform.h"
#include "services/services.h"
#include "shell/app.h"
#include "shell/command_line.h"
#include "shell/settings_folder.h"

namespace {

int tell(sorami::Platform& platform, const std::string& text, std::string_view caption,
         int exit_code) {
  platform.message_box({sorami::MessageBoxOwner::None, text, caption, sorami::MessageBoxButtons::Ok,
                        sorami::MessageBoxIcon::None});
  return exit_code;
}

}  // namespace

int main() {
  sorami::win32::Win32ProcessEnvironment environment;
  sorami::Win32Platform platform;
  const std::vector<std::string> arguments = sorami::win32::command_line_arguments();
  sorami::CommandLine line = sorami::read_command_line(arguments);
  const auto& folders = sorami::kWindowsFolders;
  // The command line's messages are English; only their box's caption is the desktop's.
  const std::string_view caution = sorami::kCautionCaption.in(environment.desktop_language());
  switch (line.action) {
    case sorami::CommandLine::Action::Help:
      return tell(platform, sorami::usage_text(folders, environment), sorami::kWindowTitle, 0);
    case sorami::CommandLine::Action::Version:
      return tell(platform, sorami::version_text(folders, environment), sorami::kWindowTitle, 0);
    case sorami::CommandLine::Action::Refuse:
      return tell(platform,
                  "unexpected argument '" + line.refused + "'\n\n" +
                      sorami::usage_text(folders, environment),
                  caution, 2);
    case sorami::CommandLine::Action::Trigger:
      // Silent when handed over: a desktop shortcut or a script runs it.
      if (auto reason = sorami::win32::send_to_instance(sorami::trigger_word(line.trigger))) {
        return tell(platform, "sorami --trigger: " + *reason, caution, 1);
      }
      return 0;
    case sorami::CommandLine::Action::Run:
      break;
  }
  if (line.user_folder) {
    if (auto reason = sorami::enter_user_folder(folders, environment, line.drawing)) {
      return tell(platform, *reason, caution, 1);
    }
  }
  sorami::AppOptions options;
  options.initial_drawing = std::move(line.drawing);
  options.sample_drawing = sorami::installed_sample(folders, environment);
  options.desktop_language = environment.desktop_language();
  return sorami::run_sorami(platform, std::move(options));
}
