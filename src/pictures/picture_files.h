// Pictures read from files and placed into the work buffer: the part the menu commands and the
// command line share.
#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "document/document.h"
#include "geometry/canvas_layout.h"
#include "pictures/strokes.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/ground.h"
#include "platform/shown_text.h"
#include "storage/utf8_path.h"

namespace sorami {

enum class PictureProblem {
  None,
  FileUnreadable,   // missing, not a regular file, or cannot be read
  FileTooBig,       // larger than a picture file of this kind can sensibly be
  ImageTooLarge,    // above kMaxImageSide or kMaxImagePixels
  ImageUnreadable,  // not a PNG, JPEG, BMP or GIF, or broken
  SvgUnreadable,
  SvgDoctype,
  NotSvg,
  SvgTooDeep,
  SvgTooComplex,
  NothingFound,    // no line in the image, no outline in the document
  NotLineArt,      // the trace stopped: more junctions or strokes than line art has
  OutOfMemory,     // the memory ran out on the way; nothing was changed
  ImageTruncated,  // the file holds less than its header says
};

// The default tolerance of the tracing's simplification, in canvas pixels.
inline constexpr double kDefaultTraceTolerance = TraceValues{}.tolerance;

struct LoadedPicture {
  PictureProblem problem = PictureProblem::None;
  std::vector<Stroke> strokes;  // client positions, fitted to the frame
  Vec2 origin;                  // where the origin marker goes
  int threshold = 0;            // the tracing's
  bool parts_ignored = false;   // the SVG's fills, text, images or filters
};

// A picture file's brightness, or why it cannot be traced (cut short, too large, unreadable).
struct ReadImage {
  PictureProblem problem = PictureProblem::None;
  DecodedImage image;  // empty unless there is no problem
};
ReadImage read_image(FileServices& platform, std::span<const std::byte> file_bytes);
ReadImage read_image_file(FileServices& platform, const std::filesystem::path& file);

// The image traced with the threshold (kOtsuThreshold: Otsu's), its strokes fitted to the
// frame, the origin at its top-left corner. May throw std::bad_alloc.
LoadedPicture trace_decoded(const DecodedImage& image, const Rect& frame, int threshold);
// Both steps from the file; running out of memory is the OutOfMemory problem.
LoadedPicture trace_image_file(FileServices& platform, const std::filesystem::path& file,
                               const Rect& frame, int threshold);
// The SVG's outlines fitted to the frame, the origin where the document's (0, 0) lands.
LoadedPicture import_svg_file(FileServices& platform, const std::filesystem::path& file,
                              const Rect& frame);

// Puts the picture into the work buffer, behind its points or in their place, simplified
// with the tolerance (none at 0) and more when it must be to fit; the origin marker is set and
// counts as placed. Returns what fitting took.
FittedStrokes place_picture(Document& document, const LoadedPicture& picture, bool append,
                            double tolerance);

// The user's words for a problem: a sentence in either language for the window, and for the
// command line the English that follows the file's name there ("x.png cannot be read").
ShownText problem_message(PictureProblem problem);
std::string_view problem_message_english(PictureProblem problem);

}  // namespace sorami
