// The file menu's picture commands: trace an image, import an SVG, export SVG and PNG.
// A load asks, when the active layer already has points, whether to add to them or replace
// them, and before replacing changes that were not saved whether to save them; either way it
// is one undoable step. A picture that cannot be read changes nothing.
#pragma once

#include <string>
#include <string_view>

#include "commands/command_texts.h"
#include "commands/file_commands.h"
#include "document/document.h"
#include "platform/platform.h"
#include "services/services.h"

namespace sorami {

struct PictureCommands {
  Services& services;
  Document& document;
  FileDialogRecord& dialog;
  FileCommands files;  // the save a replacing load may ask for
};

void trace_image_command(PictureCommands& pictures);
void import_svg_command(PictureCommands& pictures);
// Both commit the work buffer first and write through the durable save; nothing drawn gives
// "データが無いよ".
void export_svg_command(PictureCommands& pictures);
void export_png_command(PictureCommands& pictures);

}  // namespace sorami
