// The SVG import: what each element becomes, the page fitted to the frame, and documents that
// must be refused without harm.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "picture_fixtures.h"
#include "pictures/exports.h"
#include "pictures/svg_import.h"
#include "platform/fake/fake_files.h"

namespace sorami {
namespace {

SvgPicture import(const std::string& svg) {
  FakeFiles files;
  return import_svg(files.read_xml(testing::as_bytes(svg)), testing::default_frame());
}

// The default attributes give scale 1, so a test can read its expected points straight from the
// element. Tests of the fitting pass their own attributes.
std::string page(
    const std::string& inner,
    const std::string& attributes = "width=\"800\" height=\"428\" viewBox=\"0 0 800 428\"") {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" " + attributes + ">" + inner + "</svg>";
}

// Every point of every stroke, as the document's coordinates (the frame starts at 50, 50).
double farthest_from(const SvgPicture& picture, auto&& distance) {
  // The result is the largest distance of any point, so one stray point fails the caller's check.
  // A picture without strokes gives 0.
  double worst = 0.0;
  for (const Stroke& stroke : picture.strokes) {
    for (const Vec2 p : stroke) worst = std::max(worst, distance(Vec2{p.x - 50, p.y - 50}));
  }
  return worst;
}

// The least and greatest x of the strokes' points, as the document's (the frame starts at 50).
std::pair<double, double> extent_x(const SvgPicture& picture) {
  double left = 1e9;
  double right = -1e9;
  for (const Stroke& stroke : picture.strokes) {
    for (const Vec2 p : stroke) {
      left = std::min(left, p.x - 50);
      right = std::max(right, p.x - 50);
    }
  }
  return {left, right};
}

TEST(SvgImport, EveryElementKindBecomesItsOutline) {
  struct Case {
    const char* element;
    std::size_t strokes;
    Vec2 first;
    Vec2 last;
  };
  const Case cases[] = {
      {"<line x1=\"10\" y1=\"20\" x2=\"30\" y2=\"40\"/>", 1, {10, 20}, {30, 40}},
      {"<polyline points=\"10,10 20,10 20,30\" stroke=\"#000\"/>", 1, {10, 10}, {20, 30}},
      // Seen only by its fill, an open outline runs back to its start, as the fill's edge does.
      {"<polyline points=\"10,10 20,10 20,30\" fill=\"red\"/>", 1, {10, 10}, {10, 10}},
      {"<polygon points=\"10,10 20,10 20,30\"/>", 1, {10, 10}, {10, 10}},
      {"<rect x=\"10\" y=\"20\" width=\"30\" height=\"40\"/>", 1, {10, 20}, {10, 20}},
      {"<path d=\"M10 10 h20 v20 H10 z m 100 0 l 5 5\" stroke=\"#000\"/>", 2, {10, 10}, {115, 15}},
      {"<g transform=\"translate(100 50)\"><g transform=\"scale(2)\"><line x1=\"1\" y1=\"2\" "
       "x2=\"3\" y2=\"4\"/></g></g>",
       1,
       {102, 54},
       {106, 58}},
      {"<defs><line id=\"l\" x1=\"0\" y1=\"0\" x2=\"10\" y2=\"0\"/></defs><use href=\"#l\" "
       "x=\"5\" y=\"7\"/><use xlink:href=\"#l\" transform=\"translate(0 100)\"/>",
       2,
       {5, 7},
       {10, 100}},
      {"<line x1=\"1in\" y1=\"0\" x2=\"2.54cm\" y2=\"10mm\"/>", 1, {96, 0}, {96, 96 / 2.54}},
  };
  for (const Case& c : cases) {
    const SvgPicture picture = import(page(c.element));
    ASSERT_EQ(picture.problem, SvgProblem::None) << c.element;
    ASSERT_EQ(picture.strokes.size(), c.strokes) << c.element;
    const Vec2 first = picture.strokes.front().front();
    const Vec2 last = picture.strokes.back().back();
    EXPECT_NEAR(first.x - 50, c.first.x, 1e-9) << c.element;
    EXPECT_NEAR(first.y - 50, c.first.y, 1e-9) << c.element;
    EXPECT_NEAR(last.x - 50, c.last.x, 1e-9) << c.element;
    EXPECT_NEAR(last.y - 50, c.last.y, 1e-9) << c.element;
  }
}

// Each case brings its own distance from the ideal curve. The distance check alone would accept a
// stroke of nothing but end points, as these lie on the curve, hence the second check on the
// number of points.
TEST(SvgImport, CurvesAndArcsAreFlattenedWithinAQuarterPixel) {
  struct Case {
    const char* element;
    // A plain function pointer is enough because the lambdas below capture nothing.
    double (*distance)(Vec2);
  };
  const Case cases[] = {
      {"<circle cx=\"400\" cy=\"200\" r=\"150\"/>",
       [](Vec2 p) { return std::fabs(std::hypot(p.x - 400, p.y - 200) - 150); }},
      // Two half circles of radius 100 as arcs, one of them relative.
      {"<path d=\"M300 200 A100 100 0 0 1 500 200 a100 100 0 0 1 -200 0\"/>",
       [](Vec2 p) { return std::fabs(std::hypot(p.x - 400, p.y - 200) - 100); }},
      // The quadratic y = x^2 / 400 from -200 to 200, shifted to (400, 100).
      {"<path d=\"M200 200 Q400 0 600 200\"/>",
       [](Vec2 p) {
         double best = 1e9;
         // The nearest of 40001 samples stands for the curve. A sampled minimum is never below the
         // true distance, so the sampling can only make the check stricter. With steps of 0.01 and
         // a slope of at most 1, it adds less than 0.01.
         for (int i = 0; i <= 40000; ++i) {
           const double x = -200 + i * 0.01;
           best = std::min(best, std::hypot(p.x - (400 + x), p.y - (100 + x * x / 400)));
         }
         return best;
       }},
      // Rounded corners: the top-left quarter circle of radius 50 about (150, 150).
      {"<rect x=\"100\" y=\"100\" width=\"300\" height=\"200\" rx=\"50\"/>",
       [](Vec2 p) {
         // Only points inside the corner's square are measured; points on the straight edges and
         // the other corners count as 0.
         if (p.x < 150 && p.y < 150) return std::fabs(std::hypot(p.x - 150, p.y - 150) - 50);
         return 0.0;
       }},
  };
  for (const Case& c : cases) {
    const SvgPicture picture = import(page(c.element));
    ASSERT_EQ(picture.problem, SvgProblem::None) << c.element;
    EXPECT_LE(farthest_from(picture, c.distance), 0.25) << c.element;
    // Flattened, not just the end points.
    EXPECT_GT(picture.strokes.front().size(), 8u) << c.element;
  }
}

TEST(SvgImport, ThePageIsFittedToTheFrameWithItsAspectKept) {
  // A 100 x 100 page on the 800 x 428 frame: scale 4.28, centred across.
  const SvgPicture picture = import(page("<line x1=\"0\" y1=\"0\" x2=\"100\" y2=\"100\"/>",
                                         "viewBox=\"0 0 100 100\" width=\"10cm\" height=\"10cm\""));
  ASSERT_EQ(picture.problem, SvgProblem::None);
  // The smaller of 800 / 100 and 428 / 100 wins, so that the whole page fits. The width left over
  // is 800 - 428 = 372, half of it on each side, which puts the left edge at 50 + 186 = 236 and
  // the bottom at 50 + 428 = 478.
  const double scale = 4.28;
  const double left = 50 + (800 - 100 * scale) / 2;
  EXPECT_NEAR(picture.strokes[0].front().x, left, 1e-9);
  EXPECT_NEAR(picture.strokes[0].front().y, 50, 1e-9);
  EXPECT_NEAR(picture.strokes[0].back().x, left + 100 * scale, 1e-9);
  EXPECT_NEAR(picture.strokes[0].back().y, 478, 1e-9);
  // The origin is where the document's (0, 0) lands, here the same place as the line's start.
  EXPECT_NEAR(picture.origin.x, left, 1e-9);
  // Without a page the drawing's own extent is fitted.
  const SvgPicture bare = import("<svg><line x1=\"10\" y1=\"10\" x2=\"20\" y2=\"15\"/></svg>");
  ASSERT_EQ(bare.problem, SvgProblem::None);
  // The extent is 10 x 5, so the candidate scales are 80 and 85.6. The width limits it, and the
  // line spans the frame from 50 to 850.
  EXPECT_NEAR(bare.strokes[0].front().x, 50, 1e-9);
  EXPECT_NEAR(bare.strokes[0].back().x, 850, 1e-9);
}

TEST(SvgImport, EachPathStartsFromTheOriginWhateverCameBefore) {
  // Editors write relative moves; the first one of a path is absolute, the pairs after it
  // relative lines.
  const SvgPicture picture = import(
      page("<g stroke=\"#000\"><path d=\"M10 10 L90 10\"/><path d=\"m 10,50 80,0 0,10\"/></g>"));
  ASSERT_EQ(picture.strokes.size(), 2u);
  const Stroke expected{{60, 100}, {140, 100}, {140, 110}};
  EXPECT_EQ(picture.strokes[1], expected);
}

TEST(SvgImport, ShapesThatPaintNothingAreNotDrawn) {
  const std::string seen =
      "<line id=\"seen\" x1=\"1\" y1=\"2\" x2=\"3\" y2=\"4\" stroke=\"#000\"/>";
  const std::string box = "x=\"0\" y=\"0\" width=\"16\" height=\"16\"";
  const struct {
    std::string inner;
    std::size_t strokes;  // with the line that is always seen
  } cases[] = {
      {"<rect " + box + " fill=\"none\"/>", 1},
      {"<rect " + box + " style=\"fill:none;stroke:none\"/>", 1},
      {"<rect " + box + " fill=\"red\" fill-opacity=\"0\"/>", 1},
      {"<rect " + box + " fill=\"none\" stroke=\"red\" stroke-width=\"0\"/>", 1},
      {"<g opacity=\"0\"><rect " + box + " stroke=\"red\"/></g>", 1},
      {"<rect " + box + " stroke=\"red\" style=\"opacity:0\"/>", 1},
      {"<g display=\"none\"><rect " + box + " stroke=\"red\"/></g>", 1},
      {"<g style=\"display : none\"><rect " + box + " stroke=\"red\"/></g>", 1},
      {"<style>/* layers */ .hide { display: none }</style><g class=\"layer hide\"><rect " + box +
           "/></g>",
       1},
      {"<style><![CDATA[#gone{display:none}]]></style><rect id=\"gone\" " + box + "/>", 1},
      {"<style>ellipse, .x { visibility: hidden }</style><ellipse cx=\"5\" cy=\"5\" rx=\"2\" "
       "ry=\"3\"/>",
       1},
      {"<g visibility=\"hidden\"><rect " + box + "/><rect " + box + " visibility=\"visible\"/></g>",
       2},
      // The style attribute is stronger than a sheet's rule, which is stronger than attributes.
      {"<style>rect { display: none }</style><rect " + box + " style=\"display:inline\"/>", 2},
      {"<style>rect { fill: none }</style><rect " + box + " fill=\"black\"/>", 1},
      // The page colour: a white shape on bare paper is the page, unless it is stroked; over
      // what is drawn before it, its edge shows.
      {"<rect " + box + " fill=\"#FFFFFF\"/><rect " + box + " style=\"fill:white\"/>", 1},
      {"<rect " + box + " fill=\"#fff\" stroke=\"black\"/>", 2},
      {"<rect " + box + " fill=\"#00f\"/><rect " + box + " fill=\"white\"/>", 3},
      // Only the first child of a switch that applies.
      {"<switch><rect requiredExtensions=\"http://example.org/x\" " + box +
           "/><rect systemLanguage=\"fr\" " + box + "/><rect systemLanguage=\"de, en-GB\" " + box +
           "/><rect " + box + "/></switch>",
       2},
  };
  for (const auto& c : cases) {
    const SvgPicture picture = import(page(c.inner + seen));
    ASSERT_EQ(picture.problem, SvgProblem::None) << c.inner;
    EXPECT_EQ(picture.strokes.size(), c.strokes) << c.inner;
  }
}

TEST(SvgImport, GradientsDrawWhereTheyAreVisibleEnough) {
  // Fading from opaque to clear, rising the other way, the same reversed through href, a glow
  // clear at its rim, and one without stops (which paints nothing).
  const std::string defs =
      "<defs><linearGradient id=\"fade\"><stop offset=\"0\" stop-color=\"#000\"/><stop "
      "offset=\"1\" stop-opacity=\"0\"/></linearGradient><linearGradient id=\"rise\" "
      "gradientUnits=\"userSpaceOnUse\" x1=\"0\" x2=\"100\" gradientTransform=\"translate(50)\">"
      "<stop offset=\"0%\" style=\"stop-opacity:0\"/><stop offset=\"100%\"/></linearGradient>"
      "<linearGradient id=\"back\" xlink:href=\"#fade\" x1=\"1\" x2=\"0\"/><radialGradient "
      "id=\"glow\" href=\"#fade\"/><linearGradient id=\"bare\"/></defs>";
  const std::string box = "x=\"0\" y=\"0\" width=\"100\" height=\"40\"";
  const struct {
    std::string inner;
    std::size_t strokes;
    double left, right;  // the lines' extent
  } cases[] = {
      // Visible enough up to where the fade is a tenth opaque; the clear end is not drawn.
      {"<rect " + box + " fill=\"url(#fade)\"/>", 2, 0, 90},
      {"<rect " + box + " fill=\"url(#fade)\" fill-opacity=\"0.5\"/>", 2, 0, 80},
      {"<g opacity=\"0.5\"><rect " + box + " style=\"fill:url('#fade')\"/></g>", 2, 0, 80},
      {"<rect " + box + " fill=\"url(#rise)\"/>", 1, 60, 100},
      {"<rect " + box + " fill=\"url(#back) #000\"/>", 1, 10, 100},
      {"<path d=\"M0 20 H100\" fill=\"none\" stroke=\"url(#rise)\"/>", 1, 60, 100},
      // A flat paint beside the gradient shows the whole outline.
      {"<rect " + box + " fill=\"url(#fade)\" stroke=\"#000\"/>", 1, 0, 100},
      {"<circle cx=\"50\" cy=\"50\" r=\"40\" fill=\"url(#glow)\"/>", 0, 0, 0},
      {"<rect " + box + " fill=\"url(#bare)\"/>", 0, 0, 0},
      // Flat paint too faint to see, through the groups' opacities together.
      {"<g opacity=\"0.3\"><rect " + box + " stroke=\"#000\" opacity=\"0.3\"/></g>", 0, 0, 0},
      {"<rect " + box + " fill=\"#000\" fill-opacity=\"5%\"/>", 0, 0, 0},
  };
  for (const auto& c : cases) {
    const SvgPicture picture = import(page(defs + c.inner));
    EXPECT_EQ(picture.problem, c.strokes ? SvgProblem::None : SvgProblem::Empty) << c.inner;
    ASSERT_EQ(picture.strokes.size(), c.strokes) << c.inner;
    if (!c.strokes) continue;
    const auto [left, right] = extent_x(picture);
    EXPECT_NEAR(left, c.left, 0.05) << c.inner;
    EXPECT_NEAR(right, c.right, 0.05) << c.inner;
  }
}

TEST(SvgImport, ClipPathsCutTheLinesOfWhatTheyClip) {
  // The left half of a 100 x 100 page, the same by the box of what it clips, a ring whose hole
  // the rule keeps or cuts, and clips that cannot be known (text, a missing one).
  const std::string defs =
      "<defs><rect id=\"half\" width=\"50\" height=\"100\"/><clipPath id=\"c\"><rect "
      "width=\"50\" height=\"100\"/></clipPath><clipPath id=\"box\" "
      "clipPathUnits=\"objectBoundingBox\"><rect width=\"0.5\" height=\"1\"/></clipPath>"
      "<clipPath id=\"moved\" transform=\"translate(30)\"><use href=\"#half\"/></clipPath>"
      "<clipPath id=\"used\"><use xlink:href=\"#half\" x=\"10\"/></clipPath><clipPath "
      "id=\"ring\"><path d=\"M0 0H100V100H0z M25 25H75V75H25z\"/></clipPath><clipPath "
      "id=\"hole\"><path clip-rule=\"evenodd\" d=\"M0 0H100V100H0z M25 25H75V75H25z\"/>"
      "</clipPath><clipPath id=\"words\"><text>A</text></clipPath><clipPath "
      "id=\"nothing\"/></defs>";
  const std::string across = "<line x1=\"0\" y1=\"50\" x2=\"100\" y2=\"50\" ";
  const struct {
    std::string inner;
    std::size_t strokes;
    double left, right;  // the lines' extent
  } cases[] = {
      {across + "clip-path=\"url(#c)\"/>", 1, 0, 50},
      {"<g style=\"clip-path:url(#c)\"><g>" + across + "/></g></g>", 1, 0, 50},
      // In the clipped element's user space, its own transform included.
      {across + "transform=\"translate(20)\" clip-path=\"url(#c)\"/>", 1, 20, 70},
      {across + "clip-path=\"url(#moved)\"/>", 1, 30, 80},
      {across + "clip-path=\"url(#used)\"/>", 1, 10, 60},
      {"<rect x=\"20\" y=\"0\" width=\"80\" height=\"40\" fill=\"none\" stroke=\"#000\" "
       "clip-path=\"url(#box)\"/>",
       2, 20, 60},
      {across + "clip-path=\"url(#ring)\"/>", 1, 0, 100},
      {across + "clip-path=\"url(#hole)\"/>", 2, 0, 100},
      // Within a sliced viewport too: both cut.
      {"<svg width=\"40\" height=\"100\">" + across + "clip-path=\"url(#c)\"/></svg>", 1, 0, 40},
      {across + "clip-path=\"url(#words)\"/>", 1, 0, 100},
      {across + "clip-path=\"url(#gone)\"/>", 1, 0, 100},
      {across + "clip-path=\"url(#nothing)\"/>", 0, 0, 0},
  };
  for (const auto& c : cases) {
    const SvgPicture picture =
        import(page(defs + c.inner, "width=\"100\" height=\"100\" viewBox=\"0 0 100 100\""));
    EXPECT_EQ(picture.problem, c.strokes ? SvgProblem::None : SvgProblem::Empty) << c.inner;
    ASSERT_EQ(picture.strokes.size(), c.strokes) << c.inner;
    if (!c.strokes) continue;
    // The page is fitted at 4.28 from (236, 50).
    const auto [left, right] = extent_x(picture);
    EXPECT_NEAR((left + 50 - 236) / 4.28, c.left, 0.02) << c.inner;
    EXPECT_NEAR((right + 50 - 236) / 4.28, c.right, 0.02) << c.inner;
  }
  const SvgPicture hole = import(page(defs + across + "clip-path=\"url(#hole)\"/>"));
  ASSERT_EQ(hole.strokes.size(), 2u);
  EXPECT_NEAR(hole.strokes[0].back().x - 50, 25, 0.05) << "the hole is cut out";
  EXPECT_NEAR(hole.strokes[1].front().x - 50, 75, 0.05);
}

TEST(SvgImport, TheViewBoxIsPlacedAsItsAspectRuleSays) {
  // A 100 x 100 page on the 800 x 428 frame: scale 4.28, its left edge at 236. The view box's
  // diagonal, in page units.
  const struct {
    const char* view_box;
    const char* aspect;
    Vec2 first;
    Vec2 last;
  } cases[] = {
      {"0 0 100 50", nullptr, {0, 25}, {100, 75}},
      {"0 0 100 50", "xMinYMin meet", {0, 0}, {100, 50}},
      {"0 0 100 50", "xMidYMax", {0, 50}, {100, 100}},
      {"0 0 50 100", "xMaxYMin meet", {50, 0}, {100, 100}},
      {"0 0 100 50", "none", {0, 0}, {100, 100}},
      // Sliced, the view box covers the page and what overflows is cut.
      {"0 0 100 50", "xMidYMid slice", {0, 25}, {100, 75}},
      {"0 0 100 50", "xMaxYMid slice", {0, 50}, {100, 100}},
      {"0 0 100 50", "defer xMinYMax slice", {0, 0}, {100, 50}},
  };
  for (const auto& c : cases) {
    const std::string box = c.view_box;
    const std::string far = box == "0 0 100 50" ? "x2=\"100\" y2=\"50\"" : "x2=\"50\" y2=\"100\"";
    std::string attributes = "width=\"100\" height=\"100\" viewBox=\"" + box + "\"";
    if (c.aspect) attributes += std::string(" preserveAspectRatio=\"") + c.aspect + "\"";
    const SvgPicture picture =
        import(page("<line x1=\"0\" y1=\"0\" " + far + " stroke=\"#000\"/>", attributes));
    ASSERT_EQ(picture.strokes.size(), 1u) << box << " " << (c.aspect ? c.aspect : "");
    const auto on_page = [](Vec2 p) { return Vec2{(p.x - 236) / 4.28, (p.y - 50) / 4.28}; };
    const Vec2 first = on_page(picture.strokes[0].front());
    const Vec2 last = on_page(picture.strokes[0].back());
    EXPECT_NEAR(first.x, c.first.x, 1e-9) << c.view_box << " " << (c.aspect ? c.aspect : "");
    EXPECT_NEAR(first.y, c.first.y, 1e-9) << c.view_box << " " << (c.aspect ? c.aspect : "");
    EXPECT_NEAR(last.x, c.last.x, 1e-9) << c.view_box << " " << (c.aspect ? c.aspect : "");
    EXPECT_NEAR(last.y, c.last.y, 1e-9) << c.view_box << " " << (c.aspect ? c.aspect : "");
  }
}

TEST(SvgImport, NestedViewportsPlaceAndCutTheirContents) {
  const struct {
    std::string inner;
    Vec2 first;
    Vec2 last;
  } cases[] = {
      // Scaled by 4 from (10, 20); the line leaves the 40 x 40 viewport halfway.
      {"<svg x=\"10\" y=\"20\" width=\"40\" height=\"40\" viewBox=\"0 0 10 10\"><line x1=\"0\" "
       "y1=\"0\" x2=\"20\" y2=\"10\"/></svg>",
       {10, 20},
       {50, 40}},
      // Percentages inside refer to the nested view box.
      {"<svg width=\"200\" height=\"100\" viewBox=\"0 0 20 10\"><line x1=\"0\" y1=\"0\" "
       "x2=\"50%\" y2=\"100%\"/></svg>",
       {0, 0},
       {100, 100}},
      {"<defs><symbol id=\"s\" viewBox=\"0 0 10 10\"><line x1=\"0\" y1=\"0\" x2=\"10\" "
       "y2=\"10\"/></symbol></defs><use href=\"#s\" x=\"5\" y=\"5\" width=\"20\" height=\"20\"/>",
       {5, 5},
       {25, 25}},
      {"<symbol id=\"s\" viewBox=\"0 0 10 5\" preserveAspectRatio=\"xMinYMax\"><line x1=\"0\" "
       "y1=\"0\" x2=\"10\" y2=\"5\"/></symbol><use href=\"#s\" width=\"20\" height=\"20\"/>",
       {0, 10},
       {20, 20}},
  };
  for (const auto& c : cases) {
    const SvgPicture picture = import(page(c.inner));
    ASSERT_EQ(picture.strokes.size(), 1u) << c.inner;
    const Vec2 first = picture.strokes[0].front();
    const Vec2 last = picture.strokes[0].back();
    EXPECT_NEAR(first.x - 50, c.first.x, 1e-9) << c.inner;
    EXPECT_NEAR(first.y - 50, c.first.y, 1e-9) << c.inner;
    EXPECT_NEAR(last.x - 50, c.last.x, 1e-9) << c.inner;
    EXPECT_NEAR(last.y - 50, c.last.y, 1e-9) << c.inner;
  }
}

TEST(SvgImport, ADoctypeWithoutEntitiesIsRead) {
  const SvgPicture picture = import(
      "<?xml version=\"1.0\"?>\n<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
      "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n" +
      page("<line x1=\"0\" y1=\"0\" x2=\"9\" y2=\"9\"/>"));
  EXPECT_EQ(picture.problem, SvgProblem::None);
  EXPECT_EQ(picture.strokes.size(), 1u);
}

TEST(SvgImport, ACompressedDocumentOpensWithinALimit) {
  testing::PictureFolder folder;
  folder.write("line.svg", page("<line x1=\"0\" y1=\"0\" x2=\"9\" y2=\"9\"/>"));
  const std::string plain = (folder / "line.svg").string();
  const std::string packed = (folder / "line.svgz").string();
  // Spaces after the root element that inflate past what a plain document may hold.
  const std::string bomb = (folder / "bomb.svgz").string();
  const std::string commands = "gzip -c '" + plain + "' > '" + packed + "' && (cat '" + plain +
                               "'; head -c 70000000 /dev/zero | tr '\\0' ' ') | gzip -c > '" +
                               bomb + "'";
  ASSERT_EQ(std::system(commands.c_str()), 0) << commands;
  const std::string whole = folder.read("line.svgz");
  const struct {
    std::string bytes;
    SvgProblem problem;
  } cases[] = {
      {whole, SvgProblem::None},
      {whole.substr(0, whole.size() - 12), SvgProblem::Unreadable},
      {folder.read("bomb.svgz"), SvgProblem::Unreadable},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(import(c.bytes).problem, c.problem) << c.bytes.size() << " bytes";
  }
}

TEST(SvgImport, FillsTextImagesAndFiltersAreIgnoredAndSaidSo) {
  // The control case: fill="none" asks for nothing beyond an outline, so the flag must stay false.
  const SvgPicture plain =
      import(page("<line x1=\"0\" y1=\"0\" x2=\"9\" y2=\"9\" fill=\"none\"/>"));
  EXPECT_FALSE(plain.parts_ignored);
  // Each extra stands beside a plain line, so the picture has a stroke to import and the ignored
  // part shows in the flag, not as a problem.
  for (const char* extra : {"<text x=\"1\" y=\"1\">hello</text>", "<image href=\"a.png\"/>",
                            "<rect width=\"5\" height=\"5\" fill=\"red\"/>",
                            "<rect width=\"5\" height=\"5\" style=\"fill:#fff\"/>"}) {
    const SvgPicture picture =
        import(page(std::string("<line x1=\"0\" y1=\"0\" x2=\"9\" y2=\"9\"/>") + extra));
    EXPECT_EQ(picture.problem, SvgProblem::None) << extra;
    EXPECT_TRUE(picture.parts_ignored) << extra;
  }
}

TEST(SvgImport, HostileDocumentsAreRefusedWithTheirReason) {
  std::string deep;
  for (int i = 0; i < 5000; ++i) deep += "<g>";
  deep += "<line x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\"/>";
  for (int i = 0; i < 5000; ++i) deep += "</g>";
  std::string laughs = "<defs><line id=\"a0\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\"/>";
  for (int i = 1; i < 12; ++i) {
    laughs += "<g id=\"a" + std::to_string(i) + "\">";
    for (int k = 0; k < 10; ++k) laughs += "<use href=\"#a" + std::to_string(i - 1) + "\"/>";
    laughs += "</g>";
  }
  laughs += "</defs><use href=\"#a11\"/>";
  // Transforms that multiply past the finite range, on a shape that gradients and a clip cut.
  std::string huge =
      "<defs><linearGradient id=\"f\"><stop offset=\"0\"/><stop offset=\"1\" "
      "stop-opacity=\"0\"/></linearGradient><clipPath id=\"c\"><rect width=\"1\" "
      "height=\"1\"/></clipPath></defs>";
  std::string far = huge;
  for (int i = 0; i < 40; ++i) huge += "<g transform=\"scale(1e9) translate(1)\">";
  huge +=
      "<rect width=\"1\" height=\"1\" fill=\"url(#f)\"/><rect width=\"1\" height=\"1\" "
      "stroke=\"#000\" clip-path=\"url(#c)\"/>";
  for (int i = 0; i < 40; ++i) huge += "</g>";
  // Within the range but so far out that the doubles there are coarser than a pixel.
  for (int i = 0; i < 30; ++i) far += "<g transform=\"scale(1e9)\">";
  far += "<path d=\"M0 0 L1 1\" stroke=\"#000\" clip-path=\"url(#c)\"/>";
  for (int i = 0; i < 30; ++i) far += "</g>";
  // Gradients sharing one with many stops, and a big clip path used by many shapes.
  std::string shared = "<defs><linearGradient id=\"g\">";
  for (int i = 0; i < 20000; ++i) shared += "<stop/>";
  shared += "</linearGradient>";
  for (int i = 0; i < 20000; ++i)
    shared += "<linearGradient id=\"g" + std::to_string(i) + "\" href=\"#g\"/>";
  shared += "</defs><rect width=\"9\" height=\"9\" fill=\"url(#g7)\"/>";
  std::string reused = "<clipPath id=\"c\">";
  for (int i = 0; i < 2000; ++i) reused += "<g/>";
  reused += "</clipPath>";
  for (int i = 0; i < 2000; ++i)
    reused += "<line x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\" clip-path=\"url(#c)\"/>";
  // An empty clip path on a curve whose every piece is longer than the canvas by far: nothing
  // is kept, and nothing is sampled along the pieces first.
  std::string empty_clip = "<defs><clipPath id=\"c\"><use/></clipPath></defs>";
  for (int i = 0; i < 8; ++i) empty_clip += "<g transform=\"scale(1e9)\">";
  empty_clip += "<circle r=\"40\" stroke=\"#000\" fill=\"none\" clip-path=\"url(#c)\"/>";
  for (int i = 0; i < 8; ++i) empty_clip += "</g>";
  // A long line under a clip path of as many edges: each of its pieces would be tested against
  // every edge, 2.5 billion tests.
  std::string crowded_clip = "<defs><clipPath id=\"c\"><path d=\"M0 0";
  for (int i = 0; i < 50'000; ++i) crowded_clip += i % 2 ? " l0.001 1" : " l0.001 -1";
  crowded_clip += "\"/></clipPath></defs><path stroke=\"#000\" clip-path=\"url(#c)\" d=\"M0 0";
  for (int i = 0; i < 50'000; ++i) crowded_clip += " l0.001 0";
  crowded_clip += "\"/>";
  std::string many = "<path d=\"M0 0";
  for (int i = 0; i < 2'100'000; ++i) many += " l1 0";
  many += "\"/>";
  const struct {
    std::string document;
    SvgProblem problem;
  } cases[] = {
      {"not xml at all <", SvgProblem::Unreadable},
      {"", SvgProblem::Unreadable},
      {"<!DOCTYPE svg [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;\">]><svg>&b;</svg>",
       SvgProblem::Doctype},
      {"<html><line x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\"/></html>", SvgProblem::NotSvg},
      {page(deep), SvgProblem::TooDeep},
      {page("<g id=\"me\"><use href=\"#me\"/></g>"), SvgProblem::TooDeep},
      {page(laughs), SvgProblem::TooComplex},
      {page(many), SvgProblem::TooComplex},
      {page("<path d=\"M NaN 0 L 1 1\"/><path d=\"M 0 0 L inf 1\"/>"), SvgProblem::Empty},
      {page("<path d=\"M 0 0 L 1e300 1\"/>"), SvgProblem::Empty},
      {page(huge), SvgProblem::Empty},
      {page(far), SvgProblem::None},
      {page(shared), SvgProblem::None},
      {page(reused), SvgProblem::TooComplex},
      {page(empty_clip), SvgProblem::Empty},
      {page(crowded_clip), SvgProblem::TooComplex},
      {page("<text>only words</text>"), SvgProblem::Empty},
  };
  for (const auto& c : cases) {
    const SvgPicture picture = import(c.document);
    EXPECT_EQ(picture.problem, c.problem) << c.document.substr(0, 80);
    EXPECT_TRUE(picture.problem == SvgProblem::None || picture.strokes.empty() ||
                picture.problem == SvgProblem::Empty);
  }
}

// The points (10, 10) and (20, 10) are complete and stay. The 30 has no y, so it is dropped, and
// the 40 40 after the error is not picked up again.
TEST(SvgImport, BrokenPathDataKeepsWhatCameBeforeTheError) {
  const SvgPicture picture = import(page("<path d=\"M10 10 L20 10 L30 x 40 40\"/>"));
  ASSERT_EQ(picture.problem, SvgProblem::None);
  ASSERT_EQ(picture.strokes.size(), 1u);
  EXPECT_EQ(picture.strokes[0].size(), 2u);
}

TEST(SvgExport, AnExportReadsBackAsTheSamePoints) {
  Document document;
  // A record is pen, x, y. A pressed pen adds its point and a following 0 ends the stroke at its
  // own point, so these three records make one stroke of three points.
  document.layer_store[0].records[0] = {1, 100, 100};
  document.layer_store[0].records[1] = {1, 200, 130};
  document.layer_store[0].records[2] = {0, 220, 300};
  document.layer_store[0].records[3] = {1, 400, 400};  // a dot: pressed, released in place
  document.layer_store[0].records[4] = {0, 400, 400};
  document.layer_store[0].count = 5;
  document.layer_store[2].records[0] = {2, 10, 20};  // any pen but 0 presses, as in the replay
  document.layer_store[2].records[1] = {0, 30, 40};
  document.layer_store[2].count = 2;
  document.layer_store[1].records[0] = {1, 1, 1};  // hidden: not exported
  document.layer_store[1].records[1] = {0, 2, 2};
  document.layer_store[1].count = 2;
  document.layer_visible[1] = 0;
  // The offset is built into the exported points: (10, 20) becomes (17, 17) and (30, 40) becomes
  // (37, 37).
  document.layer_offset[2] = {7, -3};
  // The marker becomes the document's (0, 0): (100, 100) is written as -20 20 and (220, 300) as
  // 100 220.
  document.origin_marker = {120, 80};
  const std::string svg = export_svg(document, testing::default_frame(), 3);
  // Layer ids count from one, so layer1 is index 0 and the hidden index 1 would be layer2.
  EXPECT_NE(svg.find("<g id=\"layer1\""), std::string::npos);
  EXPECT_EQ(svg.find("<g id=\"layer2\""), std::string::npos);
  EXPECT_NE(svg.find("stroke-width=\"3\""), std::string::npos);
  EXPECT_NE(svg.find("M-20 20 L80 50 L100 220"), std::string::npos) << svg;  // from the marker

  const SvgPicture back = import(svg);
  ASSERT_EQ(back.problem, SvgProblem::None);
  EXPECT_EQ(back.origin, (Vec2{120, 80}));
  // Compared without a tolerance, in layer order. The dot must keep both of its equal points, and
  // the hidden layer must add nothing.
  const std::vector<Stroke> expected = {
      {{100, 100}, {200, 130}, {220, 300}}, {{400, 400}, {400, 400}}, {{17, 17}, {37, 37}}};
  EXPECT_EQ(back.strokes, expected);
}

}  // namespace
}  // namespace sorami
