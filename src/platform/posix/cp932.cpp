// CP932 <-> UTF-8 through glibc iconv, with replacement of what does not convert.
#include "platform/posix/cp932.h"

#include <iconv.h>

#include <cerrno>
#include <cstddef>
#include <mutex>
#include <stdexcept>

namespace sorami::posix {
namespace {

// One open iconv descriptor, closed with its owner.
struct Descriptor {
  iconv_t handle;
  Descriptor(const char* to, const char* from) : handle(iconv_open(to, from)) {
    // iconv_open reports failure as (iconv_t)-1.
    if (handle == reinterpret_cast<iconv_t>(-1)) {  // NOLINT(performance-no-int-to-ptr)
      throw std::runtime_error(std::string("no iconv conversion from ") + from + " to " + to);
    }
  }
  ~Descriptor() { iconv_close(handle); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
};

// How many input bytes an unconvertible sequence spans, so that one replacement stands for it.
using SkipLength = std::size_t (*)(std::string_view rest);

// A CP932 byte that does not convert is skipped alone: a bad trail byte may be a character of
// its own.
std::size_t one_byte(std::string_view) {
  return 1;
}

// An unencodable UTF-8 character is skipped whole; a malformed byte alone.
std::size_t utf8_sequence(std::string_view rest) {
  const auto lead = static_cast<unsigned char>(rest[0]);
  const std::size_t length = lead >= 0xF0 && lead <= 0xF4   ? 4
                             : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xC2 && lead <= 0xDF ? 2
                                                            : 1;
  if (length > rest.size()) return 1;
  for (std::size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(rest[i]) & 0xC0) != 0x80) return 1;
  }
  return length;
}

std::string convert(iconv_t descriptor, std::string_view input, SkipLength skip) {
  iconv(descriptor, nullptr, nullptr, nullptr, nullptr);  // a clean start after any earlier call
  std::string output;
  char piece[256];  // the output goes out in pieces: iconv stops with E2BIG when one is full
  std::string_view rest = input;
  while (!rest.empty()) {
    char* in = const_cast<char*>(rest.data());  // iconv does not write through it
    std::size_t in_left = rest.size();
    char* out = piece;
    std::size_t out_left = sizeof piece;
    const std::size_t result = iconv(descriptor, &in, &in_left, &out, &out_left);
    const int error = errno;
    output.append(piece, static_cast<std::size_t>(out - piece));
    rest.remove_prefix(rest.size() - in_left);
    if (result != static_cast<std::size_t>(-1) || error == E2BIG) continue;
    output += Cp932Converter::kReplacement;
    if (error == EINVAL) break;  // a sequence cut off by the end of the input
    // EILSEQ: invalid, or not representable in the target.
    rest.remove_prefix(skip(rest));
    iconv(descriptor, nullptr, nullptr, nullptr, nullptr);
  }
  return output;
}

}  // namespace

struct Cp932Converter::Descriptors {
  std::mutex mutex;
  Descriptor to_utf8{"UTF-8", "CP932"};
  Descriptor from_utf8{"CP932", "UTF-8"};
};

Cp932Converter::Cp932Converter() : descriptors_(std::make_unique<Descriptors>()) {}
Cp932Converter::~Cp932Converter() = default;

std::string Cp932Converter::to_utf8(std::string_view cp932) {
  const std::lock_guard hold(descriptors_->mutex);
  return convert(descriptors_->to_utf8.handle, cp932, one_byte);
}

std::string Cp932Converter::from_utf8(std::string_view utf8) {
  const std::lock_guard hold(descriptors_->mutex);
  return convert(descriptors_->from_utf8.handle, utf8, utf8_sequence);
}

}  // namespace sorami::posix
