/*
 * Turns image and SVG files into strokes fitted to a frame, then writes such strokes into the
 * document's work buffer. Both loads get their bytes from read_whole under a size limit; an image
 * then passes the completeness check, the decoder and the tracer, an SVG the XML reader and the
 * importer. Failures travel as a PictureProblem inside the result, so the problem has to be
 * checked before the strokes are used. Loading does not touch the document; place_picture is the
 * step that changes it.
 */
#include "pictures/picture_files.h"

#include <fstream>
#include <new>
#include <optional>
#include <system_error>

#include "pictures/image_file_check.h"
#include "pictures/placement.h"
#include "pictures/svg_import.h"
#include "pictures/trace.h"
#include "storage/regular_file.h"

namespace sorami {
namespace {

// No image or drawing worth tracing comes near these; bigger files are refused unread.
constexpr std::uintmax_t kMaxImageFileBytes = 512ull << 20;
constexpr std::uintmax_t kMaxSvgFileBytes = 64ull << 20;

// Sets the problem only when it returns nothing. An empty file counts as read and gives no bytes,
// which leaves the verdict to the later steps.
std::optional<std::vector<std::byte>> read_whole(const std::filesystem::path& file,
                                                 std::uintmax_t limit, PictureProblem& problem) {
  std::ifstream in;
  if (!open_regular_file(file, in).empty()) {
    problem = PictureProblem::FileUnreadable;
    return std::nullopt;
  }
  // With an error_code, file_size reports failure here instead of throwing a filesystem_error,
  // which within_memory would let through.
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error) {
    problem = PictureProblem::FileUnreadable;
    return std::nullopt;
  }
  // Compared before the vector is sized, so an oversized file costs no memory. A file of exactly
  // the limit, 67,108,864 bytes for an SVG, is still read.
  if (size > limit) {
    problem = PictureProblem::FileTooBig;
    return std::nullopt;
  }
  std::vector<std::byte> bytes(static_cast<std::size_t>(size));
  // A file that has shrunk since its size was taken gives a short read, which fails the stream;
  // bytes added since then are not read.
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
    problem = PictureProblem::FileUnreadable;
    return std::nullopt;
  }
  return bytes;
}

// Pictures need memory in proportion to what the file says; when there is not that much, the
// command ends with its reason and the drawing is as it was.
template <typename Load>
LoadedPicture within_memory(Load&& load) {
  // Whatever the load had built is freed as the exception unwinds, before the catch builds its
  // small result. Other exceptions pass on to the caller.
  try {
    return load();
  } catch (const std::bad_alloc&) {
    LoadedPicture picture;
    picture.problem = PictureProblem::OutOfMemory;
    return picture;
  }
}

LoadedPicture import_svg(FileServices& platform, const std::filesystem::path& file,
                         const Rect& frame) {
  LoadedPicture picture;
  const auto bytes = read_whole(file, kMaxSvgFileBytes, picture.problem);
  if (!bytes) return picture;
  SvgPicture svg = import_svg(platform.read_xml(*bytes), frame);
  // Each SvgProblem needs its own case: one left out would keep PictureProblem::None and pass for
  // a success.
  switch (svg.problem) {
    case SvgProblem::None:
      break;
    case SvgProblem::Unreadable:
      picture.problem = PictureProblem::SvgUnreadable;
      break;
    case SvgProblem::Doctype:
      picture.problem = PictureProblem::SvgDoctype;
      break;
    case SvgProblem::NotSvg:
      picture.problem = PictureProblem::NotSvg;
      break;
    case SvgProblem::TooDeep:
      picture.problem = PictureProblem::SvgTooDeep;
      break;
    case SvgProblem::TooComplex:
      picture.problem = PictureProblem::SvgTooComplex;
      break;
    case SvgProblem::Empty:
      picture.problem = PictureProblem::NothingFound;
      break;
  }
  picture.strokes = std::move(svg.strokes);
  picture.origin = svg.origin;
  picture.parts_ignored = svg.parts_ignored;
  return picture;
}

}  // namespace

ReadImage read_image(FileServices& platform, std::span<const std::byte> file_bytes) {
  ReadImage read;
  // Checked before decoding, since a decoder's picture of a cut file could look whole to the size
  // checks below.
  if (!image_file_complete(file_bytes)) {
    read.problem = PictureProblem::ImageTruncated;
    return read;
  }
  read.image = platform.decode_image(file_bytes);
  const DecodedImage& image = read.image;
  // TooLarge is told apart first because it has its own message; the other errors share one. The
  // sides are tested before the multiplication, so no negative value is cast, and the cast makes
  // the product std::size_t, where 50000 x 50000 would overflow a 32-bit int.
  if (image.error == PictureError::TooLarge) {
    read.problem = PictureProblem::ImageTooLarge;
  } else if (image.error != PictureError::None || image.width < 1 || image.height < 1 ||
             image.levels.size() != static_cast<std::size_t>(image.width) * image.height) {
    read.problem = PictureProblem::ImageUnreadable;
  }
  // The local image refers to read.image, so it is emptied only after the last look at it.
  if (read.problem != PictureProblem::None) read.image = {};
  return read;
}

ReadImage read_image_file(FileServices& platform, const std::filesystem::path& file) {
  ReadImage read;
  const auto bytes = read_whole(file, kMaxImageFileBytes, read.problem);
  if (!bytes) return read;
  return read_image(platform, *bytes);
}

LoadedPicture trace_decoded(const DecodedImage& image, const Rect& frame, int threshold) {
  LoadedPicture picture;
  TracedLines traced = trace_line_art(image.levels, image.width, image.height, threshold);
  // Stored before the early returns, so a failed trace also tells which threshold was used.
  picture.threshold = traced.threshold;
  // Noise is asked about first: a trace flagged as noise is reported as NotLineArt even if it
  // brought no strokes.
  if (traced.noise) {
    picture.problem = PictureProblem::NotLineArt;
    return picture;
  }
  if (traced.strokes.empty()) {
    picture.problem = PictureProblem::NothingFound;
    return picture;
  }
  // The page is the whole pixel grid, not the bounds of the lines, so blank margins in the image
  // keep their place on the canvas.
  const Placement placement = fit_to_frame(
      {0.0, 0.0, static_cast<double>(image.width), static_cast<double>(image.height)}, frame);
  for (Stroke& stroke : traced.strokes) {
    for (Vec2& p : stroke) p = placement.apply(p);
  }
  picture.strokes = std::move(traced.strokes);
  picture.origin = placement.apply({0.0, 0.0});
  return picture;
}

LoadedPicture trace_image_file(FileServices& platform, const std::filesystem::path& file,
                               const Rect& frame, int threshold) {
  // File reading and decoding run inside the guard as well, as the byte buffer and the brightness
  // levels also take memory.
  return within_memory([&] {
    const ReadImage read = read_image_file(platform, file);
    if (read.problem != PictureProblem::None) {
      LoadedPicture picture;
      picture.problem = read.problem;
      return picture;
    }
    return trace_decoded(read.image, frame, threshold);
  });
}

LoadedPicture import_svg_file(FileServices& platform, const std::filesystem::path& file,
                              const Rect& frame) {
  return within_memory([&] { return import_svg(platform, file, frame); });
}

// Call it only with a picture free of problems: without strokes and with append false, it leaves
// the buffer empty. It records no undo step itself.
FittedStrokes place_picture(Document& document, const LoadedPicture& picture, bool append,
                            double tolerance) {
  PointList& buffer = document.work_buffer;
  const int start = append ? buffer.count : 0;
  // With 300 points already there, appending starts at index 300 and has kPointCapacity - 300
  // records to fill. Fitting comes before the write, so running out of memory here leaves the
  // buffer as it was.
  FittedStrokes fitted = fit_into_room(picture.strokes, tolerance, kPointCapacity - start);
  // The active layer's offset is subtracted from each point, as the strokes are in client
  // positions. The call also sets the buffer's count, which is what discards the old points when
  // replacing.
  write_strokes(buffer, start, fitted.strokes, document.layer_offset[document.active_layer]);
  // Unlike the points, the marker keeps its client position, without the layer's offset.
  document.origin_marker = picture.origin;
  document.origin_placed = true;
  return fitted;
}

ShownText problem_message(PictureProblem problem) {
  switch (problem) {
    case PictureProblem::None:
      return {};
    case PictureProblem::FileUnreadable:
      return {"ファイルを読めません", "The file cannot be read"};
    case PictureProblem::FileTooBig:
      return {"ファイルが大きすぎます", "The file is too big"};
    // The limits are spelled out in the text, here and in problem_message_english, so both change
    // along with the constants.
    case PictureProblem::ImageTooLarge:
      return {"画像が大きすぎます（16384 x 16384、1億画素まで）",
              "The image is too large (up to 16384 x 16384, 100 megapixels)"};
    case PictureProblem::ImageUnreadable:
      return {"画像を読めません（PNG・JPEG・BMP・GIFのみ）",
              "The image cannot be read (PNG, JPEG, BMP and GIF only)"};
    case PictureProblem::SvgUnreadable:
      return {"SVGを読めません", "The SVG cannot be read"};
    case PictureProblem::SvgDoctype:
      return {"実体を宣言するSVGは読み込めません", "An SVG that declares entities is not read"};
    case PictureProblem::NotSvg:
      return {"SVGではありません", "This is not an SVG"};
    case PictureProblem::SvgTooDeep:
      return {"SVGの入れ子が深すぎます", "The SVG nests too deeply"};
    case PictureProblem::SvgTooComplex:
      return {"SVGの図形が多すぎます", "The SVG has too many shapes"};
    case PictureProblem::NothingFound:
      return {"線が見つかりません", "No lines were found"};
    case PictureProblem::NotLineArt:
      return {"線画ではないようです（線の交わりが多すぎます）",
              "This does not look like line art (too many crossing lines)"};
    case PictureProblem::OutOfMemory:
      return {"メモリが足りません（絵は変わっていません）",
              "Not enough memory (the drawing is unchanged)"};
    case PictureProblem::ImageTruncated:
      return {"画像ファイルが途中で切れています", "The image file is cut short"};
  }
  // Reached only by a value outside the enumerators.
  return {};
}

// Each phrase starts with a verb to follow a file name. The views point at string literals, so
// they stay valid.
std::string_view problem_message_english(PictureProblem problem) {
  switch (problem) {
    case PictureProblem::None:
      return {};
    case PictureProblem::FileUnreadable:
      return "cannot be read";
    case PictureProblem::FileTooBig:
      return "is too big a file";
    case PictureProblem::ImageTooLarge:
      return "is larger than 16384 x 16384 or 100 megapixels";
    case PictureProblem::ImageUnreadable:
      return "is not a readable PNG, JPEG, BMP or GIF image";
    case PictureProblem::SvgUnreadable:
      return "is not readable XML";
    case PictureProblem::SvgDoctype:
      return "declares entities in its DOCTYPE, which is refused";
    case PictureProblem::NotSvg:
      return "is not an SVG document";
    case PictureProblem::SvgTooDeep:
      return "nests its elements too deeply";
    case PictureProblem::SvgTooComplex:
      return "has more shapes than a drawing can hold";
    case PictureProblem::NothingFound:
      return "has no lines to draw";
    case PictureProblem::NotLineArt:
      return "does not look like line art (too many crossings and strokes)";
    case PictureProblem::OutOfMemory:
      return "needs more memory than there is; nothing was changed";
    case PictureProblem::ImageTruncated:
      return "is cut short: the file holds less than its header says";
  }
  return {};
}

}  // namespace sorami
