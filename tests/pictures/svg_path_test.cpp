// The path data reader: where each command's pieces end, the smooth commands' reflected control
// points, relative coordinates, and the data it refuses.
#include "pictures/svg_path.h"

#include <gtest/gtest.h>

#include <vector>

namespace sorami {
namespace {

// Each piece's end and, for a cubic, its first control point.
struct Piece {
  Vec2 first_control;
  Vec2 end;
};

std::vector<Piece> pieces_of(std::string_view data) {
  std::vector<Subpath> subpaths;
  OutlineBuilder outline(subpaths);
  EXPECT_TRUE(read_path_data(data, outline)) << data;
  std::vector<Piece> pieces;
  for (const Subpath& subpath : subpaths) {
    for (const OutlinePiece& piece : subpath.pieces) {
      pieces.push_back({piece.cubic ? piece.p[0] : Vec2{}, piece.p[2]});
    }
  }
  return pieces;
}

TEST(SvgPath, EachCommandEndsWhereItSays) {
  const struct {
    std::string_view data;
    std::vector<Piece> pieces;
  } cases[] = {
      {"M10 10 h5 v5 H0 V0", {{{}, {15, 10}}, {{}, {15, 15}}, {{}, {0, 15}}, {{}, {0, 0}}}},
      {"m5 5 10 0 l0 10", {{{}, {15, 5}}, {{}, {15, 15}}}},  // pairs after a move are lines
      // S reflects the last cubic's second control about the current point.
      {"M0 0 C10 0 20 10 20 20 S30 40 40 40", {{{10, 0}, {20, 20}}, {{20, 30}, {40, 40}}}},
      // Without a cubic before it, S starts at the current point.
      {"M0 0 S10 10 20 0", {{{0, 0}, {20, 0}}}},
      // T reflects the last quadratic's control (10, 0) about (10, 10) to (10, 20); as a cubic
      // its first control lies two thirds of the way there.
      {"M0 0 Q10 0 10 10 T10 30", {{{20.0 / 3, 0}, {10, 10}}, {{10, 10 + 20.0 / 3}, {10, 30}}}},
  };
  for (const auto& c : cases) {
    const std::vector<Piece> read = pieces_of(c.data);
    ASSERT_EQ(read.size(), c.pieces.size()) << c.data;
    for (std::size_t i = 0; i < read.size(); ++i) {
      EXPECT_NEAR(read[i].end.x, c.pieces[i].end.x, 1e-9) << c.data << " piece " << i;
      EXPECT_NEAR(read[i].end.y, c.pieces[i].end.y, 1e-9) << c.data << " piece " << i;
      EXPECT_NEAR(read[i].first_control.x, c.pieces[i].first_control.x, 1e-9) << c.data;
      EXPECT_NEAR(read[i].first_control.y, c.pieces[i].first_control.y, 1e-9) << c.data;
    }
  }
}

TEST(SvgPath, MalformedDataIsRefused) {
  for (const std::string_view data : {"L0 0", "M0 0 L1", "M0 0 z 5 5", "M0 0 A1 1 0 2 0 5 5"}) {
    std::vector<Subpath> subpaths;
    OutlineBuilder outline(subpaths);
    EXPECT_FALSE(read_path_data(data, outline)) << data;
  }
}

}  // namespace
}  // namespace sorami
