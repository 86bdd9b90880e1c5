// The memory slots' commands: the three memory menus and the copy and paste keys.
#pragma once

#include "document/document.h"
#include "services/services.h"

namespace sorami {

void memory_save_command(Document& document, Services& services, int slot);
void memory_load_command(Document& document, Services& services, int slot);
void memory_append_command(Document& document, Services& services, int slot);
// "コピー０" and "ペースト０".
void copy_to_slot_zero(Document& document, Services& services);
void paste_slot_zero(Document& document, Services& services);

}  // namespace sorami
