// The file menu's picture commands on the fake platform: what a load puts into the work buffer,
// what it asks, what a bad file leaves, and what the exports write.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "commands/picture_commands.h"
#include "picture_fixtures.h"
#include "pictures/picture_files.h"
#include "pictures/trace.h"
#include "platform/fake/fake_platform.h"

namespace sorami {
namespace {

// An image of a black horizontal bar, 3 pixels high, on white.
std::string bar_image(int width, int height) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, 0xFFFFFF);
  for (int y = height / 2 - 1; y <= height / 2 + 1; ++y) {
    for (int x = width / 10; x < width - width / 10; ++x) pixels[y * width + x] = 0;
  }
  return testing::ppm(width, height, pixels);
}

class PictureCommandsTest : public ::testing::Test {
 protected:
  FakePlatform platform;
  Settings settings;
  ShellState state;
  Services services{platform, settings, state};
  std::unique_ptr<Document> document = std::make_unique<Document>();
  FileDialogRecord dialog;
  std::unique_ptr<DrawOutState> draw_out = std::make_unique<DrawOutState>();
  std::unique_ptr<UndoJournal> journal = std::make_unique<UndoJournal>();
  SavedDrawing saved;
  PictureCommands commands{services, *document, dialog,
                           FileCommands{services, *document, *draw_out, *journal, dialog, saved}};
  testing::PictureFolder folder;

  // Points as a saved drawing has them, so that replacing them loses nothing.
  void give_points(int n) {
    for (int i = 0; i < n; ++i) document->work_buffer.records[i] = {1, 1.0 * i, 5.0};
    document->work_buffer.records[n - 1].pen = 0;
    document->work_buffer.count = n;
    note_saved(saved, *document, layer_prints(*document), SavedLayers::All);
  }
};

TEST_F(PictureCommandsTest, ATracedImageFillsTheWorkBufferAsOneStep) {
  platform.queue_open_file_answer(folder.write("bar.ppm", bar_image(200, 100)).string());
  trace_image_command(commands);
  EXPECT_TRUE(platform.message_boxes().empty());  // an empty layer is not asked about
  const PointList& buffer = document->work_buffer;
  ASSERT_GE(buffer.count, 2);
  // The bar, 200 x 100 fitted to 800 x 428 at 4.0 and centred: from x = 20 to 180 of the image.
  EXPECT_NEAR(buffer.records[0].y, 50 + 14 + 50 * 4.0, 2.5);
  EXPECT_EQ(buffer.records[buffer.count - 1].pen, 0);
  EXPECT_EQ(document->origin_marker, (Vec2{50, 50 + 14}));
  EXPECT_TRUE(document->origin_placed);
  EXPECT_TRUE(state.checkpoint_pending);
  EXPECT_FALSE(state.ui_busy);
  EXPECT_NE(state.note.view().find("許容誤差 0.50px"), std::string_view::npos) << state.note.view();
}

TEST_F(PictureCommandsTest, CancellingTheTraceDialogLeavesTheDrawingUntouched) {
  give_points(10);
  const PointList before = document->work_buffer;
  platform.queue_open_file_answer(folder.write("bar.ppm", bar_image(200, 100)).string());
  platform.queue_trace_dialog_answer({{}, std::nullopt});
  trace_image_command(commands);
  ASSERT_EQ(platform.trace_dialogs().size(), 1u);
  EXPECT_EQ(platform.trace_dialogs()[0].previews.size(), 1u);  // it was shown its preview
  EXPECT_TRUE(platform.message_boxes().empty());
  EXPECT_EQ(document->work_buffer.count, before.count);
  for (int i = 0; i < before.count; ++i)
    EXPECT_EQ(document->work_buffer.records[i], before.records[i]);
  EXPECT_FALSE(document->origin_placed);
  EXPECT_FALSE(state.checkpoint_pending);
  EXPECT_TRUE(state.note.view().empty());
  EXPECT_FALSE(state.ui_busy);
}

// A black bar at the top and a mid-grey one at the bottom of a 200 x 100 image, which lands at
// four times its size in the frame, 14 px down.
std::string two_bars_image() {
  std::vector<std::uint32_t> pixels(200 * 100, 0xFFFFFF);
  for (int x = 20; x < 180; ++x) {
    for (int y = 24; y <= 26; ++y) pixels[y * 200 + x] = 0x000000;
    for (int y = 74; y <= 76; ++y) pixels[y * 200 + x] = 0x808080;
  }
  return testing::ppm(200, 100, pixels);
}

TEST_F(PictureCommandsTest, ThePreviewFollowsTheValuesAndTheChosenOnesArePlaced) {
  const TraceValues both{false, 0xA0, 0.5};
  const TraceValues black_only{false, 0x20, 0.5};
  const TraceValues coarse{false, 0x20, 3.0};
  platform.queue_open_file_answer(folder.write("bars.ppm", two_bars_image()).string());
  platform.queue_trace_dialog_answer({{both, black_only, coarse}, coarse});
  trace_image_command(commands);
  ASSERT_EQ(platform.trace_dialogs().size(), 1u);
  const RecordedTraceDialog shown = platform.trace_dialogs()[0];
  EXPECT_EQ(shown.title, "画像から線画を作る");
  EXPECT_EQ(shown.initial, TraceValues{});  // automatic, 0.5 px, the first time
  // Each case: the preview's values, whether each bar shows where it lands, and its note.
  const struct {
    TraceValues values;
    bool black, grey;
    const char* note;
  } cases[] = {
      {both, true, true, "線 2本・4点（しきい値 160、許容誤差 0.50px）"},
      {black_only, true, false, "線 1本・2点（しきい値 32、許容誤差 0.50px）"},
      {coarse, true, false, "線 1本・2点（しきい値 32、許容誤差 3.00px）"},
  };
  ASSERT_EQ(shown.previews.size(), 4u);  // the opening values' first
  for (std::size_t i = 0; i < 3; ++i) {
    const auto& c = cases[i];
    const TracePicture& picture = shown.previews[i + 1];
    EXPECT_EQ(picture.values, c.values);
    ASSERT_EQ(picture.width, 800);
    ASSERT_EQ(picture.height, 428);
    const auto at = [&picture](int x, int y) {
      return picture.pixels[static_cast<std::size_t>(y) * picture.width + x];
    };
    // Frame coordinates: the bars' middles at y = 14 + 4 * 25.5 and 14 + 4 * 75.5.
    EXPECT_EQ(at(400, 116) == 0, c.black) << c.note;
    EXPECT_EQ(at(400, 316) == 0, c.grey) << c.note;
    EXPECT_EQ(at(400, 216), 0xFFFFFFu);
    EXPECT_EQ(picture.note, c.note);
  }
  // The last values chosen: the black bar alone, simplified with 3 px, and remembered.
  EXPECT_EQ(document->work_buffer.count, 2);
  EXPECT_NEAR(document->work_buffer.records[0].y, 50 + 14 + 4 * 25.5, 2.5);
  EXPECT_NE(state.note.view().find("許容誤差 3.00px"), std::string_view::npos) << state.note.view();
  EXPECT_EQ(dialog.trace_values, coarse);
  platform.queue_open_file_answer(folder.write("bars.ppm", two_bars_image()).string());
  platform.queue_trace_dialog_answer({{}, std::nullopt});
  trace_image_command(commands);
  EXPECT_EQ(platform.trace_dialogs().back().initial, coarse);
}

TEST_F(PictureCommandsTest, ALoadOntoPointsAsksWhetherToAddOrReplace) {
  for (const bool add : {true, false}) {
    give_points(10);
    platform.queue_open_file_answer(folder.write("bar.ppm", bar_image(200, 100)).string());
    platform.queue_message_box_answer(add ? MessageBoxAnswer::Yes : MessageBoxAnswer::No);
    trace_image_command(commands);
    ASSERT_EQ(platform.message_boxes().size(), add ? 1u : 2u);
    EXPECT_EQ(platform.message_boxes().back().text, kAppendQuestion.japanese());
    if (add) {
      EXPECT_EQ(document->work_buffer.records[0], (PointRecord{1, 0.0, 5.0}));
      EXPECT_GT(document->work_buffer.count, 10);
    } else {
      EXPECT_NE(document->work_buffer.records[0], (PointRecord{1, 0.0, 5.0}));
    }
  }
}

// Replacing points that were never saved asks first; cancelling keeps them, discarding replaces.
TEST_F(PictureCommandsTest, ReplacingUnsavedPointsAsksToSaveThem) {
  for (const MessageBoxAnswer answer : {MessageBoxAnswer::Cancel, MessageBoxAnswer::Discard}) {
    give_points(10);
    document->work_buffer.records[3].x = 40;  // changed since saved
    platform.queue_open_file_answer(folder.write("bar.ppm", bar_image(200, 100)).string());
    platform.queue_message_box_answer(MessageBoxAnswer::No);  // replace
    platform.queue_message_box_answer(answer);
    trace_image_command(commands);
    const auto boxes = platform.message_boxes();
    ASSERT_GE(boxes.size(), 2u);
    EXPECT_EQ(boxes.back().buttons, MessageBoxButtons::SaveDiscardCancel);
    EXPECT_EQ(boxes.back().text, kUnsavedChangesUntitled.japanese());
    const bool kept = document->work_buffer.count == 10 && document->work_buffer.records[3].x == 40;
    EXPECT_EQ(kept, answer == MessageBoxAnswer::Cancel);
    EXPECT_FALSE(state.ui_busy);
  }
}

TEST_F(PictureCommandsTest, AFileThatCannotBeReadChangesNothing) {
  const struct {
    std::string name;
    std::string bytes;
    PictureProblem problem;
  } cases[] = {
      {"truncated.ppm", bar_image(200, 100).substr(0, 500), PictureProblem::ImageUnreadable},
      {"bomb.ppm", "P6\n100000 100000\n255\n", PictureProblem::ImageTooLarge},
      {"wide.ppm", "P6\n20000 10\n255\n", PictureProblem::ImageTooLarge},
      {"blank.ppm", testing::ppm(4, 4, std::vector<std::uint32_t>(16, 0xFFFFFF)),
       PictureProblem::NothingFound},
      {"words.txt", "hello", PictureProblem::ImageUnreadable},
  };
  give_points(10);
  const PointList before = document->work_buffer;
  for (const auto& c : cases) {
    platform.queue_open_file_answer(folder.write(c.name, c.bytes).string());
    trace_image_command(commands);
    ASSERT_FALSE(platform.message_boxes().empty());
    EXPECT_EQ(platform.message_boxes().back().text, problem_message(c.problem).japanese())
        << c.name;
  }
  platform.queue_open_file_answer((folder / "missing.png").string());
  trace_image_command(commands);
  EXPECT_EQ(platform.message_boxes().back().text,
            problem_message(PictureProblem::FileUnreadable).japanese());
  EXPECT_EQ(document->work_buffer.count, before.count);
  EXPECT_EQ(document->work_buffer.records, before.records);
  EXPECT_FALSE(state.checkpoint_pending);
  EXPECT_FALSE(state.ui_busy);
}

TEST_F(PictureCommandsTest, TooManyPointsRaiseTheToleranceUntilTheyFit) {
  // Three thousand wavy dashes of eight points: 24000 records unless they are simplified.
  std::vector<Stroke> strokes;
  for (int i = 0; i < 3000; ++i) {
    Stroke s;
    for (int k = 0; k < 8; ++k) s.push_back({i * 0.2 + k, std::sin(k * 0.7) * 3.0});
    strokes.push_back(s);
  }
  const FittedStrokes fitted = fit_into_room(strokes, kDefaultTraceTolerance, kPointCapacity);
  EXPECT_GT(fitted.tolerance, kDefaultTraceTolerance);
  EXPECT_LE(records_needed(fitted.strokes), kPointCapacity);
  EXPECT_FALSE(fitted.strokes_dropped);
  // More strokes than even two points each can hold: whole strokes are left out, nothing more.
  std::vector<Stroke> crowd(6000, Stroke{{0, 0}, {5, 5}, {9, 0}});
  const FittedStrokes cut = fit_into_room(crowd, 0.5, 100);
  EXPECT_TRUE(cut.strokes_dropped);
  EXPECT_EQ(records_needed(cut.strokes), 100);
  LoadedPicture picture;
  picture.strokes = crowd;
  give_points(9990);
  const FittedStrokes placed = place_picture(*document, picture, true, 0.5);
  EXPECT_EQ(document->work_buffer.count, kPointCapacity);
  EXPECT_EQ(records_needed(placed.strokes), 10);
  // Specks first, a long curve last in scan order: the specks go, the curve stays, and the
  // tolerance stays one a line can be drawn with.
  std::vector<Stroke> specks_then_curve(400, Stroke{{1, 1}, {2, 2}});
  Stroke& curve = specks_then_curve.emplace_back();
  for (int k = 0; k <= 360; ++k)
    curve.push_back({200 + 150 * std::cos(k * 0.0174533), 200 + 150 * std::sin(k * 0.0174533)});
  const FittedStrokes kept = fit_into_room(specks_then_curve, 0.5, 200);
  EXPECT_TRUE(kept.strokes_dropped);
  EXPECT_LE(kept.tolerance, 8.0);
  EXPECT_LE(records_needed(kept.strokes), 200);
  ASSERT_FALSE(kept.strokes.empty());
  EXPECT_GT(kept.strokes.back().size(), 10u) << "the curve is the last stroke still";
  // A dot takes two records: the tolerance rises until the curve leaves room for every dot,
  // rather than stopping early and then dropping the dots.
  std::vector<Stroke> dots_and_curve(50, Stroke{{5, 5}});
  dots_and_curve.push_back(curve);
  const FittedStrokes dotted = fit_into_room(dots_and_curve, 0.5, 120);
  EXPECT_FALSE(dotted.strokes_dropped);
  EXPECT_EQ(dotted.strokes.size(), 51u);
  EXPECT_LE(records_needed(dotted.strokes), 120);
}

TEST_F(PictureCommandsTest, TheExportsWriteTheVisibleLayersThroughTheDurableSave) {
  document->work_buffer.records[0] = {1, 50, 50};
  document->work_buffer.records[1] = {0, 60, 50};
  document->work_buffer.count = 2;
  document->origin_marker = {50, 50};
  // Any pen but 0 presses, in the PNG as in the SVG and the replay.
  document->layer_store[1].records[0] = {2, 50, 150};
  document->layer_store[1].records[1] = {0, 60, 150};
  document->layer_store[1].count = 2;
  platform.queue_save_file_answer((folder / "out.svg").string());
  export_svg_command(commands);
  EXPECT_NE(folder.read("out.svg").find("<path d=\"M0 0 L10 0\"/>"), std::string::npos);
  EXPECT_EQ(document->layer_store[0].count, 2);  // committed first
  platform.queue_save_file_answer((folder / "named").string());
  export_svg_command(commands);
  EXPECT_EQ(folder.read("named.svg"), folder.read("out.svg")) << "a name alone takes the extension";

  platform.queue_save_file_answer((folder / "out.png").string());
  export_png_command(commands);
  // The fake encodes netpbm: the canvas's size, white, the line black from its first pixel.
  const DecodedImage image =
      platform.files().decode_image(testing::as_bytes(folder.read("out.png")));
  ASSERT_EQ(image.error, PictureError::None);
  EXPECT_EQ(image.width, 800);
  EXPECT_EQ(image.height, 428);
  EXPECT_EQ(image.levels[0], 0);
  EXPECT_EQ(image.levels[5], 0);
  EXPECT_EQ(image.levels[12], 255);
  EXPECT_EQ(image.levels[800], 255);
  EXPECT_EQ(image.levels[100 * 800 + 5], 0);
  EXPECT_EQ(platform.files().flushed_paths().size(),
            6u);  // three files, each flushed and its folder

  platform.queue_save_file_answer((folder / "gone" / "x.svg").string());
  platform.files().queue_flush_answer(false);
  export_svg_command(commands);
  const std::string said = platform.message_boxes().back().text;
  EXPECT_TRUE(said.starts_with("death\n")) << said;
  EXPECT_NE(said.find("x.svg: "), std::string::npos) << said;
}

TEST_F(PictureCommandsTest, TheSvgImportOffersCompressedFilesAndTheExportDoesNot) {
  platform.queue_open_file_answer(std::nullopt);
  import_svg_command(commands);
  platform.queue_save_file_answer(std::nullopt);
  export_svg_command(commands);
  const auto dialogs = platform.file_dialogs();
  ASSERT_EQ(dialogs.size(), 2u);
  EXPECT_EQ(dialogs[0].filters,
            (std::vector<RecordedFileFilter>{{"SVGファイル(*.SVG;*.SVGZ)", "*.svg;*.svgz"},
                                             {"ぜんぶ(*.*)", "*.*"}}));
  // A name typed as .svgz would get plain SVG.
  EXPECT_EQ(dialogs[1].filters, (std::vector<RecordedFileFilter>{{"SVGファイル(*.SVG)", "*.svg"},
                                                                 {"ぜんぶ(*.*)", "*.*"}}));
}

// Each case: the drawing's name, the folder of the last SVG export, and the name the export
// proposes.
struct ProposalCase {
  std::string drawing, folder, proposed;
};

TEST_F(PictureCommandsTest, AnExportProposesTheDrawingsOwnName) {
  const ProposalCase cases[] = {
      {"", "/p", ""},
      {"/d/house.srm", "", "/d/house.svg"},
      {"/d/house.srm", "/p", "/p/house.svg"},
      {"/d/はうす.dat", "", "/d/はうす.svg"},
  };
  for (const ProposalCase& c : cases) {
    saved.name = c.drawing;
    dialog.folders[static_cast<std::size_t>(FileKind::ExportedSvg)] = c.folder;
    platform.queue_save_file_answer(std::nullopt);
    export_svg_command(commands);
    EXPECT_EQ(platform.file_dialogs().back().initial_name, c.proposed) << c.drawing;
    EXPECT_EQ(platform.file_dialogs().back().initial_folder, c.folder) << c.drawing;
  }
}

// Each kind of picture file remembers its own folder: a traced photograph's folder is not where
// the SVG import or an export starts, and a cancelled dialog keeps the folder.
TEST_F(PictureCommandsTest, EachKindOfFileStartsInTheFolderLastChosenForIt) {
  platform.queue_open_file_answer((folder / "photos" / "cat.png").string());
  trace_image_command(commands);
  platform.queue_open_file_answer(std::nullopt);
  import_svg_command(commands);
  platform.queue_save_file_answer((folder / "out" / "cat.svg").string());
  export_svg_command(commands);
  platform.queue_save_file_answer(std::nullopt);
  export_png_command(commands);
  platform.queue_open_file_answer(std::nullopt);
  trace_image_command(commands);
  platform.queue_save_file_answer(std::nullopt);
  export_svg_command(commands);
  std::vector<std::string> started_in;
  for (const RecordedFileDialog& d : platform.file_dialogs())
    started_in.push_back(d.initial_folder);
  EXPECT_EQ(started_in, (std::vector<std::string>{"", "", "", "", (folder / "photos").string(),
                                                  (folder / "out").string()}));
}

TEST(Tracing, ASolidShapeIsTracedAsItsOutline) {
  // A black disc of radius 60 in a 200 x 200 image: one closed stroke round its edge.
  std::vector<std::uint8_t> pixels(200 * 200, 255);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 200; ++x) {
      if (std::hypot(x + 0.5 - 100, y + 0.5 - 100) <= 60) pixels[y * 200 + x] = 0x20;
    }
  }
  const TracedLines traced = trace_line_art(pixels, 200, 200);
  ASSERT_EQ(traced.strokes.size(), 1u);
  const Stroke& ring = traced.strokes[0];
  EXPECT_EQ(ring.front(), ring.back());
  for (const Vec2 p : ring) EXPECT_NEAR(std::hypot(p.x - 100, p.y - 100), 59.5, 1.5);
  // A threshold of its own: the dark grey counts as light below it.
  EXPECT_TRUE(trace_line_art(pixels, 200, 200, 0x10).strokes.empty());
}

}  // namespace
}  // namespace sorami
