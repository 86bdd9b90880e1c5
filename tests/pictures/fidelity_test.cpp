// Fidelity both ways: known line drawings rendered by a real SVG renderer (rsvg-convert) and
// traced, and the same drawings imported as SVG, against their true paths.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdio>
#include <cstdlib>

#include "line_drawings.h"
#include "picture_fixtures.h"
#include "pictures/picture_files.h"
#include "pictures/svg_import.h"
#include "platform/fake/fake_files.h"

namespace sorami {
namespace {

using testing::LineDrawing;

// Measures how far strokes made from known drawings stray from the true path and how much of that
// path they cover, so that both a stray line and a missing one fail. The true path is first moved
// by 50 on each axis, without scaling, to where the default frame puts the strokes. One test goes
// through pixels, rendering and tracing each drawing at several line widths; the other imports the
// SVG directly and has tighter limits.
std::vector<std::vector<Vec2>> truth_on_canvas(const LineDrawing& drawing) {
  auto truth = drawing.true_path;
  for (auto& line : truth) {
    for (Vec2& p : line) p = {p.x + 50.0, p.y + 50.0};
  }
  return truth;
}

class TraceFidelity : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(TraceFidelity, TracedLinesFollowTheTruePath) {
  const auto [index, width] = GetParam();
  const LineDrawing drawing = testing::line_drawings()[index];
  testing::PictureFolder folder;
  folder.write("drawing.svg", testing::drawing_svg(drawing, width));
  // The drawing is rendered on white, then turned into an 8-bit PPM for the fake file services;
  // with &&, a failure of either tool shows in the status.
  const std::string command = "rsvg-convert -b white -o '" + (folder / "drawing.png").string() +
                              "' '" + (folder / "drawing.svg").string() + "' && convert '" +
                              (folder / "drawing.png").string() +
                              "' -depth 8 'ppm:" + (folder / "drawing.ppm").string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  FakeFiles files;
  const LoadedPicture picture =
      trace_image_file(files, folder / "drawing.ppm", testing::default_frame(), -1);
  ASSERT_EQ(picture.problem, PictureProblem::None);
  const FittedStrokes fitted = fit_into_room(picture.strokes, kDefaultTraceTolerance, 10000);
  // The strokes are measured after they were fitted into 10000 records, so whatever the fitting
  // moves counts too.
  const auto f = testing::measure(truth_on_canvas(drawing), fitted.strokes, 1.5);
  const auto elements = std::count(drawing.shapes.begin(), drawing.shapes.end(), '<');
  std::printf(
      "trace %-12s %d px: worst point %.2f px, covered %.2f %%, %d records, %zu strokes "
      "for %td elements\n",
      drawing.name.c_str(), width, f.worst_point, 100 * f.covered, records_needed(fitted.strokes),
      fitted.strokes.size(), elements);
  EXPECT_LE(f.worst_point, 1.5) << "at " << f.worst_at.x << ", " << f.worst_at.y;
  EXPECT_GE(f.covered, 0.98);
}

// Range leaves out its end: drawings 0 to 3 at widths 1 to 6 make 24 cases, and line_drawings()
// must hold at least four.
INSTANTIATE_TEST_SUITE_P(Drawings, TraceFidelity,
                         ::testing::Combine(::testing::Range(0, 4), ::testing::Range(1, 7)));

TEST(SvgFidelity, ImportedOutlinesLieWithinAHalfPixelBothWays) {
  for (const LineDrawing& drawing : testing::line_drawings()) {
    FakeFiles files;
    const std::string svg = testing::drawing_svg(drawing, 2);
    const SvgPicture picture =
        import_svg(files.read_xml(testing::as_bytes(svg)), testing::default_frame());
    ASSERT_EQ(picture.problem, SvgProblem::None) << drawing.name;
    const auto f = testing::measure(truth_on_canvas(drawing), picture.strokes, 0.5);
    std::printf("svg   %-12s worst point %.3f px, covered %.2f %%\n", drawing.name.c_str(),
                f.worst_point, 100 * f.covered);
    EXPECT_LE(f.worst_point, 0.5) << drawing.name;
    EXPECT_GE(f.covered, 1.0) << drawing.name;
  }
}

}  // namespace
}  // namespace sorami
