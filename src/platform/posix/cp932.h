// Text conversion between CP932 (Shift-JIS as Windows writes it: the settings files on disk)
// and UTF-8 (all text inside the program).
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace sorami::posix {

// Opens both conversion descriptors once and keeps them; conversions from several threads are
// serialised, since a descriptor carries state. A byte sequence that does not convert becomes
// kReplacement and the conversion goes on after it: a call never fails.
class Cp932Converter {
 public:
  static constexpr char kReplacement = '?';

  // Throws std::runtime_error when the C library has no CP932 conversion.
  Cp932Converter();
  ~Cp932Converter();
  Cp932Converter(const Cp932Converter&) = delete;
  Cp932Converter& operator=(const Cp932Converter&) = delete;

  std::string to_utf8(std::string_view cp932);
  std::string from_utf8(std::string_view utf8);

 private:
  struct Descriptors;
  std::unique_ptr<Descriptors> descriptors_;
};

}  // namespace sorami::posix
