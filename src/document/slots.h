// The four memory slots carry a picture between layers. They hold client coordinates, so a
// picture pasted into another layer keeps its place on the screen.
#pragma once

#include "document/document.h"

namespace sorami {

// An empty work buffer leaves the slot's earlier picture in place.
void save_slot(Document& document, int slot);
// Writes the slot's points from index start (0..count) on; what passes the capacity is dropped.
void load_slot(Document& document, int slot, int start);

}  // namespace sorami
