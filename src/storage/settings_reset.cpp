/*
 * Puts both settings files back to fixed start values once the user has agreed. The key bindings
 * are written and flushed first, then system.ini, and the closing notice follows the second flush.
 */
#include "storage/settings_reset.h"

#include "storage/key_bindings.h"
#include "storage/profile_file.h"
#include "storage/settings.h"

namespace sorami {

void reset_settings_files(Services& services, const std::filesystem::path& folder) {
  // A refusal returns before either file is opened, so nothing on disk changes.
  if (!services.confirm(kResetQuestion, kCautionCaption)) return;
  Platform& platform = services.platform;

  ProfileFile key_ini = ProfileFile::open(platform, folder / kKeyIni);
  for (const KeyFunction& function : kKeyFunctions) {
    key_ini.write(function.section, "key", function.key);
    key_ini.write(function.section, "Shift", function.shift);
    key_ini.write(function.section, "Ctrl", function.ctrl);
  }
  key_ini.flush();

  // Only the file gets these values: services.settings is not assigned here, so the running
  // program keeps the settings it has.
  ProfileFile system_ini = ProfileFile::open(platform, folder / kSystemIni);
  system_ini.write("field", "X", "800");
  system_ini.write("field", "Y", "428");
  system_ini.write("line", "WIDTH", "3");
  system_ini.write("line", "THRESHOLD", "4");
  system_ini.write("menu", kSubdivideKey, "0");
  system_ini.write("menu", kSpeedKey, "2");
  system_ini.write("menu", kRotationKey, "1");
  system_ini.write("menu", kHatchKey, "1");
  system_ini.write("menu", kEraserKey, "2");
  system_ini.write(kSafetySection, kUserMouseKey, "1");
  system_ini.write(kSafetySection, kOffScreenKey, "1");
  system_ini.write(kSafetySection, kTargetWindowKey, "1");
  system_ini.write(kSafetySection, kFrameHoldKey, "17");
  system_ini.flush();

  services.warn(kResetDone);
}

}  // namespace sorami
