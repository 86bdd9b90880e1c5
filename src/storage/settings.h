// system.ini: the canvas size, the pen width, the recorder threshold, the five menu choices, the
// replay's fail-safes and the window's language.
// Read once at start-up; the menu commands write their choice back at once.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <numbers>
#include <string_view>

#include "platform/files.h"
#include "storage/profile_file.h"
#include "storage/settings_record.h"

namespace sorami {

inline constexpr std::string_view kSystemIni = "system.ini";

// The default canvas as system.ini writes it.
inline constexpr std::string_view kDefaultCanvasWidthText = "800";
inline constexpr std::string_view kDefaultCanvasHeightText = "428";
constexpr int decimal_value(std::string_view digits) {
  int value = 0;
  for (const char digit : digits) value = value * 10 + (digit - '0');
  return value;
}
static_assert(decimal_value(kDefaultCanvasWidthText) == kDefaultCanvasWidth &&
              decimal_value(kDefaultCanvasHeightText) == kDefaultCanvasHeight);

// The menu tables: the row a menu item or a settings value names gives the value.
inline constexpr std::array<std::int32_t, 6> kSpeedTable = {5, 10, 16, 33, 66, 200};  // wait_ms
// The arrow keys' speed range during a replay is the table's.
inline constexpr std::int32_t kFastestWaitMs = kSpeedTable.front();
inline constexpr std::int32_t kSlowestWaitMs = kSpeedTable.back();
// "1fps(debug)": every pen-down step beeps.
inline constexpr std::int32_t kDebugWaitMs = 1000;
// Degrees times the double nearest pi / 180.
inline constexpr std::array<double, 4> kRotationTable = {
    1 * (std::numbers::pi / 180), 5 * (std::numbers::pi / 180), 25 * (std::numbers::pi / 180),
    125 * (std::numbers::pi / 180)};
inline constexpr std::array<std::int32_t, 4> kHatchTable = {400, 200, 100, 50};     // divisors
inline constexpr std::array<std::int32_t, 6> kEraserTable = {2, 4, 8, 16, 32, 64};  // half sizes

// Every value by the decimal reading rule, each clamped at once: X to 480..3840, Y to 256..2160,
// then W and H exchanged when W is the smaller, so the canvas is never taller than wide; WIDTH
// 1..32; THRESHOLD 1..99 (absent, it reads "SIKII", that is 0, so 1); BUNKAI 0 is off and any
// other number on; the rows of HAYASA, KAITEN, NURI and KESI clamped to their tables; the
// overlay's keys as given below. Clamped values are not written back.
void load_settings(Settings& settings, const ProfileFile& system_ini);
// From system.ini in the folder (the working directory by default); the file is not created.
void load_settings(Settings& settings, FileServices& files,
                   const std::filesystem::path& folder = {});

// The menu keys of section "menu".
inline constexpr std::string_view kSubdivideKey = "BUNKAI";
inline constexpr std::string_view kSpeedKey = "HAYASA";
inline constexpr std::string_view kRotationKey = "KAITEN";
inline constexpr std::string_view kHatchKey = "NURI";
inline constexpr std::string_view kEraserKey = "KESI";

// The replay's fail-safes, section "safety": 0 turns one off, any other number (and an absent
// key) leaves it on. MOUSE: the user moving the pointer or pressing the button pauses a replay.
// EDGE: pen-down moves toward positions off the screen lift the pen. WINDOW: a stroke whose start
// shows another window than the one under the replay's first press at the start pauses before
// its press.
inline constexpr std::string_view kSafetySection = "safety";
inline constexpr std::string_view kUserMouseKey = "MOUSE";
inline constexpr std::string_view kOffScreenKey = "EDGE";
inline constexpr std::string_view kTargetWindowKey = "WINDOW";
// FRAME: milliseconds the replay holds at presses, releases, stroke ends and sharp vertices,
// 0..1000 (17 when absent; 0 paces every step alike).
inline constexpr std::string_view kFrameHoldKey = "FRAME";
inline constexpr std::int32_t kLongestFrameHoldMs = 1000;
// KENSHO: 0 leaves the screen unread after a replay (no fidelity, no strokes drawn again).
inline constexpr std::string_view kVerifyKey = "KENSHO";
// The overlay's keys of section "overlay": HYOUZI 0 turns the panel (and with it the preview)
// off, any other number on; SITAMI is the preview's milliseconds, 0..5000.
inline constexpr std::string_view kOverlaySection = "overlay";
inline constexpr std::string_view kOverlayKey = "HYOUZI";
inline constexpr std::string_view kPreviewKey = "SITAMI";
inline constexpr std::int32_t kLongestPreviewMs = 5000;

// The window's language, section "language": GENGO 1 is Japanese, 2 English; absent or any other
// number, the desktop's language (the locale on Linux, the UI language on Windows).
inline constexpr std::string_view kLanguageSection = "language";
inline constexpr std::string_view kLanguageKey = "GENGO";
Language chosen_language(const ProfileFile& system_ini, Language desktop);

// Writes the row as one decimal digit under the key in section "menu", durable at once.
void write_menu_setting(FileServices& files, std::string_view key, int row,
                        const std::filesystem::path& folder = {});

}  // namespace sorami
