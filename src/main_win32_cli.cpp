// The composition root of the Windows command line for scripts, sorami-cli.exe: a console
// program (the window's sorami.exe is not one, so a console would neither wait for it nor show
// its messages) on the Win32 backend's file services, which also hands a draw-out function to
// the running sorami.exe.
#include <cstdio>
#include <string>
#include <vector>

#include "pictures/command_line.h"
#include "platform/win32/file_services_win32.h"
#include "platform/win32/instance_channel.h"
#include "platform/win32/win32_platform.h"
#include "shell/command_line.h"

namespace {

int send_trigger(const std::vector<std::string>& arguments) {
  const sorami::CommandLine line = sorami::read_command_line(arguments);
  if (line.action != sorami::CommandLine::Action::Trigger) {
    std::fprintf(stderr, "sorami-cli: unexpected argument '%s'\n", line.refused.c_str());
    return 2;
  }
  if (auto reason = sorami::win32::send_to_instance(sorami::trigger_word(line.trigger))) {
    std::fprintf(stderr, "sorami-cli: %s\n", reason->c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main() {
  const std::vector<std::string> arguments = sorami::win32::command_line_arguments();
  if (arguments.empty() || arguments[0] == "--help" || arguments[0] == "-h") {
    std::fputs(
        "Usage: sorami-cli --trace IMAGE OUT | --convert SVG OUT | --export DRAWING OUT "
        "[OPTIONS]\n"
        "       sorami-cli --trigger drawout|resume|same-place\n\n",
        arguments.empty() ? stderr : stdout);
    std::fputs(sorami::kPictureUsage.data(), arguments.empty() ? stderr : stdout);
    return arguments.empty() ? 1 : 0;
  }
  if (arguments[0] == "--trigger") return send_trigger(arguments);
  sorami::win32::FileServicesWin32 services;
  return sorami::run_picture_command_line(services, arguments, stdout, stderr);
}
