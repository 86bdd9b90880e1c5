/*
 * Copies pictures between the work buffer and the memory slots. Saving adds the active layer's
 * offset to each point and loading subtracts the offset of the layer then active. A point at x 100
 * under offset 30 is stored as 130, and becomes 80 in a layer with offset 50.
 */
#include "document/slots.h"

#include <algorithm>

namespace sorami {

void save_slot(Document& document, int slot) {
  const PointList& work = document.work_buffer;
  if (work.count == 0) return;
  const Vec2 offset = document.layer_offset[document.active_layer];
  PointList& target = document.memory_slot[slot];
  for (int i = 0; i < work.count; ++i) {
    const PointRecord& p = work.records[i];
    target.records[i] = {p.pen, p.x + offset.x, p.y + offset.y};
  }
  target.count = work.count;
}

void load_slot(Document& document, int slot, int start) {
  const PointList& source = document.memory_slot[slot];
  // An empty slot leaves the work buffer as it is, even for a load from index 0.
  if (source.count == 0) return;
  const Vec2 offset = document.layer_offset[document.active_layer];
  PointList& work = document.work_buffer;
  // With 9500 points present and 800 in the slot, only the first 500 are taken.
  const int taken = std::min(source.count, kPointCapacity - start);
  for (int i = 0; i < taken; ++i) {
    const PointRecord& p = source.records[i];
    work.records[start + i] = {p.pen, p.x - offset.x, p.y - offset.y};
  }
  // A load from 0 therefore replaces the whole list, even when the slot's picture is shorter.
  work.count = start + taken;
}

void memory_save_command(Document& document, Services& services, int slot) {
  services.beep();
  save_slot(document, slot);
}

void memory_load_command(Document& document, Services& services, int slot) {
  services.beep();
  load_slot(document, slot, 0);
  commit_work_buffer(document, document.active_layer);
  services.request_repaint();
}

void memory_append_command(Document& document, Services& services, int slot) {
  services.beep();
  // The current count as start puts the slot's points after the existing ones.
  load_slot(document, slot, document.work_buffer.count);
  commit_work_buffer(document, document.active_layer);
  services.request_repaint();
}

void copy_to_slot_zero(Document& document, Services& services) {
  services.beep();
  commit_work_buffer(document, document.active_layer);
  save_slot(document, 0);
}

void paste_slot_zero(Document& document, Services& services) {
  services.beep();
  load_slot(document, 0, document.work_buffer.count);
  services.request_checkpoint();
  services.request_repaint();
}

}  // namespace sorami
