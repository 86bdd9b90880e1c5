// The four memory slots carry a picture between layers. They hold client coordinates, so a
// picture pasted into another layer keeps its place on the screen.
#pragma once

#include "document/document.h"
#include "services/services.h"

namespace sorami {

// An empty work buffer leaves the slot's earlier picture in place.
void save_slot(Document& document, int slot);
// Writes the slot's points from index start (0..count) on; what passes the capacity is dropped.
void load_slot(Document& document, int slot, int start);

// The commands of the memory menus and the copy and paste keys.
void memory_save_command(Document& document, Services& services, int slot);
void memory_load_command(Document& document, Services& services, int slot);
void memory_append_command(Document& document, Services& services, int slot);
void copy_to_slot_zero(Document& document, Services& services);
void paste_slot_zero(Document& document, Services& services);

}  // namespace sorami
