#include "platform/qt/image_codec.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageIOHandler>
#include <QImageReader>
#include <QImageWriter>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/qt/png_rows.h"

namespace sorami::qt {

namespace {

bool is_png(const QByteArray& bytes) {
  return bytes.startsWith("\x89PNG\r\n\x1a\n");
}

bool is_top_down_bmp(const QByteArray& bytes) {
  if (bytes.size() < 26 || !bytes.startsWith("BM")) return false;
  std::uint32_t header = 0;
  std::int32_t height = 0;
  std::memcpy(&header, bytes.constData() + 14, 4);
  std::memcpy(&height, bytes.constData() + 22, 4);
  return header >= 40 && height < 0 && height != std::numeric_limits<std::int32_t>::min();
}

// Where a decoded pixel lands in the picture as it is shown: mirrored and flipped first, then
// a quarter turn clockwise, the order in which Qt applies a photograph's EXIF orientation.
class Turn {
 public:
  Turn(int width, int height, QImageIOHandler::Transformations turn, bool top_down)
      : width_(width),
        height_(height),
        mirror_((turn & QImageIOHandler::TransformationMirror) != 0),
        flip_(((turn & QImageIOHandler::TransformationFlip) != 0) != top_down),
        quarter_((turn & QImageIOHandler::TransformationRotate90) != 0) {}
  int shown_width() const { return quarter_ ? height_ : width_; }
  int shown_height() const { return quarter_ ? width_ : height_; }
  std::size_t index(int x, int y) const {
    if (mirror_) x = width_ - 1 - x;
    if (flip_) y = height_ - 1 - y;
    if (quarter_) return static_cast<std::size_t>(x) * height_ + (height_ - 1 - y);
    return static_cast<std::size_t>(y) * width_ + x;
  }

 private:
  int width_;
  int height_;
  bool mirror_;
  bool flip_;
  bool quarter_;
};

// The decoder's pixels as levels, converted a band of rows at a time, so that no second
// full-size copy of the picture is ever made.
void take_levels(const QImage& decoded, const Turn& turn, std::vector<std::uint8_t>& levels) {
  const int width = decoded.width();
  const int height = decoded.height();
  if (decoded.format() == QImage::Format_Grayscale8) {
    for (int y = 0; y < height; ++y) {
      const uchar* row = decoded.constScanLine(y);
      for (int x = 0; x < width; ++x) levels[turn.index(x, y)] = row[x];
    }
    return;
  }
  constexpr int kBandBytes = 4 << 20;
  const int band_rows = std::max(1, kBandBytes / (4 * width));
  for (int top = 0; top < height; top += band_rows) {
    const int rows = std::min(band_rows, height - top);
    const QImage band = decoded.copy(0, top, width, rows).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < rows; ++y) {
      const auto* row = reinterpret_cast<const QRgb*>(band.constScanLine(y));
      for (int x = 0; x < width; ++x) {
        const QRgb p = row[x];
        levels[turn.index(x, top + y)] =
            grey_over_white(static_cast<unsigned>(qRed(p)), static_cast<unsigned>(qGreen(p)),
                            static_cast<unsigned>(qBlue(p)), static_cast<unsigned>(qAlpha(p)));
      }
    }
  }
}

}  // namespace

DecodedImage decode_image(std::span<const std::byte> file_bytes) {
  DecodedImage result;
  result.error = PictureError::Unreadable;
  QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(file_bytes.data()),
                                             static_cast<qsizetype>(file_bytes.size()));
  // A BMP stored top-down says so by a negative height, which Qt's reader refuses: it reads the
  // same rows as a bottom-up one, turned over as they become levels.
  const bool top_down = is_top_down_bmp(bytes);
  if (top_down) {
    bytes.detach();
    std::int32_t height = 0;
    std::memcpy(&height, bytes.constData() + 22, 4);
    height = -height;
    std::memcpy(bytes.data() + 22, &height, 4);
  }
  QBuffer buffer;
  buffer.setData(bytes);
  if (!buffer.open(QIODevice::ReadOnly)) return result;
  QImageReader reader(&buffer);
  reader.setDecideFormatFromContent(true);
  const QSize size = reader.size();
  if (!size.isValid() || size.isEmpty()) return result;
  const qint64 pixels = static_cast<qint64>(size.width()) * size.height();
  if (size.width() > kMaxImageSide || size.height() > kMaxImageSide || pixels > kMaxImagePixels) {
    result.error = PictureError::TooLarge;
    return result;
  }
  // Qt's own limit (256 MB) would refuse what ours allows: 100 megapixels at 4 bytes each.
  constexpr int kAllocationLimitMb = 512;
  if (QImageReader::allocationLimit() < kAllocationLimitMb) {
    QImageReader::setAllocationLimit(kAllocationLimitMb);
  }
  // A photograph says which way up it was taken (EXIF): a sketch shot sideways traces upright.
  // The turn is applied to the levels, not by Qt, which would copy the whole picture for it.
  reader.setAutoTransform(false);
  const Turn turn(size.width(), size.height(), reader.transformation(), top_down);
  if (is_png(bytes)) {
    result.levels.resize(static_cast<std::size_t>(pixels));
    // A PNG is read a row at a time: a colour picture of 100 megapixels in Qt's reader would
    // hold 400 MB beside the levels.
    const bool read = read_png_rows(file_bytes, size.width(), size.height(), kMaxImageSide,
                                    [&](const PngRun& run) {
                                      for (int i = 0; i < run.count; ++i) {
                                        const std::uint8_t* p = run.rgba + 4 * i;
                                        result.levels[turn.index(run.first + i * run.step, run.y)] =
                                            grey_over_white(p[0], p[1], p[2], p[3]);
                                      }
                                    });
    if (!read) {
      result.levels = {};
      return result;
    }
  } else {
    QImage decoded;
    if (!reader.read(&decoded) || decoded.isNull() || decoded.size() != size) return result;
    result.levels.resize(static_cast<std::size_t>(pixels));
    take_levels(decoded, turn, result.levels);
  }
  result.width = turn.shown_width();
  result.height = turn.shown_height();
  result.error = PictureError::None;
  return result;
}

std::vector<std::byte> encode_png(PixelView image) {
  if (image.width < 1 || image.height < 1) return {};
  QImage frame(image.width, image.height, QImage::Format_RGB32);
  for (int y = 0; y < image.height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(frame.scanLine(y));
    // stride counts pixels, not bytes, and may differ from the width, so each row's start is
    // computed from it.
    const std::uint32_t* in = image.pixels + static_cast<std::ptrdiff_t>(y) * image.stride;
    // Format_RGB32 expects 0xFF in the top byte, whatever the source holds there.
    for (int x = 0; x < image.width; ++x) row[x] = 0xFF000000u | in[x];
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly)) return {};
  QImageWriter writer(&buffer, "png");
  if (!writer.write(frame)) return {};
  std::vector<std::byte> result(static_cast<std::size_t>(bytes.size()));
  std::memcpy(result.data(), bytes.constData(), result.size());
  return result;
}

}  // namespace sorami::qt
