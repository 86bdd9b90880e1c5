/*
 * Rewrites key.ini and then system.ini with defaults once the user confirms. The old state of
 * key.ini is noted before anything is written, and system.ini is attempted only after key.ini has
 * been saved. If that second save fails, the noted state decides what happens to key.ini.
 */
#include "commands/settings_reset.h"

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>

#include "platform/platform.h"
#include "storage/file_save.h"
#include "storage/key_bindings.h"
#include "storage/profile_file.h"
#include "storage/regular_file.h"
#include "storage/settings.h"

namespace sorami {

void reset_settings_files(Services& services, const std::filesystem::path& folder) {
  if (!services.confirm(kResetQuestion, kCautionCaption)) return;
  Platform& platform = services.platform;

  const std::filesystem::path key_path = folder / kKeyIni;
  const std::filesystem::path system_path = folder / kSystemIni;
  // key.ini as it was, to put back when system.ini cannot follow it.
  std::error_code error;
  const bool keys_existed =
      std::filesystem::exists(std::filesystem::symlink_status(key_path, error));
  // Must be read before the flush below replaces the text; it is empty when the file could not be
  // read.
  const std::optional<std::string> old_keys = read_regular_file(key_path, kMaximumProfileBytes);

  ProfileFile key_ini = ProfileFile::open(platform.files(), key_path);
  for (const KeyFunctionDefaults& function : kKeyFunctions) {
    key_ini.write(function.name.japanese(), "key", function.key);
    key_ini.write(function.name.japanese(), "Shift", function.shift);
    key_ini.write(function.name.japanese(), "Ctrl", function.ctrl);
  }
  const SaveOutcome keys_saved = key_ini.flush();
  if (!keys_saved.saved()) {
    show_save_failure(platform, key_path, keys_saved, services.settings.language);
    return;
  }

  ProfileFile system_ini = ProfileFile::open(platform.files(), system_path);
  system_ini.write("field", "X", kDefaultCanvasWidthText);
  system_ini.write("field", "Y", kDefaultCanvasHeightText);
  system_ini.write("line", "WIDTH", "3");
  system_ini.write("line", "THRESHOLD", "4");
  // The menu entries hold row numbers, as keep_choice passes them: "2" for the speed means
  // kSpeedTable[2], the third row, not a speed of 2.
  system_ini.write("menu", kSubdivideKey, "0");
  system_ini.write("menu", kSpeedKey, "2");
  system_ini.write("menu", kRotationKey, "1");
  system_ini.write("menu", kHatchKey, "1");
  system_ini.write("menu", kEraserKey, "2");
  system_ini.write(kSafetySection, kUserMouseKey, "1");
  system_ini.write(kSafetySection, kOffScreenKey, "1");
  system_ini.write(kSafetySection, kTargetWindowKey, "1");
  system_ini.write(kSafetySection, kFrameHoldKey, "17");
  system_ini.write(kOverlaySection, kOverlayKey, "1");
  system_ini.write(kOverlaySection, kPreviewKey, "600");
  const SaveOutcome system_saved = system_ini.flush();
  if (!system_saved.saved()) {
    // Known old text is written back, and a key.ini that this reset created is removed. The
    // keys_existed test keeps a file that was there but could not be read from being deleted as if
    // it were new.
    if (old_keys) {
      save_file(platform.files(), key_path, [&](std::ostream& out) { out << *old_keys; });
    } else if (!keys_existed) {
      std::filesystem::remove(key_path, error);
    }
    show_save_failure(platform, system_path, system_saved, services.settings.language);
    return;
  }

  services.warn(kResetDone);
}

}  // namespace sorami
