// The program's command line: a drawing to load, the choice of the settings folder, a draw-out
// function for the running instance, and the texts of --help and --version, which say which
// folder is used and how to choose it.
#pragma once

#include <span>
#include <string>

#include "platform/input.h"
#include "platform/process_environment.h"
#include "shell/settings_folder.h"

namespace sorami {

struct CommandLine {
  enum class Action { Run, Help, Version, Trigger, Refuse };
  Action action = Action::Run;
  bool user_folder = false;  // --user-folder: the settings in the user's own folder
  std::string drawing;       // UTF-8; empty when none was named
  TriggerRequest trigger = TriggerRequest::None;  // with Trigger: the function to send
  std::string refused;                            // the argument not understood, with Refuse
};

// The arguments after the program's name. The first --help or --version wins over the rest;
// --trigger takes one of kTriggerWords and stands alone.
CommandLine read_command_line(std::span<const std::string> arguments);

std::string usage_text(const FolderConvention& convention, ProcessEnvironment& environment);
std::string version_text(const FolderConvention& convention, ProcessEnvironment& environment);

}  // namespace sorami
