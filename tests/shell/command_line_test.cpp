// The command line: what each form of it asks for, and texts that tell the user which settings
// folder is used and how to choose the other.
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/fake/fake_process_environment.h"

namespace sorami {
namespace {

using Action = CommandLine::Action;

// Passes argument lists to read_command_line and compares five fields of the result with a table
// row, then searches the help and version texts for the folder paths they must name. The text test
// gives usage_text and version_text a fake environment, so the user folder follows only from
// variables set in the test, while the working directory is the real one of the test process.
struct LineCase {
  std::vector<std::string> arguments;
  Action action;
  bool user_folder;
  std::string drawing;
  std::string refused;
  TriggerRequest trigger = TriggerRequest::None;
};

TEST(CommandLine, EachFormAsksForItsAction) {
  // The rows also fix what a refusal leaves behind: a drawing or trigger read before the refused
  // word is kept, so a.srm then b.srm gives drawing a.srm and refused b.srm. Help and version
  // report user_folder as false even after --user-folder, and trigger names are matched by exact
  // case.
  const LineCase cases[] = {
      {{}, Action::Run, false, "", ""},
      {{"a.srm"}, Action::Run, false, "a.srm", ""},
      {{"--user-folder"}, Action::Run, true, "", ""},
      {{"--user-folder", "a b.srm"}, Action::Run, true, "a b.srm", ""},
      {{"a.srm", "--user-folder"}, Action::Run, true, "a.srm", ""},
      {{"--help"}, Action::Help, false, "", ""},
      {{"-h", "--bogus"}, Action::Help, false, "", ""},
      {{"--user-folder", "--version"}, Action::Version, false, "", ""},
      {{"--bogus"}, Action::Refuse, false, "", "--bogus"},
      {{"a.srm", "b.srm"}, Action::Refuse, false, "a.srm", "b.srm"},
      {{"--trigger", "drawout"}, Action::Trigger, false, "", "", TriggerRequest::DrawOut},
      {{"--trigger", "resume"}, Action::Trigger, false, "", "", TriggerRequest::Resume},
      {{"--trigger", "same-place"}, Action::Trigger, false, "", "", TriggerRequest::SamePlace},
      {{"--trigger"}, Action::Refuse, false, "", "--trigger"},
      {{"--trigger", "Drawout"}, Action::Refuse, false, "", "Drawout"},
      {{"--trigger", "drawout", "a.srm"},
       Action::Refuse,
       false,
       "",
       "a.srm",
       TriggerRequest::DrawOut},
      {{"a.srm", "--trigger", "drawout"}, Action::Refuse, false, "a.srm", "--trigger"},
  };
  for (const LineCase& c : cases) {
    const CommandLine line = read_command_line(c.arguments);
    // The printed arguments go with each expectation, because one loop checks the whole table and
    // a bare failure would not tell which row broke.
    const std::string what = ::testing::PrintToString(c.arguments);
    EXPECT_EQ(line.action, c.action) << what;
    EXPECT_EQ(line.user_folder, c.user_folder) << what;
    EXPECT_EQ(line.drawing, c.drawing) << what;
    EXPECT_EQ(line.refused, c.refused) << what;
    EXPECT_EQ(line.trigger, c.trigger) << what;
  }
}

TEST(CommandLine, HelpAndVersionNameBothFoldersAndTheOption) {
  FakeProcessEnvironment environment;
  // Only HOME is set, so the user folder falls back to .config/sorami below it; the text still has
  // to mention $XDG_CONFIG_HOME/sorami as the other source.
  environment.set_variable("HOME", "/home/u");
  const std::string here = std::filesystem::current_path().string();
  for (const std::string& text :
       {usage_text(kLinuxFolders, environment), version_text(kLinuxFolders, environment)}) {
    EXPECT_NE(text.find("the working directory, now " + here), std::string::npos) << text;
    EXPECT_NE(text.find("--user-folder   /home/u/.config/sorami"), std::string::npos) << text;
    EXPECT_NE(text.find("$XDG_CONFIG_HOME/sorami"), std::string::npos) << text;
  }
  // rfind with start position 0 can only match at the very beginning, so a result of 0 means the
  // text starts with this line.
  EXPECT_EQ(version_text(kLinuxFolders, environment).rfind("Sorami Version 6.0\n", 0), 0u);
  EXPECT_NE(usage_text(kLinuxFolders, environment).find("Usage: sorami [--user-folder] [DRAWING]"),
            std::string::npos);

  FakeProcessEnvironment bare;
  EXPECT_NE(usage_text(kWindowsFolders, bare).find("%APPDATA%\\Sorami"), std::string::npos);
  EXPECT_NE(usage_text(kWindowsFolders, bare).find("none: the environment names no place"),
            std::string::npos)
      << "no APPDATA: the text says there is no user folder";
}

}  // namespace
}  // namespace sorami
