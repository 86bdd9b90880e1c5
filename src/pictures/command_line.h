// The command line for scripts, without a window: trace an image or convert an SVG into a
// drawing file, export a drawing as SVG or PNG. Failure is one line on the error stream naming
// the file and what is wrong, exit code 1, and no output file.
#pragma once

#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace sorami {

inline constexpr std::string_view kPictureUsage =
    "  --trace IMAGE OUT        trace a PNG, JPEG, BMP or GIF into OUT (.srm or .dat)\n"
    "  --convert SVG OUT        convert an SVG's outlines into OUT (.srm or .dat)\n"
    "  --export DRAWING OUT     export a .srm or .dat drawing as OUT (.svg or .png)\n"
    "    --threshold N          trace: pixels of brightness 0..255 at most N are ink\n"
    "                           (default: chosen from the image, Otsu's method)\n"
    "    --tolerance PX         trace and convert: simplify within PX canvas pixels\n"
    "                           (default 0.5 for a trace, none for an SVG)\n"
    "    --canvas WxH           the canvas to fit into (default 800x428; W 480..3840,\n"
    "                           H 256..2160, W >= H)\n"
    "    --line-width N         export: the line width (default 1)\n";

// Whether the arguments (without the program's name) ask for one of the commands.
bool is_picture_command_line(std::span<const std::string> arguments);

// Runs the command; the exit code.
int run_picture_command_line(FileServices& services, std::span<const std::string> arguments,
                             std::FILE* out, std::FILE* err);

}  // namespace sorami
