/*
 * Turns the text of system.ini into a Settings record and writes single menu choices back. A value
 * passes from ProfileFile, as stored text or a default, through read_decimal to a number, which is
 * then clamped, used as a table row or tested against zero. chosen_language reads its key apart
 * from the record, and write_menu_setting changes the file without touching a loaded Settings.
 */
#include "storage/settings.h"

#include <algorithm>
#include <string>
#include <utility>

#include "storage/decimal_reading.h"

namespace sorami {
namespace {

// The default is text because it takes the same path as a stored value, including the cut to 14
// bytes.
std::int32_t read_number(const ProfileFile& file, std::string_view section, std::string_view key,
                         std::string_view absent) {
  return read_decimal(file.read(section, key, absent));
}

// Row 9 of the six speeds becomes 5, and row -3 becomes 0. The table must not be empty, or the
// upper bound would fall below the lower.
template <typename Table>
std::int32_t clamped_row(std::int32_t row, const Table& table) {
  return std::clamp(row, 0, static_cast<std::int32_t>(table.size()) - 1);
}

}  // namespace

void load_settings(Settings& settings, const ProfileFile& system_ini) {
  settings.canvas_width = std::clamp(read_number(system_ini, "field", "X", kDefaultCanvasWidthText),
                                     kMinCanvasWidth, kMaxCanvasWidth);
  settings.canvas_height =
      std::clamp(read_number(system_ini, "field", "Y", kDefaultCanvasHeightText), kMinCanvasHeight,
                 kMaxCanvasHeight);
  // After both clamps: X 300 and Y 3840 give a canvas 2160 wide and 480 high.
  if (settings.canvas_width < settings.canvas_height) {
    // Both ranges survive the exchange: the old width was at least 480 and less than a height of
    // at most 2160.
    std::swap(settings.canvas_width, settings.canvas_height);
  }
  settings.line_width = std::clamp(read_number(system_ini, "line", "WIDTH", "1"), 1, 32);
  settings.record_threshold =
      std::clamp(read_number(system_ini, "line", "THRESHOLD", "SIKII"), 1, 99);

  const bool subdivide = read_number(system_ini, "menu", kSubdivideKey, "0") != 0;
  settings.subdivide_index = subdivide ? 1 : 0;
  settings.subdivide = subdivide;
  settings.speed_index = clamped_row(read_number(system_ini, "menu", kSpeedKey, "3"), kSpeedTable);
  // The value is looked up from the clamped row, so index and value agree. With no HAYASA key, row
  // 3 gives 33 ms.
  settings.wait_ms = kSpeedTable[settings.speed_index];
  settings.rotation_index =
      clamped_row(read_number(system_ini, "menu", kRotationKey, "1"), kRotationTable);
  settings.rotation_step = kRotationTable[settings.rotation_index];
  settings.hatch_index = clamped_row(read_number(system_ini, "menu", kHatchKey, "1"), kHatchTable);
  settings.hatch_divisor = kHatchTable[settings.hatch_index];
  settings.eraser_index =
      clamped_row(read_number(system_ini, "menu", kEraserKey, "2"), kEraserTable);
  settings.eraser_half_size = kEraserTable[settings.eraser_index];

  settings.pause_when_user_takes_mouse =
      read_number(system_ini, kSafetySection, kUserMouseKey, "1") != 0;
  settings.lift_pen_off_screen = read_number(system_ini, kSafetySection, kOffScreenKey, "1") != 0;
  settings.pause_when_target_changes =
      read_number(system_ini, kSafetySection, kTargetWindowKey, "1") != 0;
  // A stored 5000 becomes 1000, and a negative number becomes 0.
  settings.frame_hold_ms = std::clamp(read_number(system_ini, kSafetySection, kFrameHoldKey, "17"),
                                      0, kLongestFrameHoldMs);
  settings.verify_replay = read_number(system_ini, kSafetySection, kVerifyKey, "1") != 0;
  settings.replay_overlay = read_number(system_ini, kOverlaySection, kOverlayKey, "1") != 0;
  settings.replay_preview_ms = std::clamp(
      read_number(system_ini, kOverlaySection, kPreviewKey, "600"), 0, kLongestPreviewMs);
}

Language chosen_language(const ProfileFile& system_ini, Language desktop) {
  // An absent key reads as 0 and so falls to the desktop's language, as 3 would.
  switch (read_number(system_ini, kLanguageSection, kLanguageKey, "0")) {
    case 1:
      return Language::Japanese;
    case 2:
      return Language::English;
    default:
      return desktop;
  }
}

void load_settings(Settings& settings, FileServices& files, const std::filesystem::path& folder) {
  load_settings(settings, ProfileFile::open(files, folder / kSystemIni));
}

// The row is written as given, with no clamp; load_settings brings it into range when it is next
// read.
void write_menu_setting(FileServices& files, std::string_view key, int row,
                        const std::filesystem::path& folder) {
  write_profile_string(files, folder / kSystemIni, "menu", key, std::to_string(row));
}

}  // namespace sorami
