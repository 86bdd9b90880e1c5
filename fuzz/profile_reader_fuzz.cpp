// The profile-file reader on arbitrary bytes, through both settings loaders: never a crash,
// every value inside its range, and a written file that reads back the same after a save.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "fuzz_check.h"
#include "platform/fake/fake_files.h"
#include "shell/model.h"
#include "storage/key_bindings.h"
#include "storage/profile_file.h"
#include "storage/settings.h"

namespace {

sorami::Model& model() {
  static const std::unique_ptr<sorami::Model> the_model = sorami::make_model();
  return *the_model;
}

sorami::FakeFiles& files() {
  static sorami::FakeFiles the_files;
  return the_files;
}

// Every range the settings promise, and each menu value the row of its table.
void check_settings(const sorami::Settings& settings) {
  using namespace sorami;
  SORAMI_FUZZ_CHECK(settings.canvas_width >= 480 && settings.canvas_width <= 3840);
  SORAMI_FUZZ_CHECK(settings.canvas_height >= 256 && settings.canvas_height <= 2160);
  SORAMI_FUZZ_CHECK(settings.canvas_height <= settings.canvas_width);
  SORAMI_FUZZ_CHECK(settings.line_width >= 1 && settings.line_width <= 32);
  SORAMI_FUZZ_CHECK(settings.record_threshold >= 1 && settings.record_threshold <= 99);
  SORAMI_FUZZ_CHECK(settings.subdivide_index == 0 || settings.subdivide_index == 1);
  SORAMI_FUZZ_CHECK(settings.subdivide.load() == (settings.subdivide_index == 1));
  SORAMI_FUZZ_CHECK(settings.speed_index >= 0 && settings.speed_index <= 5);
  SORAMI_FUZZ_CHECK(settings.wait_ms == kSpeedTable[settings.speed_index]);
  SORAMI_FUZZ_CHECK(settings.rotation_index >= 0 && settings.rotation_index <= 3);
  SORAMI_FUZZ_CHECK(settings.rotation_step == kRotationTable[settings.rotation_index]);
  SORAMI_FUZZ_CHECK(settings.hatch_index >= 0 && settings.hatch_index <= 3);
  SORAMI_FUZZ_CHECK(settings.hatch_divisor == kHatchTable[settings.hatch_index]);
  SORAMI_FUZZ_CHECK(settings.eraser_index >= 0 && settings.eraser_index <= 5);
  SORAMI_FUZZ_CHECK(settings.eraser_half_size == kEraserTable[settings.eraser_index]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sorami;
  Model& m = model();
  FakeFiles& fake = files();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ProfileFile file(fake, "fuzz.ini", bytes);

  load_settings(m.settings, file);
  check_settings(m.settings);
  load_key_bindings(m.key_bindings, file);
  for (int n = 0; n < kKeyFunctionCount; ++n) {
    const KeyBinding& binding = m.key_bindings[n];
    SORAMI_FUZZ_CHECK(binding.requires_shift <= 1 && binding.requires_ctrl <= 1);
    SORAMI_FUZZ_CHECK(
        key_display_text(m.key_bindings, static_cast<KeyFunction>(n), m.key_names).size() <= 32);
  }

  // A write is read back, and the saved bytes parse to the same file.
  file.write("menu", kEraserKey, "5");
  file.write("描き出し", "key", "#66");
  SORAMI_FUZZ_CHECK(file.read("menu", kEraserKey, "?") == "5");
  SORAMI_FUZZ_CHECK(file.read("描き出し", "key", "?") == "#66");
  const std::string saved = file.contents();
  const ProfileFile again(fake, "fuzz.ini", saved);
  SORAMI_FUZZ_CHECK(again.contents() == saved);
  SORAMI_FUZZ_CHECK(again.read("field", "X", "800") == file.read("field", "X", "800"));
  return 0;
}
