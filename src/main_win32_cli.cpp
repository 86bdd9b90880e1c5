// The composition root of the Windows command line for scripts, sorami-cli.exe: a console
// program (the window's sorami.exe is not one, so a console would neither wait for it nor show
// its messages) on the Win32 backend's file services.
#include <cstdio>
#include <string>
#include <vector>

#include "pictures/command_line.h"
#include "platform/win32/file_services_win32.h"
#include "platform/win32/win32_platform.h"

int main() {
  const std::vector<std::string> arguments = sorami::win32::command_line_arguments();
  if (arguments.empty() || arguments[0] == "--help" || arguments[0] == "-h") {
    std::fputs(
        "Usage: sorami-cli --trace IMAGE OUT | --convert SVG OUT | --export DRAWING OUT "
        "[OPTIONS]\n\n",
        arguments.empty() ? stderr : stdout);
    std::fputs(sorami::kPictureUsage.data(), arguments.empty() ? stderr : stdout);
    return arguments.empty() ? 1 : 0;
  }
  sorami::win32::FileServicesWin32 services;
  return sorami::run_picture_command_line(services, arguments, stdout, stderr);
}
