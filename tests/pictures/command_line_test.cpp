// The command line: in process on the fake files for what each command writes and refuses,
// and the real program started without a display.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "picture_fixtures.h"
#include "pictures/command_line.h"
#include "platform/fake/fake_files.h"
#include "storage/drawing_files.h"

namespace sorami {
namespace {

// Each in-process case puts its inputs into a picture folder, passes arguments to run, and judges
// the returned Outcome: the exit code and the text written to the two streams. Files written on
// the way are read back from the same folder, so one command's output can be the next one's input.
// The last test instead starts the built program through the shell and judges it by its exit
// status and the PNG it leaves.
struct Outcome {
  int code = 0;
  std::string out;
  std::string err;
};

// The command line writes to C streams, so two temporary files catch its text; closing them after
// reading also deletes them.
Outcome run(FakeFiles& files, std::vector<std::string> arguments) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  Outcome r;
  r.code = run_picture_command_line(files, arguments, out, err);
  const auto text = [](std::FILE* f) {
    std::string s;
    // The stream stands at its end after the writing, and C requires a repositioning call between
    // writing and reading the same stream.
    std::rewind(f);
    for (int c; (c = std::fgetc(f)) != EOF;) s += static_cast<char>(c);
    std::fclose(f);
    return s;
  };
  r.out = text(out);
  r.err = text(err);
  return r;
}

// Pixels are stored row by row, so (x, y) is at y * 100 + x. Row 30 is black from x = 10 to 89 and
// column 50 from y = 5 to 54; they cross at (50, 30), index 3050.
std::string cross_image() {
  std::vector<std::uint32_t> pixels(100 * 60, 0xFFFFFF);
  for (int x = 10; x < 90; ++x) pixels[30 * 100 + x] = 0;
  for (int y = 5; y < 55; ++y) pixels[y * 100 + 50] = 0;
  return testing::ppm(100, 60, pixels);
}

TEST(CommandLine, TracesConvertsAndExports) {
  FakeFiles files;
  testing::PictureFolder folder;
  const std::string image = folder.write("cross.ppm", cross_image()).string();
  const Outcome traced = run(files, {"--trace", image, (folder / "cross.srm").string(), "--canvas",
                                     "800x480", "--threshold", "128"});
  ASSERT_EQ(traced.code, 0) << traced.err;
  EXPECT_NE(traced.out.find("tolerance 0.50 px"), std::string::npos);
  // A 100 x 60 image on an 800 x 480 canvas: eight times, the frame at (50, 50).
  auto document = std::make_unique<Document>();
  auto journal = std::make_unique<UndoJournal>();
  {
    std::ifstream in(folder / "cross.srm", std::ios::binary);
    load_drawing_file(*document, *journal, in);
  }
  const PointList& layer = document->layer_store[0];
  ASSERT_EQ(layer.count, 4);  // two strokes crossing at the junction, each its two ends
  for (int i = 0; i < layer.count; ++i) {
    const PointRecord& p = layer.records[i];
    // Row 30 has its centre at 30.5 and lands at y = 50 + 30.5 * 8 = 294; column 50 lands at x =
    // 50 + 50.5 * 8 = 454. An end may be 3 canvas pixels off its line; its place along the line is
    // not checked.
    EXPECT_TRUE(std::abs(p.y - (50 + 30.5 * 8)) <= 3 || std::abs(p.x - (50 + 50.5 * 8)) <= 3)
        << p.x << ", " << p.y;
  }

  const std::string svg = folder
                              .write("box.svg",
                                     "<svg width=\"10\" height=\"10\"><rect x=\"0\" "
                                     "y=\"0\" width=\"10\" height=\"10\"/></svg>")
                              .string();
  ASSERT_EQ(run(files, {"--convert", svg, (folder / "box.dat").string()}).code, 0);
  const std::string dat = folder.read("box.dat");
  ASSERT_EQ(dat.size(), 12u + 5 * 12u);  // origin, count, the box's five corners

  const Outcome exported =
      run(files, {"--export", (folder / "cross.srm").string(), (folder / "cross.svg").string()});
  ASSERT_EQ(exported.code, 0) << exported.err;
  EXPECT_NE(folder.read("cross.svg").find("<path d=\"M"), std::string::npos);
  ASSERT_EQ(run(files, {"--export", (folder / "box.dat").string(), (folder / "box.png").string(),
                        "--canvas", "480x256"})
                .code,
            0);
  EXPECT_EQ(folder.read("box.png").substr(0, 11), "P6\n480 256\n");  // the fake's netpbm
}

TEST(CommandLine, AFailureIsOneLineNamingTheFileAndLeavesNoOutput) {
  FakeFiles files;
  testing::PictureFolder folder;
  const std::string image = folder.write("cross.ppm", cross_image()).string();
  const std::string bomb = folder.write("bomb.ppm", "P6\n99999 99999\n255\n").string();
  const std::string doctype =
      folder.write("d.svg", "<!DOCTYPE svg [<!ENTITY a \"x\">]><svg>&a;</svg>").string();
  // 54 bytes of header and 100 of pixels, for a header that claims 16000 x 6000.
  std::string lying = "BM" + std::string(8, '\0') + std::string("\x36\0\0\0\x28\0\0\0", 8) +
                      std::string("\x80\x3E\0\0\x70\x17\0\0\x01\0\x18\0", 12);
  // The literals hold zero bytes, so they are built with explicit lengths. They make 2 + 8 + 8 +
  // 12 = 30 bytes, and the resize fills up to 154 with zeros.
  lying.resize(154, '\0');
  const std::string cut = folder.write("cut.bmp", lying).string();
  const std::string out = (folder / "out.srm").string();
  // names is text the error line must contain: a file, an option or part of the message. Most
  // cases share one output path, so each must leave it absent for the next check to mean anything.
  const struct {
    std::vector<std::string> arguments;
    std::string names;
  } cases[] = {
      {{"--trace", bomb, out}, bomb},
      {{"--trace", cut, out}, "is cut short"},
      {{"--trace", (folder / "missing.png").string(), out}, "missing.png"},
      {{"--convert", doctype, out}, doctype},
      {{"--trace", image, (folder / "out.txt").string()}, "out.txt"},
      {{"--trace", image, out, "--threshold", "300"}, "--threshold"},
      {{"--trace", image, out, "--canvas", "600x700"}, "--canvas"},  // taller than wide
      {{"--trace", image, out, "--canvas", "400x240"}, "--canvas"},  // below the settings' range
      {{"--trace", image, out, "--canvas", "3841x600"}, "--canvas"},
      {{"--trace", image}, "--trace"},
      {{"--export", image, (folder / "x.svg").string()}, "cross.ppm"},
      {{"--trace", image, out, "--bogus"}, "--bogus"},
  };
  for (const auto& c : cases) {
    const Outcome r = run(files, c.arguments);
    EXPECT_EQ(r.code, 1) << c.names;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find(c.names), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(out)) << c.names;
  }
}

TEST(CommandLine, ExtensionsInAnyCaseAndTheSameFileRefusedBeforeWriting) {
  FakeFiles platform;
  testing::PictureFolder folder;
  const std::string image = folder.write("B.PPM", cross_image()).string();
  const std::string drawing = (folder / "OUT.SRM").string();
  ASSERT_EQ(run(platform, {"--trace", image, drawing}).code, 0);
  ASSERT_EQ(run(platform, {"--export", drawing, (folder / "b.Png").string()}).code, 0);
  EXPECT_TRUE(std::filesystem::exists(folder / "b.Png"));

  const std::string before = folder.read("OUT.SRM");
  // The link has another name but leads to the same file, so comparing the path strings would not
  // notice it. Had the output been opened for writing first, the input would be lost; the byte
  // comparison below would show that.
  std::filesystem::create_symlink(folder / "OUT.SRM", folder / "link.srm");
  for (const std::string& output : {drawing, (folder / "link.srm").string()}) {
    const Outcome r = run(platform, {"--convert", drawing, output});
    EXPECT_EQ(r.code, 1) << output;
    EXPECT_NE(r.err.find("is the input file itself"), std::string::npos) << r.err;
    EXPECT_EQ(folder.read("OUT.SRM"), before) << output;
  }
}

TEST(CommandLine, MessagesAreEnglishThroughout) {
  FakeFiles platform;
  testing::PictureFolder folder;
  const std::string image = folder.write("cross.ppm", cross_image()).string();
  // Two output paths that must be refused although the image is good: a link whose target does not
  // exist, and a directory with a drawing's extension.
  std::filesystem::create_symlink(folder / "nowhere.srm", folder / "dangling.srm");
  std::filesystem::create_directories(folder / "folder.srm");
  for (const char* output : {"dangling.srm", "folder.srm"}) {
    const Outcome r = run(platform, {"--trace", image, (folder / output).string()});
    EXPECT_EQ(r.code, 1) << output;
    EXPECT_TRUE(std::all_of(r.err.begin(), r.err.end(), [](char c) {
      // char may be signed, and then a byte from 0x80 up would be negative and pass the
      // comparison. UTF-8 text outside ASCII, such as Japanese, consists of such bytes.
      return static_cast<unsigned char>(c) < 0x80;
    })) << r.err;
  }
}

TEST(CommandLine, NoiseIsRefusedQuicklyAndSaidSo) {
  // A checkerboard of single pixels: every square's corner a junction.
  constexpr int kSide = 2000;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kSide) * kSide);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) pixels[y * kSide + x] = (x + y) % 2 ? 0xFFFFFF : 0;
  }
  FakeFiles platform;
  testing::PictureFolder folder;
  const std::string image = folder.write("board.ppm", testing::ppm(kSide, kSide, pixels)).string();
  const Outcome r = run(platform, {"--trace", image, (folder / "out.srm").string()});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("does not look like line art"), std::string::npos) << r.err;
}

// The real program, with no display to open: the command line must not need one.
TEST(CommandLine, TheProgramRunsWithoutADisplay) {
  testing::PictureFolder folder;
  folder.write("l.svg",
               "<svg width=\"20\" height=\"20\"><line x1=\"0\" y1=\"0\" x2=\"20\" "
               "y2=\"20\"/></svg>");
  const std::string program = SORAMI_PROGRAM;
  // The first run writes l.srm and the second reads it; joined by &&, a zero status means both
  // succeeded. env -u takes the named variables out of the child's environment, even when the
  // tests run on a desktop.
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY '" + program + "' --convert '" +
                              (folder / "l.svg").string() + "' '" + (folder / "l.srm").string() +
                              "' > /dev/null && env -u DISPLAY '" + program + "' --export '" +
                              (folder / "l.srm").string() + "' '" + (folder / "l.png").string() +
                              "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  // A PNG file starts with the byte 0x89 and then these letters. The fake writes netpbm even under
  // a .png name, so this also shows that the real encoder ran.
  EXPECT_EQ(folder.read("l.png").substr(1, 3), "PNG");
}

}  // namespace
}  // namespace sorami
