#include "platform/qt/image_codec.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageIOHandler>
#include <QImageReader>
#include <QImageWriter>
#include <cstdint>
#include <cstring>
#include <limits>

namespace sorami::qt {

namespace {

bool is_top_down_bmp(const QByteArray& bytes) {
  if (bytes.size() < 26 || !bytes.startsWith("BM")) return false;
  std::uint32_t header = 0;
  std::int32_t height = 0;
  std::memcpy(&header, bytes.constData() + 14, 4);
  std::memcpy(&height, bytes.constData() + 22, 4);
  return header >= 40 && height < 0 && height != std::numeric_limits<std::int32_t>::min();
}

}  // namespace

DecodedImage decode_image(std::span<const std::byte> file_bytes) {
  DecodedImage result;
  result.error = PictureError::Unreadable;
  QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(file_bytes.data()),
                                             static_cast<qsizetype>(file_bytes.size()));
  // A BMP stored top-down says so by a negative height, which Qt's reader refuses: it reads the
  // same rows as a bottom-up one, turned over afterwards.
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
  reader.setAutoTransform(true);
  const bool turned = (reader.transformation() & QImageIOHandler::TransformationRotate90) != 0;
  QImage decoded;
  if (!reader.read(&decoded) || decoded.isNull() ||
      decoded.size() != (turned ? size.transposed() : size)) {
    return result;
  }
  if (top_down) decoded = decoded.mirrored(false, true);
  // Transparent parts read as the white page beneath them.
  const QImage argb = decoded.convertToFormat(QImage::Format_ARGB32);
  result.width = argb.width();
  result.height = argb.height();
  result.pixels.resize(static_cast<std::size_t>(pixels));
  for (int y = 0; y < result.height; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    std::uint32_t* out = result.pixels.data() + static_cast<std::size_t>(y) * result.width;
    for (int x = 0; x < result.width; ++x) {
      const unsigned a = static_cast<unsigned>(qAlpha(row[x]));
      const auto over_white = [a](int c) {
        return (static_cast<unsigned>(c) * a + 255u * (255u - a) + 127u) / 255u;
      };
      out[x] = (over_white(qRed(row[x])) << 16) | (over_white(qGreen(row[x])) << 8) |
               over_white(qBlue(row[x]));
    }
  }
  result.error = PictureError::None;
  return result;
}

std::vector<std::byte> encode_png(PixelView image) {
  if (image.width < 1 || image.height < 1) return {};
  QImage frame(image.width, image.height, QImage::Format_RGB32);
  for (int y = 0; y < image.height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(frame.scanLine(y));
    const std::uint32_t* in = image.pixels + static_cast<std::ptrdiff_t>(y) * image.stride;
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
