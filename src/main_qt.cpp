// The composition root of the Linux desktop program: the Qt/X11 backend and the shell's program
// on it, after the command line has chosen the settings folder.
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "pictures/command_line.h"
#include "platform/posix/instance_channel.h"
#include "platform/posix/process_environment.h"
#include "platform/qt/file_services_qt.h"
#include "platform/qt/qt_platform.h"
#include "shell/app.h"
#include "shell/command_line.h"
#include "shell/settings_folder.h"

namespace {

// Hands the function to the instance already running, through its mailbox.
int send_trigger(sorami::ProcessEnvironment& environment, sorami::TriggerRequest trigger) {
  namespace posix = sorami::posix;
  // The environment gives the folder, and the socket path is worked out from it. No value means
  // there is no path to try, so the trigger stops here with exit code 1.
  const auto socket = posix::instance_socket_path(environment.folder_variable("XDG_RUNTIME_DIR"));
  if (!socket) {
    std::fputs("sorami: XDG_RUNTIME_DIR names no folder: no running Sorami can be reached\n",
               stderr);
    return 1;
  }
  const std::string_view word = sorami::trigger_word(trigger);
  std::error_code error;
  // The three outcomes stay apart because only Failed has an error worth printing. Sent ends
  // silently with 0, and NoInstance gets its own message naming the socket.
  switch (posix::send_to_instance(*socket, word, error)) {
    case posix::SendOutcome::Sent:
      return 0;
    case posix::SendOutcome::NoInstance:
      std::fprintf(stderr, "sorami: no Sorami is running (none listens at %s)\n", socket->c_str());
      return 1;
    // Breaks out to the shared lines below, which print the text of the error that
    // send_to_instance was given to fill.
    case posix::SendOutcome::Failed:
      break;
  }
  std::fprintf(stderr, "sorami: %s: %s\n", socket->c_str(), error.message().c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  // Only the first argument counts here. is_picture_command_line looks at every position, so
  // "--help --trace a b" would otherwise run as a picture command instead of printing the help.
  const bool asks_help = !arguments.empty() && (arguments[0] == "--help" || arguments[0] == "-h");
  // The picture commands run on the file services alone: no window, no display.
  if (!asks_help && sorami::is_picture_command_line(arguments)) {
    // Returns before QtPlatform is constructed, which is what lets a script run this without a
    // display.
    sorami::qt::FileServicesQt services;
    return sorami::run_picture_command_line(services, arguments, stdout, stderr);
  }
  sorami::posix::PosixProcessEnvironment environment;
  sorami::CommandLine line = sorami::read_command_line(arguments);
  switch (line.action) {
    case sorami::CommandLine::Action::Help:
      std::fputs(sorami::usage_text(sorami::kLinuxFolders, environment).c_str(), stdout);
      return 0;
    case sorami::CommandLine::Action::Version:
      std::fputs(sorami::version_text(sorami::kLinuxFolders, environment).c_str(), stdout);
      return 0;
    case sorami::CommandLine::Action::Refuse:
      std::fprintf(stderr, "sorami: unexpected argument '%s'\n%s", line.refused.c_str(),
                   sorami::usage_text(sorami::kLinuxFolders, environment).c_str());
      // A refused argument exits with 2, so a script can tell it from the 1 that failures further
      // on return.
      return 2;
    case sorami::CommandLine::Action::Trigger:
      return send_trigger(environment, line.trigger);
    case sorami::CommandLine::Action::Run:
      break;
  }
  // This has to come before line.drawing is moved into the options below, because the call still
  // uses it. A returned reason means the folder could not be entered, and the program stops before
  // a window exists.
  if (line.user_folder) {
    if (auto reason = sorami::enter_user_folder(sorami::kLinuxFolders, environment, line.drawing)) {
      std::fprintf(stderr, "sorami: %s\n", reason->c_str());
      return 1;
    }
  }
  sorami::AppOptions options;
  options.initial_drawing = std::move(line.drawing);
  options.sample_drawing = sorami::installed_sample(sorami::kLinuxFolders, environment);
  options.desktop_language = environment.desktop_language();
  // The platform is constructed inside the try, so a runtime_error from its constructor and one
  // from the running program both end as one line on stderr and exit code 1. Other exception types
  // are not caught here.
  try {
    sorami::QtPlatform platform(argc, argv);
    return sorami::run_sorami(platform, std::move(options));
  } catch (const std::runtime_error& error) {
    std::fprintf(stderr, "sorami: %s\n", error.what());
    return 1;
  }
}
