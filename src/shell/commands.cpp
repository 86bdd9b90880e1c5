// The menu commands.
#include "shell/commands.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "document/layers.h"
#include "document/slots.h"
#include "pictures/picture_commands.h"
#include "services/menu_bar.h"
#include "shell/work_buffer_edits.h"
#include "storage/settings.h"
#include "tools/mouse_tools.h"

namespace sorami {
namespace {

// Where the identifier stands among the items, or -1.
int row_of(std::span<const int> ids, int id) {
  const auto found = std::find(ids.begin(), ids.end(), id);
  return found == ids.end() ? -1 : static_cast<int>(found - ids.begin());
}

// The menu's mouse functions in its order; Underdrawing has no item.
constexpr ToolMode kMenuToolModes[6] = {ToolMode::Line,
                                        ToolMode::Fill,
                                        ToolMode::Box,
                                        ToolMode::Circle,
                                        ToolMode::VerticalHorizontal,
                                        ToolMode::MovePicture};

FileCommands file_commands(CommandContext& c) {
  return {c.services, c.document, c.draw_out, c.journal, c.file_dialog};
}

// A settings popup: the chosen row checked and written to system.ini at once.
void keep_choice(CommandContext& c, int row, int count, int top, std::string_view key) {
  c.services.check_menu_choice(row, count, top);
  write_menu_setting(c.services.platform, key, row, c.settings_folder);
}

// The loads change the work buffer as an edit does: run_edit follows them, and the load's
// checkpoint makes it one undoable step.
bool run_picture_command(CommandContext& c, int id) {
  PictureCommands pictures{c.services, c.document, c.file_dialog};
  if (id == cmd::kTraceImage) {
    trace_image_command(pictures);
  } else if (id == cmd::kImportSvg) {
    import_svg_command(pictures);
  } else if (id == cmd::kExportSvg) {
    export_svg_command(pictures);
  } else if (id == cmd::kExportPng) {
    export_png_command(pictures);
  } else {
    return false;
  }
  return true;
}

bool run_file_command(CommandContext& c, int id) {
  FileCommands files = file_commands(c);
  if (id == cmd::kLoadFile) {
    load_drawing(files);
    return true;
  }
  if (id == cmd::kAppendFile) {
    append_drawing(files);
    return true;
  }
  if (id == cmd::kSaveFile) {
    save_drawing(files);
    return true;
  }
  if (run_picture_command(c, id)) return true;
  if (const int slot = row_of(cmd::kMemoryLoad, id); slot >= 0) {
    memory_load_command(c.document, c.services, slot);
    return true;
  }
  if (const int slot = row_of(cmd::kMemoryAppend, id); slot >= 0) {
    memory_append_command(c.document, c.services, slot);
    return true;
  }
  if (const int slot = row_of(cmd::kMemorySave, id); slot >= 0) {
    memory_save_command(c.document, c.services, slot);
    return true;
  }
  return false;
}

bool run_layer_command(CommandContext& c, int id) {
  if (const int layer = row_of(cmd::kSelectLayer, id); layer >= 0) {
    select_layer_command(c.document, c.services, layer);
    return true;
  }
  if (const int layer = row_of(cmd::kToggleLayer, id); layer >= 0) {
    toggle_layer_command(c.document, c.services, layer);
    return true;
  }
  if (id == cmd::kShowAllLayers) {
    show_all_layers(c.document, c.services);
  } else if (id == cmd::kHideAllLayers) {
    hide_all_layers(c.document, c.services);
  } else if (id == cmd::kInvertLayers) {
    invert_layers(c.document, c.services);
  } else if (id == cmd::kMergeVisibleLayers) {
    merge_visible_layers(c.document, c.services);
  } else if (id == cmd::kBakeMove) {
    bake_active_move(c.document, c.services);
  } else {
    return false;
  }
  return true;
}

// The eraser, fill-density and rotation choices do not repaint: the status line shows none of
// them. The speed and the subdivision do.
bool run_setting_command(CommandContext& c, int id) {
  Services& services = c.services;
  Settings& settings = services.settings;
  if (const int row = row_of(cmd::kEraserSizes, id); row >= 0) {
    services.beep();
    settings.eraser_half_size = kEraserTable[row];
    keep_choice(c, row, 6, popup::kEraser, kEraserKey);
    return true;
  }
  if (const int row = row_of(cmd::kHatchDensities, id); row >= 0) {
    services.beep();
    settings.hatch_divisor = kHatchTable[row];
    keep_choice(c, row, 4, popup::kHatch, kHatchKey);
    return true;
  }
  if (const int row = row_of(cmd::kRotationSteps, id); row >= 0) {
    services.beep();
    settings.rotation_step = kRotationTable[row];
    keep_choice(c, row, 4, popup::kRotation, kRotationKey);
    return true;
  }
  if (const int row = row_of(cmd::kSpeeds, id); row >= 0) {
    services.beep();
    settings.wait_ms = kSpeedTable[row];
    keep_choice(c, row, 6, popup::kSpeed, kSpeedKey);
    services.request_repaint();
    return true;
  }
  if (id == cmd::kDebugSpeed) {
    // Disabled in the menu, so only a backend that ignores that can send it: no mark, and
    // nothing written, so it never survives a restart.
    services.beep();
    settings.wait_ms = 1000;
    services.request_repaint();
    return true;
  }
  if (id == cmd::kSubdivideOff || id == cmd::kSubdivideOn) {
    const int row = id == cmd::kSubdivideOn ? 1 : 0;
    services.beep();
    settings.subdivide = row == 1;
    keep_choice(c, row, 2, popup::kSubdivide, kSubdivideKey);
    services.request_repaint();
    return true;
  }
  return false;
}

bool run_menu_command(CommandContext& c, int id) {
  if (const int row = row_of(cmd::kToolModes, id); row >= 0) {
    set_tool_mode(c.gesture, c.services, kMenuToolModes[row]);
    return true;
  }
  return run_file_command(c, id) || run_layer_command(c, id) || run_setting_command(c, id);
}

}  // namespace

bool handle_command(CommandContext& context, int id) {
  bool handled = false;
  run_edit(context, [&] { handled = run_menu_command(context, id); });
  return handled;
}

}  // namespace sorami
