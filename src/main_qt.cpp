// The composition root of the Linux desktop program: the Qt/X11 backend and the shell's program
// on it, and the few command-line options a Linux user expects.
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "pictures/command_line.h"
#include "platform/qt/command_line_services.h"
#include "platform/qt/qt_platform.h"
#include "shell/app.h"

namespace {

constexpr const char* kUsage =
    "Usage: sorami [DRAWING]\n"
    "       sorami --trace IMAGE OUT | --convert SVG OUT | --export DRAWING OUT [OPTIONS]\n"
    "Draw line art and replay it into the window under the pointer.\n"
    "\n"
    "  DRAWING     a .srm or .dat drawing to load at start-up\n"
    "  --help      show this text\n"
    "  --version   show the version\n"
    "\n"
    "Without a window (no display needed):\n";
constexpr const char* kUsageFiles =
    "\n"
    "Settings, key bindings and the beep are read from the working directory\n"
    "(system.ini, key.ini, wav/beep1.wav).\n";

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const bool asks_help = !arguments.empty() && (arguments[0] == "--help" || arguments[0] == "-h");
  if (!asks_help && sorami::is_picture_command_line(arguments)) {
    sorami::qt::CommandLineServices services;
    return sorami::run_picture_command_line(services, arguments, stdout, stderr);
  }
  sorami::AppOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--help" || argument == "-h") {
      std::fputs(kUsage, stdout);
      std::fputs(sorami::kPictureUsage.data(), stdout);
      std::fputs(kUsageFiles, stdout);
      return 0;
    }
    if (argument == "--version") {
      std::puts(sorami::kVersionLine.data());
      return 0;
    }
    if (argument.starts_with("-") || !options.initial_drawing.empty()) {
      std::fprintf(stderr, "sorami: unexpected argument '%s'\n%s", argv[i], kUsage);
      return 2;
    }
    options.initial_drawing = argument;
  }
  try {
    sorami::QtPlatform platform(argc, argv);
    return sorami::run_sorami(platform, std::move(options));
  } catch (const std::runtime_error& error) {
    std::fprintf(stderr, "sorami: %s\n", error.what());
    return 1;
  }
}
