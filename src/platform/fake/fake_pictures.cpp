// The fake platform's pictures: netpbm images in and out, XML through the posix reader.
#include <cstdint>
#include <string>

#include "platform/fake/fake_files.h"
#include "platform/posix/xml_reader.h"

namespace sorami {
namespace {

// Reads the header's numbers: white space and "#" comments between them.
class NetpbmHeader {
 public:
  explicit NetpbmHeader(std::span<const std::byte> bytes) : bytes_(bytes) {}

  // Reads at most 12 digits and accepts 1 to 11, so the value stays below 100,000,000,000 and
  // cannot overflow 64 bits. A longer run of digits is refused, not cut short.
  bool number(std::int64_t& value) {
    skip_space_and_comments();
    value = 0;
    int digits = 0;
    while (at_ < bytes_.size() && is_digit(byte(at_)) && digits < 12) {
      value = value * 10 + (byte(at_) - '0');
      ++at_;
      ++digits;
    }
    return digits > 0 && digits < 12;
  }
  // The single white-space byte before the raster.
  bool end_of_header() {
    // Takes exactly one byte, since the first raster byte may itself have the value of a space or
    // newline.
    if (at_ >= bytes_.size() || !is_space(byte(at_))) return false;
    ++at_;
    return true;
  }
  std::size_t position() const { return at_; }

 private:
  static bool is_digit(int c) { return c >= '0' && c <= '9'; }
  static bool is_space(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
  int byte(std::size_t i) const { return static_cast<int>(bytes_[i]); }
  void skip_space_and_comments() {
    // A comment is skipped up to its newline, which the next pass takes as white space.
    while (at_ < bytes_.size()) {
      if (is_space(byte(at_))) {
        ++at_;
      } else if (byte(at_) == '#') {
        while (at_ < bytes_.size() && byte(at_) != '\n') ++at_;
      } else {
        return;
      }
    }
  }

  std::span<const std::byte> bytes_;
  // Starts after the two bytes of the "P5" or "P6" mark, which decode_image checks before it makes
  // the header.
  std::size_t at_ = 2;
};

}  // namespace

DecodedImage FakeFiles::decode_image(std::span<const std::byte> file_bytes) {
  DecodedImage image;
  // Set first, so that every early return reports an error; it becomes None only once all pixels
  // are converted.
  image.error = PictureError::Unreadable;
  if (file_bytes.size() < 2 || file_bytes[0] != std::byte{'P'}) return image;
  const bool colour = file_bytes[1] == std::byte{'6'};
  if (!colour && file_bytes[1] != std::byte{'5'}) return image;
  NetpbmHeader header(file_bytes);
  std::int64_t width = 0;
  std::int64_t height = 0;
  std::int64_t maximum = 0;
  if (!header.number(width) || !header.number(height) || !header.number(maximum) ||
      !header.end_of_header() || maximum != 255 || width < 1 || height < 1) {
    return image;
  }
  // The sides are tested before the product, so the multiplication only runs on two numbers within
  // kMaxImageSide.
  if (width > kMaxImageSide || height > kMaxImageSide || width * height > kMaxImagePixels) {
    image.error = PictureError::TooLarge;
    return image;
  }
  const std::size_t channels = colour ? 3 : 1;
  const std::size_t pixel_count = static_cast<std::size_t>(width * height);
  // The position never passes the end of the file, so the subtraction cannot wrap. A 2 x 2 colour
  // image needs 12 bytes after the header; bytes beyond those are ignored.
  if (file_bytes.size() - header.position() < pixel_count * channels) return image;
  const std::byte* raster = file_bytes.data() + header.position();
  image.levels.resize(pixel_count);
  for (std::size_t i = 0; i < pixel_count; ++i) {
    const std::byte* p = raster + i * channels;
    const auto r = static_cast<unsigned>(p[0]);
    // Colour is reduced to one grey level with an alpha of 255, fully opaque; a P5 byte is already
    // the level.
    image.levels[i] =
        colour ? grey_over_white(r, static_cast<unsigned>(p[1]), static_cast<unsigned>(p[2]), 255)
               : static_cast<std::uint8_t>(r);
  }
  image.error = PictureError::None;
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  return image;
}

std::vector<std::byte> FakeFiles::encode_png(PixelView image) {
  const std::string header =
      "P6\n" + std::to_string(image.width) + " " + std::to_string(image.height) + "\n255\n";
  std::vector<std::byte> bytes;
  // A 2 x 1 image has an 11-byte header and 6 bytes of raster, 17 in all.
  bytes.reserve(header.size() + static_cast<std::size_t>(image.width) * image.height * 3);
  for (const char c : header) bytes.push_back(static_cast<std::byte>(c));
  for (int y = 0; y < image.height; ++y) {
    // The stride counts pixels, not bytes, as it is added to a pointer to 32-bit pixels.
    const std::uint32_t* row = image.pixels + static_cast<std::ptrdiff_t>(y) * image.stride;
    for (int x = 0; x < image.width; ++x) {
      // Red, green, blue from the high bits down, the top byte dropped: 0x00112233 is written as
      // 11 22 33.
      bytes.push_back(static_cast<std::byte>((row[x] >> 16) & 0xFF));
      bytes.push_back(static_cast<std::byte>((row[x] >> 8) & 0xFF));
      bytes.push_back(static_cast<std::byte>(row[x] & 0xFF));
    }
  }
  return bytes;
}

XmlDocument FakeFiles::read_xml(std::span<const std::byte> file_bytes) {
  return posix::read_xml(file_bytes);
}

}  // namespace sorami
