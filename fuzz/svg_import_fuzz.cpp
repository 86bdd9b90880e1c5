// The SVG import on arbitrary bytes, through the Linux XML reader: never a crash, a hang or a
// read past the input; a refused document yields no strokes, an accepted one only finite
// points, and placing them never passes the work buffer's capacity.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "document/document.h"
#include "fuzz_check.h"
#include "geometry/canvas_layout.h"
#include "pictures/picture_files.h"
#include "pictures/svg_import.h"
#include "platform/posix/xml_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sorami;
  const XmlDocument xml =
      posix::read_xml(std::span(reinterpret_cast<const std::byte*>(data), size));
  const SvgPicture svg = import_svg(xml, canvas_layout(800, 428, false).frame);
  if (svg.problem != SvgProblem::None) {
    SORAMI_FUZZ_CHECK(svg.strokes.empty() || svg.problem == SvgProblem::Empty);
    return 0;
  }
  for (const Stroke& stroke : svg.strokes) {
    for (const Vec2 p : stroke) SORAMI_FUZZ_CHECK(std::isfinite(p.x) && std::isfinite(p.y));
  }
  static const std::unique_ptr<Document> document = std::make_unique<Document>();
  document->work_buffer.count = static_cast<int>(size % kPointCapacity);
  LoadedPicture picture;
  picture.strokes = svg.strokes;
  place_picture(*document, picture, true, 0.0);
  SORAMI_FUZZ_CHECK(document->work_buffer.count <= kPointCapacity);
  return 0;
}
