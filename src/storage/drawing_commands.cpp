#include "storage/drawing_commands.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "storage/drawing_files.h"
#include "storage/file_save.h"

namespace sorami {
namespace {

std::filesystem::path path_from_utf8(std::string_view name) {
  return std::filesystem::path(
      std::u8string(reinterpret_cast<const char8_t*>(name.data()), name.size()));
}

void show_box(Platform& platform, std::string_view text, std::string_view caption) {
  platform.message_box(
      {MessageBoxOwner::None, text, caption, MessageBoxButtons::Ok, MessageBoxIcon::None});
}

void save_or_die(Platform& platform, const std::filesystem::path& path, const FileWriter& write) {
  if (save_file(platform, path, write) != SaveResult::Saved) show_death_message(platform);
}

// Anything but a regular file (a folder, a device, a pipe) cannot be opened as a drawing.
std::optional<std::ifstream> open_for_reading(const std::string& name) {
  const std::filesystem::path path = path_from_utf8(name);
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) return std::nullopt;
  return in;
}

// The closing steps of a load and an append, whatever happened before.
void finish_loading(FileCommands& files) {
  // A resume position kept from before would point into the earlier picture, so the next draw-out
  // starts from the first point of layer 0.
  files.draw_out.resume_layer = 0;
  files.draw_out.resume_index = 0;
  files.document.origin_placed = true;
  files.services.request_repaint();
}

}  // namespace

FileDialogRequest file_dialog_request(const FileDialogRecord& record) {
  return {kFileDialogTitle, kFileFilters, kDefaultExtension, record.file_name};
}

bool has_extension(std::string_view name, std::string_view extension) {
  return name.ends_with(extension);
}

void save_drawing(FileCommands& files) {
  Platform& platform = files.services.platform;
  Document& document = files.document;
  const UiBusyScope busy(files.services.state);
  const auto chosen = platform.save_file_dialog(file_dialog_request(files.dialog));
  if (!chosen) {
    files.services.beep();
    return;
  }
  files.dialog.file_name = *chosen;
  const int active = document.active_layer;
  commit_work_buffer(document, active);
  if (total_points(document) == 0) {
    show_box(platform, kNoDataMessage, kNoDataCaption);
    return;
  }
  const std::filesystem::path path = path_from_utf8(*chosen);
  // The files hold the points with their offsets folded in. The drawing itself stays as it is,
  // so that the undo journal still describes it.
  if (has_extension(*chosen, ".dat")) {
    const auto baked = std::make_unique<PointList>();
    baked_copy(document, active, *baked);
    save_or_die(platform, path, [&](std::ostream& out) {
      write_single_layer_file(out, document.origin_marker, *baked);
    });
  } else if (has_extension(*chosen, ".srm")) {
    const auto baked = std::make_unique<std::array<PointList, kLayerCount>>();
    for (int layer = 0; layer < kLayerCount; ++layer) baked_copy(document, layer, (*baked)[layer]);
    save_or_die(platform, path, [&](std::ostream& out) { write_drawing_file(out, *baked); });
  }
}

namespace {

void load_named(FileCommands& files, const std::string& name) {
  files.dialog.file_name = name;
  const bool single = has_extension(name, ".dat");
  if (!single && !has_extension(name, ".srm")) return;
  if (auto in = open_for_reading(name)) {
    if (single) {
      load_single_layer_file(files.document, files.journal, *in);
    } else {
      load_drawing_file(files.document, files.journal, *in);
    }
  }
}

}  // namespace

void load_drawing(FileCommands& files) {
  const UiBusyScope busy(files.services.state);
  const auto chosen = files.services.platform.open_file_dialog(file_dialog_request(files.dialog));
  if (chosen) load_named(files, *chosen);
  finish_loading(files);
}

void load_drawing_named(FileCommands& files, const std::string& name) {
  load_named(files, name);
  finish_loading(files);
}

void append_drawing(FileCommands& files) {
  Platform& platform = files.services.platform;
  const UiBusyScope busy(files.services.state);
  const auto chosen = platform.open_file_dialog(file_dialog_request(files.dialog));
  if (chosen) {
    files.dialog.file_name = *chosen;
    if (!has_extension(*chosen, ".dat")) {
      files.services.beep();
      show_box(platform, kAppendOnlyDatMessage, kCautionCaption);
    } else if (auto in = open_for_reading(*chosen)) {
      append_single_layer_file(files.document, files.journal, *in);
    }
  }
  finish_loading(files);
}

}  // namespace sorami
