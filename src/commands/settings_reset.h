// The reset command: both settings files rewritten with built-in values after the user agrees.
// The running program keeps its bindings and settings; the files take effect at the next start.
#pragma once

#include <filesystem>
#include <string_view>

#include "commands/command_texts.h"
#include "services/services.h"

namespace sorami {

// Asks with Yes/No; on Yes writes every function's default "key", "Shift" and "Ctrl" into
// key.ini and the reset values into system.ini (WIDTH 3, THRESHOLD 4 and HAYASA 2 differ from
// the texts used when those keys are absent), each file saved once, then says it is done.
// When either file cannot be saved the failure is said ("death", the file and the reason)
// instead, and key.ini is put back as it was, so the two files never disagree.
void reset_settings_files(Services& services, const std::filesystem::path& folder = {});

}  // namespace sorami
