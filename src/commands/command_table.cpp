#include "commands/command_table.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

#include "commands/file_commands.h"
#include "commands/history_commands.h"
#include "commands/layer_commands.h"
#include "commands/menu_bar.h"
#include "commands/menu_marks.h"
#include "commands/picture_commands.h"
#include "commands/replay_commands.h"
#include "commands/setting_commands.h"
#include "commands/settings_reset.h"
#include "commands/slot_commands.h"
#include "commands/transform_commands.h"
#include "commands/trim_simplify_commands.h"
#include "commands/work_buffer_edits.h"
#include "storage/key_bindings.h"
#include "storage/point_dump.h"
#include "tools/mouse_tools.h"

namespace sorami {
namespace {

constexpr int kHomeKey = 0x24;

using C = CommandContext;
using F = KeyFunction;
using Run = void (*)(C&);

constexpr Command key(F function, Run run, bool moves_extent = false) {
  return {0, {}, function, {}, run, moves_extent};
}
constexpr Command menu(int id, ShownText text, Run run, std::optional<F> same_key = std::nullopt) {
  return {id, text, {}, same_key, run, false};
}
constexpr Command menu_and_key(int id, ShownText text, F function, Run run) {
  return {id, text, function, {}, run, false};
}

FileCommands files(C& c) {
  return {c.services, c.document, c.draw_out, c.journal, c.file_dialog, c.saved_drawing};
}

// A family's command for one row (a layer, a slot, a mode, a menu choice): the family's
// function with the row fixed.
template <void (*run)(Document&, Services&, int), int row>
void on_document(C& c) {
  run(c.document, c.services, row);
}
// A mouse mode's command, from the menu or a key: the menu checks the mode it leaves.
template <void (*run)(GestureState&, Services&, ToolMode), ToolMode mode>
void on_gesture(C& c) {
  run(c.gesture, c.services, mode);
  mark_tool_mode(c.services.platform, c.gesture.tool_mode);
}
template <void (*run)(C&, int), int row>
void on_row(C& c) {
  run(c, row);
}

template <int layer>
constexpr Run select = on_document<select_layer_command, layer>;
template <int layer>
constexpr Run toggle = on_document<toggle_layer_command, layer>;
template <int slot>
constexpr Run memory_append = on_document<memory_append_command, slot>;
template <int slot>
constexpr Run memory_save = on_document<memory_save_command, slot>;
template <ToolMode mode>
constexpr Run toggle_mode = on_gesture<toggle_tool_mode, mode>;
template <ToolMode mode>
constexpr Run set_mode = on_gesture<set_tool_mode, mode>;
template <int row>
constexpr Run eraser = on_row<choose_eraser_size, row>;
template <int row>
constexpr Run hatch = on_row<choose_hatch_density, row>;
template <int row>
constexpr Run rotation = on_row<choose_rotation_step, row>;
template <int row>
constexpr Run speed = on_row<choose_speed, row>;
template <int row>
constexpr Run subdivide = on_row<choose_subdivide, row>;

// A slot with points replaces the active layer: asked first when that has unsaved changes.
template <int slot>
void memory_load(C& c) {
  FileCommands f = files(c);
  if (c.document.memory_slot[slot].count > 0 && !may_replace(f, Replaced::ActiveLayer)) return;
  memory_load_command(c.document, c.services, slot);
}

// The loads change the work buffer as an edit does: run_edit follows them, and the load's
// checkpoint makes it one undoable step.
PictureCommands pictures(C& c) {
  return {c.services, c.document, c.file_dialog, files(c)};
}

// The installation's sample, loaded as a new drawing: unnamed, so that a save never aims at the
// installed file, and with nothing unsaved until it is changed.
void open_sample_command(C& c) {
  FileCommands f = files(c);
  std::error_code error;
  if (c.sample_drawing.empty() || !std::filesystem::is_regular_file(c.sample_drawing, error)) {
    c.services.tell(kNoSampleNote);
    return;
  }
  if (!may_replace(f, Replaced::Drawing)) return;
  const std::u8string name = c.sample_drawing.u8string();
  if (!load_drawing_named(f, {reinterpret_cast<const char*>(name.data()), name.size()}).empty()) {
    return;
  }
  c.saved_drawing.name.clear();
  c.file_dialog.file_name.clear();
}

// Where the dump went is said under the canvas, as a full path: the settings folder may be one
// the user never opened.
void dump_points_command(C& c) {
  if (!dump_points(c.document.work_buffer, c.services.platform, c.services.settings.language,
                   c.settings_folder))
    return;
  std::error_code error;
  const std::filesystem::path file =
      std::filesystem::absolute(c.settings_folder / kPointDumpFile, error);
  const std::u8string name = file.u8string();
  c.services.tell(filled(c.services.text(kPointDumpNote),
                         {reinterpret_cast<const char*>(name.data()), name.size()}));
}

// ThinFill has a binding but no action (random fill is Shift in the fill tool).
constexpr Command kCommands[] = {
    key(F::VertexDisplay,
        [](C& c) {
          c.services.state.vertex_display = !c.services.state.vertex_display;
          c.services.request_repaint();
        }),
    key(F::FlipHorizontal, [](C& c) { flip_horizontal_command(c.document, c.services); }),
    key(F::Simplify, [](C& c) { simplify_fine_command(c.document, c.geometry, c.services); }),
    key(F::Trim, [](C& c) { trim_command(c.document, c.geometry, c.services); }),
    key(F::FlipVertical, [](C& c) { flip_vertical_command(c.document, c.services); }),
    key(F::Enlarge,
        [](C& c) { scale_about_centre_command(c.document, c.services, kEnlargeFactor); }),
    key(F::Shrink, [](C& c) { scale_about_centre_command(c.document, c.services, kShrinkFactor); }),
    key(F::LandscapeLayout, [](C& c) { to_landscape_layout(c.services); }),
    key(F::PortraitLayout, [](C& c) { to_portrait_layout(c.services); }),
    key(F::StepBack, step_back, true),
    key(F::ClearOrRestore, clear_or_restore, true),
    key(F::MoveUp, [](C& c) { move_layer_command(c.document, c.services, 0, -kMoveStep); }),
    key(F::MoveDown, [](C& c) { move_layer_command(c.document, c.services, 0, kMoveStep); }),
    key(F::MoveLeft, [](C& c) { move_layer_command(c.document, c.services, -kMoveStep, 0); }),
    key(F::MoveRight, [](C& c) { move_layer_command(c.document, c.services, kMoveStep, 0); }),
    key(F::ShrinkVertically,
        [](C& c) { scale_axes_command(c.document, c.services, 1.0, kShrinkFactor); }),
    key(F::EnlargeVertically,
        [](C& c) { scale_axes_command(c.document, c.services, 1.0, kEnlargeFactor); }),
    key(F::ShrinkHorizontally,
        [](C& c) { scale_axes_command(c.document, c.services, kShrinkFactor, 1.0); }),
    key(F::EnlargeHorizontally,
        [](C& c) { scale_axes_command(c.document, c.services, kEnlargeFactor, 1.0); }),
    key(F::RotateStepLeft, [](C& c) { rotate_step_left_command(c.document, c.services); }),
    key(F::RotateStepRight, [](C& c) { rotate_step_right_command(c.document, c.services); }),
    key(F::RotateLeft90, [](C& c) { rotate_left_90_command(c.document, c.services); }),
    key(F::RotateRight90, [](C& c) { rotate_right_90_command(c.document, c.services); }),
    key(F::DumpPoints, dump_points_command),
    key(F::SimplifyCoarse,
        [](C& c) { simplify_coarse_command(c.document, c.geometry, c.services); }),
    key(F::OriginToTopLeft, origin_to_top_left),
    key(F::StepForward, step_forward, true),
    key(F::ConvertToLandscape, [](C& c) { to_landscape_command(c.document, c.services); }),
    key(F::ConvertToPortrait, [](C& c) { to_portrait_command(c.document, c.services); }),
    key(F::Fill, toggle_mode<ToolMode::Fill>),
    // The layer popups list the layers from the last.
    menu_and_key(cmd::kSelectLayer[0], {"レイヤー1", "Layer 1"}, F::SelectLayer0, select<0>),
    menu_and_key(cmd::kSelectLayer[1], {"レイヤー2", "Layer 2"}, F::SelectLayer1, select<1>),
    menu_and_key(cmd::kSelectLayer[2], {"レイヤー3", "Layer 3"}, F::SelectLayer2, select<2>),
    menu_and_key(cmd::kToggleLayer[0], {"レイヤー1", "Layer 1"}, F::ToggleLayer0, toggle<0>),
    menu_and_key(cmd::kToggleLayer[1], {"レイヤー2", "Layer 2"}, F::ToggleLayer1, toggle<1>),
    menu_and_key(cmd::kToggleLayer[2], {"レイヤー3", "Layer 3"}, F::ToggleLayer2, toggle<2>),
    menu_and_key(cmd::kSelectLayer[3], {"レイヤー4", "Layer 4"}, F::SelectLayer3, select<3>),
    menu_and_key(cmd::kToggleLayer[3], {"レイヤー4", "Layer 4"}, F::ToggleLayer3, toggle<3>),
    key(F::EraseAllLayers, erase_all_layers),
    key(F::TrueUndo, [](C& c) { undo_command(c.document, c.journal, c.services); }),
    key(F::OriginToPointer, origin_to_pointer),
    key(F::Circle, toggle_mode<ToolMode::Circle>),
    key(F::VerticalHorizontal, toggle_mode<ToolMode::VerticalHorizontal>),
    key(F::Box, toggle_mode<ToolMode::Box>),
    key(F::CopyToSlotZero, [](C& c) { copy_to_slot_zero(c.document, c.services); }),
    key(F::PasteSlotZero, [](C& c) { paste_slot_zero(c.document, c.services); }),
    key(F::NormalLine, set_mode<ToolMode::Line>),
    key(F::MovePicture, toggle_mode<ToolMode::MovePicture>),
    key(F::Underdrawing, toggle_mode<ToolMode::Underdrawing>),

    // "ﾌｧｲﾙ(&F)"
    menu(cmd::kLoadFile, {"ファイル読み込み", "Load file"},
         [](C& c) {
           FileCommands f = files(c);
           load_drawing(f);
         }),
    menu(cmd::kAppendFile, {"追加読み込み", "Append file"},
         [](C& c) {
           FileCommands f = files(c);
           append_drawing(f);
         }),
    menu(cmd::kSaveFile, {"ファイル保存", "Save file"},
         [](C& c) {
           FileCommands f = files(c);
           save_drawing(f);
         }),
    menu(cmd::kMemoryLoad[0], ShownText::alike("0"), memory_load<0>),
    menu(cmd::kMemoryLoad[1], ShownText::alike("1"), memory_load<1>),
    menu(cmd::kMemoryLoad[2], ShownText::alike("2"), memory_load<2>),
    menu(cmd::kMemoryLoad[3], ShownText::alike("3"), memory_load<3>),
    menu(cmd::kMemoryAppend[0], ShownText::alike("0"), memory_append<0>),
    menu(cmd::kMemoryAppend[1], ShownText::alike("1"), memory_append<1>),
    menu(cmd::kMemoryAppend[2], ShownText::alike("2"), memory_append<2>),
    menu(cmd::kMemoryAppend[3], ShownText::alike("3"), memory_append<3>),
    menu(cmd::kMemorySave[0], ShownText::alike("0"), memory_save<0>),
    menu(cmd::kMemorySave[1], ShownText::alike("1"), memory_save<1>),
    menu(cmd::kMemorySave[2], ShownText::alike("2"), memory_save<2>),
    menu(cmd::kMemorySave[3], ShownText::alike("3"), memory_save<3>),
    menu(cmd::kQuit, {"ｱﾌﾟﾘｹｰｼｮﾝの終了(&X)", "E&xit"}, nullptr),
    menu(cmd::kTraceImage, {"画像から線画を作る", "Trace an image"},
         [](C& c) {
           PictureCommands p = pictures(c);
           trace_image_command(p);
         }),
    menu(cmd::kImportSvg, {"SVGを読み込む", "Import SVG"},
         [](C& c) {
           PictureCommands p = pictures(c);
           import_svg_command(p);
         }),
    menu(cmd::kExportSvg, {"SVGで書き出す", "Export SVG"},
         [](C& c) {
           PictureCommands p = pictures(c);
           export_svg_command(p);
         }),
    menu(cmd::kOpenSample, {"サンプルを開く", "Open the sample"}, open_sample_command),
    menu(cmd::kExportPng, {"PNGで書き出す", "Export PNG"},
         [](C& c) {
           PictureCommands p = pictures(c);
           export_png_command(p);
         }),

    // "マウス機能", in the order of its items; Underdrawing has none.
    menu(cmd::kToolModes[0], {"線直線消しゴム", "Line, straight line, eraser"},
         set_mode<ToolMode::Line>, F::NormalLine),
    menu(cmd::kToolModes[1], {"塗り潰し", "Fill"}, set_mode<ToolMode::Fill>, F::Fill),
    menu(cmd::kToolModes[2], {"箱", "Box"}, set_mode<ToolMode::Box>, F::Box),
    menu(cmd::kToolModes[3], {"円", "Circle"}, set_mode<ToolMode::Circle>, F::Circle),
    menu(cmd::kToolModes[4], {"縦線横線", "Vertical and horizontal lines"},
         set_mode<ToolMode::VerticalHorizontal>, F::VerticalHorizontal),
    menu(cmd::kToolModes[5], {"絵移動", "Move the picture"}, set_mode<ToolMode::MovePicture>,
         F::MovePicture),

    // "レイヤー", beside the layers' own items above.
    menu(cmd::kShowAllLayers, {"全表示", "Show all"},
         [](C& c) { show_all_layers_command(c.document, c.services); }),
    menu(cmd::kHideAllLayers, {"全消去", "Hide all"},
         [](C& c) { hide_all_layers_command(c.document, c.services); }),
    menu(cmd::kInvertLayers, {"反転", "Invert"},
         [](C& c) { invert_layers_command(c.document, c.services); }),
    menu(cmd::kMergeVisibleLayers, {"表示レイヤーを結合", "Merge the shown layers"},
         [](C& c) { merge_visible_layers_command(c.document, c.services); }),
    menu(cmd::kBakeMove, {"移動焼き込み", "Bake the move"},
         [](C& c) { bake_active_move_command(c.document, c.services); }),

    // The settings popups.
    menu(cmd::kEraserSizes[0], ShownText::alike("5px"), eraser<0>),
    menu(cmd::kEraserSizes[1], ShownText::alike("9px"), eraser<1>),
    menu(cmd::kEraserSizes[2], ShownText::alike("17px"), eraser<2>),
    menu(cmd::kEraserSizes[3], ShownText::alike("33px"), eraser<3>),
    menu(cmd::kEraserSizes[4], ShownText::alike("65px"), eraser<4>),
    menu(cmd::kEraserSizes[5], ShownText::alike("129px"), eraser<5>),
    menu(cmd::kHatchDensities[0], {"過密", "Very dense"}, hatch<0>),
    menu(cmd::kHatchDensities[1], {"濃い", "Dense"}, hatch<1>),
    menu(cmd::kHatchDensities[2], {"薄い", "Light"}, hatch<2>),
    menu(cmd::kHatchDensities[3], {"まばら", "Sparse"}, hatch<3>),
    menu(cmd::kRotationSteps[0], ShownText::alike("1°"), rotation<0>),
    menu(cmd::kRotationSteps[1], ShownText::alike("5°"), rotation<1>),
    menu(cmd::kRotationSteps[2], ShownText::alike("25°"), rotation<2>),
    menu(cmd::kRotationSteps[3], ShownText::alike("125°"), rotation<3>),
    menu(cmd::kSpeeds[0], {"200fps（絵崩れるかも）", "200fps (the picture may break up)"},
         speed<0>),
    menu(cmd::kSpeeds[1], ShownText::alike("100fps"), speed<1>),
    menu(cmd::kSpeeds[2], ShownText::alike("60fps"), speed<2>),
    menu(cmd::kSpeeds[3], ShownText::alike("30fps"), speed<3>),
    menu(cmd::kSpeeds[4], ShownText::alike("15fps"), speed<4>),
    menu(cmd::kSpeeds[5], ShownText::alike("5fps"), speed<5>),
    menu(cmd::kDebugSpeed, ShownText::alike("1fps(debug)"), choose_debug_speed),
    menu(cmd::kSubdivide[0], {"しない", "Off"}, subdivide<0>),
    menu(cmd::kSubdivide[1],
         {"する（ゲロ吐きそうなくらい超じかんかかる）", "On (takes a sickeningly long time)"},
         subdivide<1>),

    // "ﾍﾙﾌﾟ(&H)": the window procedure's own.
    menu(cmd::kAbout, {"ﾊﾞｰｼﾞｮﾝ情報(&A) ...", "&About ..."}, nullptr),
    menu(cmd::kKeyList, {"キー一覧(&K) ...", "&Keys ..."}, nullptr),
};

// The key functions are tested in the binding table's order.
constexpr bool keys_in_table_order() {
  int last = -1;
  for (const Command& command : kCommands) {
    if (!command.key) continue;
    if (static_cast<int>(*command.key) <= last) return false;
    last = static_cast<int>(*command.key);
  }
  return true;
}
static_assert(keys_in_table_order());

// The text of the command with the menu identifier; a menu item without a command does not
// compile.
consteval ShownText text_of(int id) {
  for (const Command& command : kCommands) {
    if (command.menu_id == id) return command.text;
  }
  throw "a menu item without a command";
}

// The menu bar is built once for each language, with one shape: L is the language.
using enum Language;

template <Language L>
consteval MenuItem item(int id) {
  return {MenuItemKind::Command, text_of(id).in(L), id, false, {}};
}
template <Language L>
consteval MenuItem disabled_item(int id) {
  return {MenuItemKind::Command, text_of(id).in(L), id, true, {}};
}
constexpr MenuItem separator() {
  return {MenuItemKind::Separator, {}, 0, false, {}};
}
template <Language L>
constexpr MenuItem submenu(ShownText text, std::span<const MenuItem> items) {
  return {MenuItemKind::Popup, text.in(L), 0, false, items};
}

template <Language L>
constexpr MenuItem kMemoryLoadItems[] = {item<L>(cmd::kMemoryLoad[0]), item<L>(cmd::kMemoryLoad[1]),
                                         item<L>(cmd::kMemoryLoad[2]),
                                         item<L>(cmd::kMemoryLoad[3])};
template <Language L>
constexpr MenuItem kMemoryAppendItems[] = {
    item<L>(cmd::kMemoryAppend[0]), item<L>(cmd::kMemoryAppend[1]), item<L>(cmd::kMemoryAppend[2]),
    item<L>(cmd::kMemoryAppend[3])};
template <Language L>
constexpr MenuItem kMemorySaveItems[] = {item<L>(cmd::kMemorySave[0]), item<L>(cmd::kMemorySave[1]),
                                         item<L>(cmd::kMemorySave[2]),
                                         item<L>(cmd::kMemorySave[3])};

template <Language L>
constexpr MenuItem kFileItems[] = {
    item<L>(cmd::kLoadFile),
    item<L>(cmd::kAppendFile),
    item<L>(cmd::kSaveFile),
    separator(),
    submenu<L>({"メモリロード（上書き）", "Memory load (replace)"}, kMemoryLoadItems<L>),
    submenu<L>({"メモリ追加ロード", "Memory append load"}, kMemoryAppendItems<L>),
    submenu<L>({"メモリセーブ", "Memory save"}, kMemorySaveItems<L>),
    separator(),
    item<L>(cmd::kQuit),
    separator(),
    item<L>(cmd::kTraceImage),
    item<L>(cmd::kImportSvg),
    item<L>(cmd::kExportSvg),
    item<L>(cmd::kExportPng),
    separator(),
    item<L>(cmd::kOpenSample),
};

template <Language L>
constexpr MenuItem kMouseItems[] = {item<L>(cmd::kToolModes[0]), item<L>(cmd::kToolModes[1]),
                                    item<L>(cmd::kToolModes[2]), item<L>(cmd::kToolModes[3]),
                                    item<L>(cmd::kToolModes[4]), item<L>(cmd::kToolModes[5])};

template <Language L>
constexpr MenuItem kLayerSelectItems[] = {
    item<L>(cmd::kSelectLayer[3]), item<L>(cmd::kSelectLayer[2]), item<L>(cmd::kSelectLayer[1]),
    item<L>(cmd::kSelectLayer[0])};
template <Language L>
constexpr MenuItem kLayerShowHideItems[] = {
    item<L>(cmd::kToggleLayer[3]), item<L>(cmd::kToggleLayer[2]), item<L>(cmd::kToggleLayer[1]),
    item<L>(cmd::kToggleLayer[0]), item<L>(cmd::kShowAllLayers),  item<L>(cmd::kHideAllLayers),
    item<L>(cmd::kInvertLayers)};
template <Language L>
constexpr MenuItem kLayerItems[] = {
    submenu<L>({"選択", "Select"}, kLayerSelectItems<L>),
    submenu<L>({"表示・隠す", "Show or hide"}, kLayerShowHideItems<L>),
    item<L>(cmd::kMergeVisibleLayers),
    item<L>(cmd::kBakeMove),
};

template <Language L>
constexpr MenuItem kEraserItems[] = {item<L>(cmd::kEraserSizes[0]), item<L>(cmd::kEraserSizes[1]),
                                     item<L>(cmd::kEraserSizes[2]), item<L>(cmd::kEraserSizes[3]),
                                     item<L>(cmd::kEraserSizes[4]), item<L>(cmd::kEraserSizes[5])};
template <Language L>
constexpr MenuItem kHatchItems[] = {
    item<L>(cmd::kHatchDensities[0]), item<L>(cmd::kHatchDensities[1]),
    item<L>(cmd::kHatchDensities[2]), item<L>(cmd::kHatchDensities[3])};
template <Language L>
constexpr MenuItem kRotationItems[] = {
    item<L>(cmd::kRotationSteps[0]), item<L>(cmd::kRotationSteps[1]),
    item<L>(cmd::kRotationSteps[2]), item<L>(cmd::kRotationSteps[3])};
template <Language L>
constexpr MenuItem kSpeedItems[] = {item<L>(cmd::kSpeeds[0]),          item<L>(cmd::kSpeeds[1]),
                                    item<L>(cmd::kSpeeds[2]),          item<L>(cmd::kSpeeds[3]),
                                    item<L>(cmd::kSpeeds[4]),          item<L>(cmd::kSpeeds[5]),
                                    disabled_item<L>(cmd::kDebugSpeed)};
template <Language L>
constexpr MenuItem kSubdivideItems[] = {item<L>(cmd::kSubdivide[0]), item<L>(cmd::kSubdivide[1])};
template <Language L>
constexpr MenuItem kHelpItems[] = {item<L>(cmd::kAbout), item<L>(cmd::kKeyList)};

template <Language L>
constexpr MenuItem kMenuBar[] = {
    submenu<L>({"ﾌｧｲﾙ(&F)", "&File"}, kFileItems<L>),
    submenu<L>({"マウス機能", "Mouse"}, kMouseItems<L>),
    submenu<L>({"レイヤー", "Layer"}, kLayerItems<L>),
    submenu<L>({"消しゴム", "Eraser"}, kEraserItems<L>),
    submenu<L>({"塗り潰し", "Fill"}, kHatchItems<L>),
    submenu<L>({"回転角度", "Rotation"}, kRotationItems<L>),
    submenu<L>({"はやさ", "Speed"}, kSpeedItems<L>),
    submenu<L>({"ぶんかい", "Subdivide"}, kSubdivideItems<L>),
    submenu<L>({"ﾍﾙﾌﾟ(&H)", "&Help"}, kHelpItems<L>),
};

}  // namespace

std::span<const Command> command_table() {
  return kCommands;
}

ShownText menu_text(int id) {
  for (const Command& command : kCommands) {
    if (command.menu_id == id) return command.text;
  }
  return {};
}

std::optional<KeyFunction> menu_key(int id) {
  for (const Command& command : kCommands) {
    if (id != 0 && command.menu_id == id) return command.key ? command.key : command.same_key;
  }
  return std::nullopt;
}

std::span<const MenuItem> menu_bar(Language language) {
  return language == English ? std::span<const MenuItem>(kMenuBar<English>)
                             : std::span<const MenuItem>(kMenuBar<Japanese>);
}

bool handle_command(CommandContext& context, int id) {
  const Command* const command = std::find_if(
      std::begin(kCommands), std::end(kCommands),
      [id](const Command& c) { return id != 0 && c.menu_id == id && c.run != nullptr; });
  if (command == std::end(kCommands)) return false;
  run_edit(context, [&] { command->run(context); });
  return true;
}

void handle_key_down(CommandContext& context, int virtual_key) {
  // The keyboard state decides, not the message's key: any key-down while a combination is
  // held (an auto-repeat, or Shift pressed during it) runs its function again.
  for (const Command& command : kCommands) {
    if (!command.key || !binding_pressed(context.key_bindings, context.services.platform,
                                         *command.key, KeyStateAt::Message)) {
      continue;
    }
    if (command.moves_extent) {
      command.run(context);
    } else {
      run_edit(context, [&] { command.run(context); });
    }
  }
  if (virtual_key == kHomeKey) reset_settings_files(context.services, context.settings_folder);
}

}  // namespace sorami
