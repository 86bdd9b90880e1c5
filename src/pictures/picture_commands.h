// The file menu's picture commands: trace an image, import an SVG, export SVG and PNG.
// A load asks, when the active layer already has points, whether to add to them or replace
// them; either way it is one undoable step. A picture that cannot be read changes nothing.
#pragma once

#include <string>
#include <string_view>

#include "document/document.h"
#include "platform/platform.h"
#include "services/services.h"
#include "storage/drawing_commands.h"

namespace sorami {

inline constexpr std::string_view kTraceImageItem = "画像から線画を作る";
inline constexpr std::string_view kImportSvgItem = "SVGを読み込む";
inline constexpr std::string_view kExportSvgItem = "SVGで書き出す";
inline constexpr std::string_view kExportPngItem = "PNGで書き出す";

inline constexpr std::string_view kAppendQuestion =
    "いまの線画に追加しますか？\n（いいえで置き換えます）";
inline constexpr std::string_view kPartsIgnoredMessage =
    "塗り・文字・画像・フィルターは読み込みません（線だけ読み込みました）";

struct PictureCommands {
  Services& services;
  Document& document;
  FileDialogRecord& dialog;
};

void trace_image_command(PictureCommands& pictures);
void import_svg_command(PictureCommands& pictures);
// Both commit the work buffer first and write through the durable save; nothing drawn gives
// "データが無いよ".
void export_svg_command(PictureCommands& pictures);
void export_png_command(PictureCommands& pictures);

}  // namespace sorami
