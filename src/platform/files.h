// What works on files and their contents, with a window or without one (the command line):
// durable saves, the settings files' text encoding, decoding and encoding pictures, reading XML.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/ground.h"

namespace sorami {

// A file being written, made by create_unique_file. Closed when destroyed if close was not
// called.
class OutputFile {
 public:
  virtual ~OutputFile() = default;
  // Writes every byte, or gives the system's error.
  virtual std::error_code write(std::span<const char> bytes) = 0;
  // Closes the file; an error the system kept for the close is given here.
  virtual std::error_code close() = 0;
};

struct CreatedFile {
  std::error_code error;  // set when no file was made
  std::filesystem::path path;
  std::unique_ptr<OutputFile> file;
};

// The largest picture a decoder accepts, checked from the header before any pixel is decoded.
inline constexpr int kMaxImageSide = 16384;
inline constexpr std::int64_t kMaxImagePixels = 100'000'000;

enum class PictureError {
  None,
  Unreadable,  // not a picture or document the platform can read, or broken inside
  TooLarge,    // wider or higher than kMaxImageSide, or more than kMaxImagePixels
  Doctype,     // an XML document whose DOCTYPE declares entities, which are never expanded
};

// The brightness (0 black .. 255 white) of a colour laid over the white page, alpha 255 opaque.
constexpr std::uint8_t grey_over_white(unsigned r, unsigned g, unsigned b, unsigned alpha) {
  const auto over_white = [alpha](unsigned c) {
    return (c * alpha + 255u * (255u - alpha) + 127u) / 255u;
  };
  return static_cast<std::uint8_t>(
      (299u * over_white(r) + 587u * over_white(g) + 114u * over_white(b) + 500u) / 1000u);
}

// One brightness a pixel (grey_over_white), rows top-down, stride = width: all that tracing
// reads, so a picture is never held in colour. Of an animation, the first frame.
struct DecodedImage {
  PictureError error = PictureError::None;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> levels;
};

struct XmlAttribute {
  std::string name;  // UTF-8, with its prefix as written ("xlink:href")
  std::string value;
};

// An element of a document, in document order: its parent is the nearest earlier element of
// depth - 1. Text is kept only for "style" elements (their style sheets); comments and
// processing instructions are not kept.
struct XmlElement {
  std::string name;
  int depth = 0;  // the root element is 0
  std::vector<XmlAttribute> attributes;
  std::string text;  // a "style" element's character data
};

struct XmlDocument {
  PictureError error = PictureError::None;
  std::vector<XmlElement> elements;
};

// What works on files and their contents, with a window or without one (the command line):
// durability, text encoding, pictures.
class FileServices {
 public:
  virtual ~FileServices() = default;

  // Files --------------------------------------------------------------------------------------

  // Makes what has been written to a file durable on the disk (fsync), or, for a folder, the
  // names in it, so that a file renamed into place after it never turns up without its bytes;
  // false when the system refuses. Saves call it before and after renaming. Any.
  virtual bool flush_to_disk(const std::filesystem::path& path) = 0;
  // Creates a new, empty file for writing in the folder, under a name that begins with the
  // prefix and that no file has: the creation is exclusive, so it never opens an existing file
  // and never follows a link planted under the name. Any.
  virtual CreatedFile create_unique_file(const std::filesystem::path& folder,
                                         std::string_view prefix) = 0;
  // Renames a file over another in the same folder, replacing it in one step; the system's
  // error when it refuses. Any.
  virtual std::error_code replace_file(const std::filesystem::path& from,
                                       const std::filesystem::path& to) = 0;

  // Text encoding ------------------------------------------------------------------------------

  // Converts between CP932 (the settings files) and UTF-8; bytes that do not convert are
  // replaced, never fail the call. Any.
  virtual std::string cp932_to_utf8(std::string_view cp932) = 0;
  virtual std::string utf8_to_cp932(std::string_view utf8) = 0;

  // Pictures -----------------------------------------------------------------------------------

  // Decodes a PNG, JPEG, BMP or GIF held in memory into its brightness, refusing one above the
  // size limits before decoding its pixels; the decoder's own pixels are turned into levels a
  // band at a time and let go before this returns. Any.
  virtual DecodedImage decode_image(std::span<const std::byte> file_bytes) = 0;
  // A PNG of the pixels; empty when it cannot be made. Any.
  virtual std::vector<std::byte> encode_png(PixelView image) = 0;
  // Reads an XML document held in memory; one whose DOCTYPE declares entities is refused
  // unread. Any.
  virtual XmlDocument read_xml(std::span<const std::byte> file_bytes) = 0;
};

}  // namespace sorami
