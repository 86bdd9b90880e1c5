// Helpers of the pictures tests: a folder of one's own, files written into it, the canvas frame.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/canvas_layout.h"
#include "platform/files.h"
#include "platform/ground.h"

namespace sorami::testing {

class PictureFolder {
 public:
  PictureFolder() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process in the name too: other builds of the same tests may run at the same time.
    std::string name = std::string("sorami_pictures_") + test->test_suite_name() + "_" +
                       test->name() + "_" + std::to_string(::getpid());
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    path_ = std::filesystem::path(::testing::TempDir()) / name;
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~PictureFolder() {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }
  std::filesystem::path write(std::string_view name, std::string_view bytes) const {
    std::ofstream(path_ / name, std::ios::binary) << bytes;
    return path_ / name;
  }
  std::string read(std::string_view name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  std::filesystem::path path_;
};

inline Rect default_frame() {
  return canvas_layout(800, 428, false).frame;
}

// The view borrows the text, which must outlive it.
inline std::span<const std::byte> as_bytes(std::string_view text) {
  return {reinterpret_cast<const std::byte*>(text.data()), text.size()};
}

// A binary PPM of the pixels (0x00RRGGBB), as the fake platform decodes images.
inline std::string ppm(int width, int height, const std::vector<std::uint32_t>& pixels) {
  std::string out = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
  for (const std::uint32_t p : pixels) {
    out += static_cast<char>((p >> 16) & 0xFF);
    out += static_cast<char>((p >> 8) & 0xFF);
    out += static_cast<char>(p & 0xFF);
  }
  return out;
}

}  // namespace sorami::testing
