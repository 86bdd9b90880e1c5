/*
 * Turns the program's arguments into a CommandLine value and builds the texts that answer --help
 * and --version. Parsing touches neither the disk nor the environment: it only records an action
 * and its operands, and the caller acts on them. Both texts end with the same folder report,
 * worked out anew on each call from the working directory and the given environment.
 */
#include "shell/command_line.h"

#include <algorithm>
#include <system_error>

#include "pictures/command_line.h"
#include "shell/app.h"
#include "storage/utf8_path.h"

namespace sorami {
namespace {

// Which folder each choice uses, with the folders as they are for this user right now.
std::string folders_text(const FolderConvention& convention, ProcessEnvironment& environment) {
  std::error_code error;
  // The error_code overload reports failure instead of throwing, for example when the working
  // directory has been deleted; the path is then left out and the rest of the text still appears.
  const std::filesystem::path here = std::filesystem::current_path(error);
  const auto own = user_folder(convention, environment);
  return "Settings folder:\n"
         "  by default      the working directory" +
         (error ? std::string() : ", now " + utf8_of(here)) +
         "\n"
         "  --user-folder   " +
         (own ? utf8_of(*own) : std::string("none: the environment names no place for it")) +
         "\n"
         "                  (" +
         std::string(convention.rule) + ")\n";
}

}  // namespace

CommandLine read_command_line(std::span<const std::string> arguments) {
  CommandLine line;
  for (const std::string& argument : arguments) {
    // This pass covers all arguments before anything else is judged, so "--trigger bogus --help"
    // gives Help, not Refuse.
    if (argument == "--help" || argument == "-h") line.action = CommandLine::Action::Help;
    if (argument == "--version") line.action = CommandLine::Action::Version;
    if (line.action != CommandLine::Action::Run) return line;
  }
  // Recognised only in first place; anywhere later the loop below refuses it like an unknown
  // option.
  if (!arguments.empty() && arguments[0] == "--trigger") {
    if (arguments.size() >= 2) line.trigger = trigger_request_of_word(arguments[1]);
    if (line.trigger != TriggerRequest::None && arguments.size() == 2) {
      line.action = CommandLine::Action::Trigger;
    } else {
      // The index is capped at the last argument: "--trigger" alone refuses itself (index 0), an
      // unknown word is index 1, and an extra argument after a good word is index 2. In that last
      // case trigger stays set, so action must be checked first.
      line.action = CommandLine::Action::Refuse;
      // The word that names no function, or what follows the word.
      line.refused = arguments[std::min<std::size_t>(arguments.size() - 1,
                                                     line.trigger == TriggerRequest::None ? 1 : 2)];
    }
    return line;
  }
  for (const std::string& argument : arguments) {
    if (argument == "--user-folder") {
      line.user_folder = true;
    } else if (argument.starts_with("-") || !line.drawing.empty()) {
      line.action = CommandLine::Action::Refuse;
      line.refused = argument;
      return line;
    } else {
      line.drawing = argument;
    }
  }
  return line;
}

std::string usage_text(const FolderConvention& convention, ProcessEnvironment& environment) {
  return "Usage: sorami [--user-folder] [DRAWING]\n"
         "       sorami --trigger drawout|resume|same-place\n"
         "       sorami --trace IMAGE OUT | --convert SVG OUT | --export DRAWING OUT [OPTIONS]\n"
         "Draw line art and replay it into the window under the pointer.\n"
         "\n"
         "  DRAWING        a .srm or .dat drawing to load at start-up\n"
         "  --user-folder  keep the settings in your own folder, made on first start with\n"
         "                 the installed beep (the installed launchers start Sorami so)\n"
         "  --help         show this text\n"
         "  --version      show the version\n"
         "  --trigger F    make the running Sorami draw out (drawout), resume (resume) or\n"
         "                 draw out at the same place (same-place), as its keys do: for\n"
         "                 scripts and desktop shortcuts, and where no key can be taken\n"
         "\n"
         "Without a window (no display needed):\n" +
         std::string(kPictureUsage) +
         "\n"
         "The settings (system.ini, key.ini), the beep (wav/beep1.wav) and the point dump\n"
         "(log.txt) live in the settings folder.\n" +
         folders_text(convention, environment);
}

std::string version_text(const FolderConvention& convention, ProcessEnvironment& environment) {
  return std::string(kVersionLine) + "\n" + folders_text(convention, environment);
}

}  // namespace sorami
