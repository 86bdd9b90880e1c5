/*
 * Moves points between the numbered slots and the work buffer. The position given to load_slot
 * makes the difference: 0 loads from the start of the buffer, its current count adds after the
 * points already there.
 */
#include "commands/slot_commands.h"

#include "document/slots.h"

namespace sorami {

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
  // A paste requests a checkpoint where the memory menus' loads commit to the active layer
  // directly.
  services.request_checkpoint();
  services.request_repaint();
}

}  // namespace sorami
