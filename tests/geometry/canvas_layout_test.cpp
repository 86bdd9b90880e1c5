// Where the canvas lies in the client area in both layouts.
#include "geometry/canvas_layout.h"

#include <gtest/gtest.h>

namespace sorami {
namespace {

// Each half is cut on its own: with odd sizes the portrait frame's right side and the centre
// lie where the integer halves put them.
TEST(CanvasLayout, LandscapeAndPortrait) {
  struct LayoutCase {
    int w, h;
    bool portrait;
    Size client;
    Rect frame;
    Point centre;
  };
  const LayoutCase cases[] = {
      {800, 428, false, {900, 528}, {50, 50, 850, 478}, {450, 264}},
      {800, 428, true, {900, 900}, {236, 50, 664, 850}, {450, 450}},
      {801, 429, false, {901, 529}, {50, 50, 851, 479}, {450, 264}},
      {801, 429, true, {901, 901}, {236, 50, 665, 851}, {450, 450}},
  };
  for (const LayoutCase& c : cases) {
    const CanvasLayout layout = canvas_layout(c.w, c.h, c.portrait);
    EXPECT_EQ(layout.client, c.client) << c.w << "x" << c.h << " " << c.portrait;
    EXPECT_EQ(layout.frame, c.frame) << c.w << "x" << c.h << " " << c.portrait;
    EXPECT_EQ(layout.centre, c.centre) << c.w << "x" << c.h << " " << c.portrait;
  }
}

}  // namespace
}  // namespace sorami
