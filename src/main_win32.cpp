// The composition root of the Windows program: the Win32 backend and the shell's program on
// it. A drawing named on the command line is loaded at start-up.
#include <cstdio>
#include <string>

#include "platform/win32/win32_platform.h"
#include "shell/app.h"

int main() {
  sorami::AppOptions options;
  const std::vector<std::string> arguments = sorami::win32::command_line_arguments();
  if (arguments.size() > 1) {
    std::fputs("Usage: sorami [DRAWING]\n", stderr);
    return 2;
  }
  if (!arguments.empty()) options.initial_drawing = arguments.front();
  sorami::Win32Platform platform;
  return sorami::run_sorami(platform, std::move(options));
}
