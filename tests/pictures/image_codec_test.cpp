// The desktop's image codecs and XML reader, without a display: decoding refuses a dimension
// bomb from its header, reads the common formats, and a PNG written reads back the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include "picture_fixtures.h"
#include "pictures/image_file_check.h"
#include "platform/qt/file_services_qt.h"

namespace sorami {
namespace {

// A BMP header saying width x height at 24 bits, and no pixels after it.
std::string bmp_header(std::int32_t width, std::int32_t height) {
  std::string b = "BM";
  // Least significant byte first, as BMP stores its numbers: 20000 is 0x4E20 and becomes 20 4E 00
  // 00.
  const auto put32 = [&b](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  const auto put16 = [&b](std::uint16_t v) {
    b += static_cast<char>(v & 0xFF);
    b += static_cast<char>(v >> 8);
  };
  // The size field counts 14 + 40 bytes of headers and the 12 zero bytes appended at the end,
  // whatever the width and height ask for. Tests that need another length resize the result.
  put32(54 + 12);
  put32(0);
  put32(54);
  put32(40);
  put32(static_cast<std::uint32_t>(width));
  // A negative height keeps its two's complement bits, so -2 is written as FE FF FF FF; BMP uses
  // the sign to say that the top row comes first.
  put32(static_cast<std::uint32_t>(height));
  put16(1);
  put16(24);
  put32(0);
  put32(0);
  put32(2835);
  put32(2835);
  put32(0);
  put32(0);
  return b + std::string(12, '\0');
}

TEST(ImageCodec, ABombIsRefusedFromItsHeader) {
  qt::FileServicesQt services;
  // 20000 x 10 is a mere 200,000 pixels, so here it is the side that is too long; the next case
  // has allowed sides and too large a product. The file is 66 bytes long, so the refusal has to
  // come from the header.
  EXPECT_EQ(services.decode_image(testing::as_bytes(bmp_header(20000, 10))).error,
            PictureError::TooLarge);
  EXPECT_EQ(services.decode_image(testing::as_bytes(bmp_header(12000, 9000))).error,
            PictureError::TooLarge);  // 108 megapixels, each side allowed
  // The counter-check: the same header with a small size is accepted, so the refusals above come
  // from the dimensions alone.
  EXPECT_EQ(services.decode_image(testing::as_bytes(bmp_header(2, 2))).error, PictureError::None);
  EXPECT_EQ(services.decode_image(testing::as_bytes("GIF89a garbage")).error,
            PictureError::Unreadable);
}

TEST(ImageCodec, TheCommonFormatsDecodeAndAPngReadsBack) {
  qt::FileServicesQt services;
  testing::PictureFolder folder;
  std::vector<std::uint32_t> pixels(40 * 30, 0xFFFFFF);
  for (int x = 5; x < 35; ++x) pixels[15 * 40 + x] = 0x000000;
  const std::vector<std::byte> png = services.encode_png({pixels.data(), 40, 30, 40});
  ASSERT_FALSE(png.empty());
  const DecodedImage back = services.decode_image(png);
  ASSERT_EQ(back.error, PictureError::None);
  std::vector<std::uint8_t> levels(pixels.size());
  for (std::size_t i = 0; i < pixels.size(); ++i) levels[i] = pixels[i] ? 255 : 0;
  EXPECT_EQ(back.levels, levels);
  // The span borrows the first half of png's bytes. A truncated picture must be an error, not a
  // partly filled result.
  const std::span<const std::byte> cut(png.data(), png.size() / 2);
  EXPECT_EQ(services.decode_image(cut).error, PictureError::Unreadable);
  folder.write("line.png", std::string(reinterpret_cast<const char*>(png.data()), png.size()));
  for (const char* format : {"jpg", "gif", "bmp"}) {
    const std::string name = std::string("line.") + format;
    const std::string command =
        "convert '" + (folder / "line.png").string() + "' '" + (folder / name).string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const DecodedImage image = services.decode_image(testing::as_bytes(folder.read(name)));
    ASSERT_EQ(image.error, PictureError::None) << format;
    EXPECT_EQ(image.width, 40);
    // Column 20 is sampled on the line in row 15 and well above it in row 2. The limits are wide
    // because JPEG is lossy and smears a line one pixel thick.
    EXPECT_LT(image.levels[15 * 40 + 20], 64) << format;
    EXPECT_GT(image.levels[2 * 40 + 20], 192) << format;
  }
}

TEST(ImageCodec, AFileCutShortOrClaimingMoreThanItHoldsIsKnown) {
  testing::PictureFolder folder;
  std::string line = "convert -size 40x30 xc:white -fill black -draw 'line 5,15 35,15' '" +
                     (folder / "line.png").string() + "'";
  ASSERT_EQ(std::system(line.c_str()), 0);
  for (const char* format : {"png", "jpg", "gif", "bmp"}) {
    const std::string name = std::string("line.") + format;
    const std::string command =
        "convert '" + (folder / "line.png").string() + "' '" + (folder / name).string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string whole = folder.read(name);
    EXPECT_TRUE(image_file_complete(testing::as_bytes(whole))) << format;
    // The first seven tenths keep the signature, so the format can still be recognised and it is
    // the missing end that has to be noticed.
    const std::string cut = whole.substr(0, whole.size() * 7 / 10);
    EXPECT_FALSE(image_file_complete(testing::as_bytes(cut))) << format;
  }
  // 154 bytes that claim 16000 x 6000 pixels.
  std::string lying = bmp_header(16000, 6000);
  // At 24 bits a row of 16000 pixels takes 48,000 bytes, and 6000 rows need 288,000,000; the file
  // has 100 after its headers.
  lying.resize(154, '\0');
  EXPECT_FALSE(image_file_complete(testing::as_bytes(lying)));
  // A top-down BMP, its height negative: complete, and read with its first row at the top.
  std::string top_down = bmp_header(2, -2);
  // Cutting to 54 drops the 12 zero bytes and leaves the headers alone. Each row added next is two
  // 3-byte pixels and two zero bytes, because BMP rows are padded to a multiple of four: 6 + 2 =
  // 8. The first row is black, the second white.
  top_down.resize(54);
  top_down +=
      std::string(6, '\0') + std::string(2, '\0') + std::string(6, '\xFF') + std::string(2, '\0');
  EXPECT_TRUE(image_file_complete(testing::as_bytes(top_down)));
  qt::FileServicesQt services;
  const DecodedImage image = services.decode_image(testing::as_bytes(top_down));
  ASSERT_EQ(image.error, PictureError::None);
  // The levels run row by row, two to a row: index 0 starts the top row and index 2 the second. If
  // the rows were read bottom first, the two values would be swapped.
  EXPECT_EQ(image.levels[0], 0);
  EXPECT_EQ(image.levels[2], 255);
}

TEST(ImageCodec, APhotographIsTurnedAsItsExifSays) {
  testing::PictureFolder folder;
  // An L in one corner, so that each turn and mirror puts it somewhere else.
  const std::string command =
      "convert -size 40x30 xc:white -fill black -draw 'rectangle 2,2 20,6' "
      "-draw 'rectangle 2,2 6,25' '" +
      (folder / "plain.jpg").string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string plain = folder.read("plain.jpg");
  qt::FileServicesQt services;
  // The EXIF orientation runs from 1 to 8. The counter is a char because it is appended to the
  // string below as a single byte, not as a digit.
  for (char orientation = 1; orientation <= 8; ++orientation) {
    // An EXIF block right after the start marker with the orientation.
    const std::string exif = std::string("Exif\0\0II*\0\x08\0\0\0\x01\0", 16) +
                             std::string("\x12\x01\x03\0\x01\0\0\0", 8) + orientation +
                             std::string(7, '\0');
    // The segment goes between the two-byte start marker and the rest of the file. Its length is
    // big-endian and counts its own two bytes: the block is 16 + 8 + 1 + 7 = 32 bytes, so 34 is
    // written as 00 22.
    const std::string turned = plain.substr(0, 2) + "\xFF\xE1" +
                               static_cast<char>((exif.size() + 2) >> 8) +
                               static_cast<char>((exif.size() + 2) & 0xFF) + exif + plain.substr(2);
    const DecodedImage image = services.decode_image(testing::as_bytes(turned));
    ASSERT_EQ(image.error, PictureError::None);
    // Qt's reader turning the picture itself is the reference.
    QByteArray bytes(turned.data(), static_cast<qsizetype>(turned.size()));
    // QBuffer keeps a pointer to bytes and the reader one to the buffer, so each must be declared
    // before, and outlive, the one that uses it.
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QImage expected = reader.read().convertToFormat(QImage::Format_ARGB32);
    // Orientations 5 to 8 swap the sides, 40 x 30 becoming 30 x 40. The pixel loop uses the same x
    // and y for the levels and for Qt's picture, so a difference in size has to stop the test
    // here.
    ASSERT_EQ(image.width, expected.width()) << int{orientation};
    ASSERT_EQ(image.height, expected.height()) << int{orientation};
    int differing = 0;
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        const QRgb p = expected.pixel(x, y);
        const auto want =
            grey_over_white(static_cast<unsigned>(qRed(p)), static_cast<unsigned>(qGreen(p)),
                            static_cast<unsigned>(qBlue(p)), 255);
        differing += image.levels[static_cast<std::size_t>(y) * image.width + x] != want;
      }
    }
    EXPECT_EQ(differing, 0) << "orientation " << int{orientation};
  }
}

// The levels Qt's own reader gives for a file: the whole picture decoded, then each pixel over
// white.
std::vector<std::uint8_t> levels_through_qt(const std::string& file) {
  QByteArray bytes(file.data(), static_cast<qsizetype>(file.size()));
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::ReadOnly)) return {};
  QImageReader reader(&buffer);
  // Only the decoding is compared, so Qt must not turn the picture. If its read fails, the image
  // is null, its height is 0 and the result is empty, which farthest_from_qt answers with -1 for a
  // decoded picture.
  reader.setAutoTransform(false);
  const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32);
  std::vector<std::uint8_t> levels;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      levels.push_back(
          grey_over_white(static_cast<unsigned>(qRed(p)), static_cast<unsigned>(qGreen(p)),
                          static_cast<unsigned>(qBlue(p)), static_cast<unsigned>(qAlpha(p))));
    }
  }
  return levels;
}

// How far the decoder's levels are from Qt's, at most; -1 when they differ in size.
int farthest_from_qt(const DecodedImage& image, const std::string& file) {
  const std::vector<std::uint8_t> want = levels_through_qt(file);
  // Only the number of levels is compared here; the test of the PNG kinds checks width and height
  // itself.
  if (image.levels.size() != want.size()) return -1;
  int farthest = 0;
  for (std::size_t i = 0; i < want.size(); ++i)
    farthest = std::max(farthest, std::abs(image.levels[i] - want[i]));
  return farthest;
}

TEST(ImageCodec, EveryKindOfPngReadsAsQtReadsIt) {
  testing::PictureFolder folder;
  // Colour, grey and transparency over an odd size, so that each interlace pass is partial.
  const std::string source = (folder / "source.png").string();
  const std::string make =
      "convert -size 37x23 gradient:'#e03010'-'#1040c0' \\( -size 37x23 "
      "gradient:white-'#202020' \\) -alpha off -compose copy_opacity "
      "-composite -fill black -draw 'line 2,20 34,3' '" +
      source + "'";
  ASSERT_EQ(std::system(make.c_str()), 0);
  struct Kind {
    const char* name;
    const char* options;
    int tolerance;  // 16 bits are rounded to 8 by libpng and by Qt in their own ways
  };
  const Kind kinds[] = {
      {"palette", "-colors 40 PNG8:", 0},
      {"grey 1 bit",
       "-alpha off -colorspace gray -define png:bit-depth=1 -define png:color-type=0 PNG:", 0},
      {"grey 2 bits",
       "-alpha off -colorspace gray -define png:bit-depth=2 -define png:color-type=0 PNG:", 0},
      {"grey 4 bits",
       "-alpha off -colorspace gray -define png:bit-depth=4 -define png:color-type=0 PNG:", 0},
      {"grey 8 bits",
       "-alpha off -colorspace gray -define png:bit-depth=8 -define png:color-type=0 PNG:", 0},
      {"grey 16 bits", "-alpha off -colorspace gray -depth 16 -define png:color-type=0 PNG:", 1},
      {"grey and alpha", "-colorspace gray -define png:color-type=4 -depth 8 PNG:", 0},
      {"grey and alpha 16", "-colorspace gray -define png:color-type=4 -depth 16 PNG:", 1},
      {"rgb", "-alpha off -define png:color-type=2 -depth 8 PNG:", 0},
      {"rgb 16", "-alpha off -define png:color-type=2 -depth 16 PNG:", 1},
      {"rgba", "-define png:color-type=6 -depth 8 PNG:", 0},
      {"rgba 16", "-define png:color-type=6 -depth 16 PNG:", 1},
      {"grey, black transparent",
       "-alpha off -colorspace gray -depth 8 -transparent black "
       "-define png:color-type=0 PNG:",
       0},
  };
  qt::FileServicesQt services;
  int files = 0;
  for (const Kind& kind : kinds) {
    for (const char* interlace : {"None", "PNG"}) {
      // Thirteen kinds, each plain and interlaced, give 0.png to 25.png.
      const std::string name = std::to_string(files++) + ".png";
      const std::string options = kind.options;
      // The last word of the options is a format prefix that belongs to the file name: "-colors 40
      // PNG8:" runs with -colors 40 and writes to PNG8: followed by the path. Each entry must
      // therefore end in such a word after a space.
      const std::string prefix = options.substr(options.rfind(' ') + 1);
      const std::string command = "convert '" + source + "' " +
                                  options.substr(0, options.rfind(' ')) + " -interlace " +
                                  interlace + " '" + prefix + (folder / name).string() + "'";
      ASSERT_EQ(std::system(command.c_str()), 0) << kind.name;
      const std::string file = folder.read(name);
      const DecodedImage image = services.decode_image(testing::as_bytes(file));
      ASSERT_EQ(image.error, PictureError::None) << kind.name << ", interlace " << interlace;
      EXPECT_EQ(image.width, 37);
      EXPECT_EQ(image.height, 23);
      const int farthest = farthest_from_qt(image, file);
      // The -1 of a size mismatch would pass the upper limit, so the lower one is checked as well.
      EXPECT_GE(farthest, 0) << kind.name;
      EXPECT_LE(farthest, kind.tolerance) << kind.name << ", interlace " << interlace;
    }
  }
  // Pictures smaller than the interlace's first blocks leave whole passes empty.
  for (const char* size : {"1x1", "2x1", "1x5", "3x2"}) {
    const std::string name = std::string("tiny") + size + ".png";
    const std::string command = std::string("convert -size ") + size +
                                " gradient:black-white -interlace PNG '" +
                                (folder / name).string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string file = folder.read(name);
    const DecodedImage image = services.decode_image(testing::as_bytes(file));
    ASSERT_EQ(image.error, PictureError::None) << size;
    EXPECT_EQ(farthest_from_qt(image, file), 0) << size;
  }
}

TEST(ImageCodec, IconThemesPngsReadAsQtReadsThem) {
  qt::FileServicesQt services;
  int read = 0;
  for (const char* theme :
       {"/usr/share/icons/Tango", "/usr/share/icons/hicolor", "/usr/share/icons/Adwaita"}) {
    std::error_code error;
    // With an error code, a theme that is not installed does not throw: the iterator is the end
    // one and the loop is skipped. read carries on across the themes, so 400 is the limit for all
    // of them together.
    for (auto it = std::filesystem::recursive_directory_iterator(theme, error);
         !error && it != std::filesystem::recursive_directory_iterator() && read < 400;
         it.increment(error)) {
      if (it->path().extension() != ".png" || !it->is_regular_file()) continue;
      std::ifstream in(it->path(), std::ios::binary);
      const std::string file((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
      const DecodedImage image = services.decode_image(testing::as_bytes(file));
      ASSERT_EQ(image.error, PictureError::None) << it->path();
      EXPECT_LE(farthest_from_qt(image, file), 1) << it->path();
      EXPECT_GE(farthest_from_qt(image, file), 0) << it->path();
      ++read;
    }
  }
  // Without a minimum the test would pass on a machine with no icon themes, having compared
  // nothing.
  EXPECT_GT(read, 50) << "the icon themes of scripts/setup.sh hold PNG files";
}

TEST(ImageCodec, TransparencyReadsAsWhite) {
  testing::PictureFolder folder;
  const std::string command = "convert -size 4x4 xc:none '" + (folder / "clear.png").string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  qt::FileServicesQt services;
  const DecodedImage image = services.decode_image(testing::as_bytes(folder.read("clear.png")));
  ASSERT_EQ(image.error, PictureError::None);
  // Every pixel is fully transparent, so whatever colour is stored beneath must not show: over
  // white the level is 255.
  EXPECT_EQ(image.levels[0], 255);
}

}  // namespace
}  // namespace sorami
