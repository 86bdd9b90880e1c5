// The repaint that keeps the other layers' picture and what the active layer drew, held to the
// repaint drawn from nothing: after every random change to the drawing, the tools' feedback,
// the texts and the picture note, the mode, the vertex display and the layout, with points far
// off the surface and pen bytes only a file gives, both give the same pixels, and the rectangle
// the display says it changed holds every pixel that did.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "document/fixed_text.h"
#include "platform/fake/fake_platform.h"
#include "raster/colours.h"
#include "raster/drawing_context.h"
#include "shell/display.h"
#include "shell/model.h"

namespace sorami {
namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 256;

// A display and its surface, with the model they read.
struct Screen {
  FakePlatform& fake;
  Model& model;
  GestureState& gesture;
  Pens& pens;
  Surface surface{kWidth + 100, kWidth + 100, kWidth + 100, kHeight + 100};
  Display display{surface, fake.text_renderer(),
                  DisplaySources{model.settings, model.shell, model.document, gesture,
                                 model.draw_out, model.journal, model.key_bindings, model.key_names,
                                 pens, model.saved_drawing}};
};

std::string first_difference(const Surface& a, const Surface& b) {
  if (a.width() != b.width() || a.height() != b.height()) return "sizes differ";
  const PixelView va = a.view();
  const PixelView vb = b.view();
  for (int y = 0; y < a.height(); ++y) {
    const std::uint32_t* ra = va.pixels + static_cast<std::ptrdiff_t>(y) * va.stride;
    const std::uint32_t* rb = vb.pixels + static_cast<std::ptrdiff_t>(y) * vb.stride;
    if (std::equal(ra, ra + va.width, rb)) continue;
    for (int x = 0; x < a.width(); ++x) {
      if (a.pixel(x, y) != b.pixel(x, y)) {
        std::ostringstream text;
        text << "(" << x << ", " << y << ") " << std::hex << a.pixel(x, y) << " against "
             << b.pixel(x, y);
        return text.str();
      }
    }
  }
  return {};
}

class LayeredRepaint : public ::testing::TestWithParam<int> {
 protected:
  LayeredRepaint() : random_(static_cast<std::uint32_t>(GetParam())) {
    model_->settings.canvas_width = kWidth;
    model_->settings.canvas_height = kHeight;
  }

  int pick(int lo, int hi) { return std::uniform_int_distribution<>(lo, hi)(random_); }
  double coordinate(int lo, int hi) {
    return pick(lo, hi) + std::uniform_real_distribution<>(0, 1)(random_);
  }

  PointRecord random_point() {
    // Now and then far off the surface, past the raster's coordinate range or even past the
    // 32-bit one, or with a pen byte only a file gives: every byte but 0 is down.
    constexpr std::array<double, 3> kFar{5e4, 3e6, 6e9};
    constexpr std::array<std::uint8_t, 3> kFilePens{2, 7, 255};
    const bool far = pick(0, 30) == 0;
    const std::uint8_t pen = pick(0, 12) == 0 ? kFilePens[static_cast<std::size_t>(pick(0, 2))]
                                              : static_cast<std::uint8_t>(pick(0, 5) != 0);
    if (!far) return {pen, coordinate(0, kWidth + 100), coordinate(0, kWidth + 100)};
    const double reach = kFar[static_cast<std::size_t>(pick(0, 2))];
    std::uniform_real_distribution<> anywhere(-reach, reach);
    // Mostly on one axis only, so that the line to it crosses the canvas.
    const bool both = pick(0, 2) == 0;
    const double x = anywhere(random_);
    return {pen, pick(0, 1) == 0 || both ? x : coordinate(0, kWidth + 100),
            both ? anywhere(random_) : coordinate(0, kWidth + 100)};
  }

  void random_list(PointList& list) {
    list.count = pick(0, 60);
    for (int i = 0; i < list.count; ++i) list.records[i] = random_point();
  }

  // One change of the kind the program makes between two repaints.
  void change() {
    Document& doc = model_->document;
    const int kind = pick(0, 17);
    trace_ += std::to_string(kind) + " ";
    switch (kind) {
      case 0:
      case 1:
      case 2:  // a stroke point
        if (doc.work_buffer.count < kPointCapacity) {
          doc.work_buffer.records[doc.work_buffer.count++] = random_point();
        }
        break;
      case 3:  // a step of the layer-move drag
        doc.layer_offset[doc.active_layer].x += pick(-6, 6);
        doc.layer_offset[doc.active_layer].y += pick(-6, 6);
        break;
      case 4:  // an edit of the work buffer's middle, or its end cut away
        if (doc.work_buffer.count > 0) {
          if (pick(0, 1) == 0) {
            doc.work_buffer.records[pick(0, doc.work_buffer.count - 1)] = random_point();
          } else {
            doc.work_buffer.count = pick(0, doc.work_buffer.count - 1);
          }
        }
        break;
      case 5: {  // another layer changed (an undo, a load)
        const int layer = pick(0, kLayerCount - 1);
        random_list(doc.layer_store[layer]);
        if (layer == doc.active_layer) copy_list(doc.layer_store[layer], doc.work_buffer);
        break;
      }
      case 6: {  // a layer switch
        commit_work_buffer(doc, doc.active_layer);
        doc.active_layer = pick(0, kLayerCount - 1);
        load_work_buffer(doc, doc.active_layer);
        break;
      }
      case 7:
        doc.layer_visible[pick(0, kLayerCount - 1)] ^= 1;
        break;
      case 8:
        doc.layer_offset[pick(0, kLayerCount - 1)] = {static_cast<double>(pick(-40, 40)),
                                                      static_cast<double>(pick(-40, 40))};
        break;
      case 9:
        doc.origin_marker = {coordinate(-20, kWidth + 120), coordinate(-20, kWidth + 120)};
        break;
      case 10:
        model_->shell.vertex_display = !model_->shell.vertex_display;
        break;
      case 11:
        gesture_.tool_mode = static_cast<ToolMode>(pick(0, 7));
        break;
      case 12:  // the status texts' values
        model_->journal.write_position = pick(0, 240000);
        model_->draw_out.interrupted_index = pick(0, 2) == 0 ? pick(1, 500) : 0;
        model_->draw_out.remembered_pointer = Point{pick(0, 2000), pick(0, 2000)};
        model_->settings.subdivide = pick(0, 1) == 1;
        // Holds lengthen the estimate only when they outlast a step's wait.
        model_->settings.frame_hold_ms = pick(0, 1) == 0 ? 17 : 90;
        if (pick(0, 20) == 0) model_->shell.monitor_ended = true;
        // The note under the canvas after a picture command, or none.
        model_->shell.note = pick(0, 1) == 0 ? StatusText("picture: 12 strokes") : StatusText();
        break;
      case 13: {  // the layout turns; the window follows it
        model_->shell.portrait_mode = !model_->shell.portrait_mode;
        const int height = (model_->shell.portrait_mode ? kWidth : kHeight) + 100;
        for (Screen* screen : {&layered_, &whole_}) screen->surface.resize(kWidth + 100, height);
        break;
      }
      case 14:  // a wider pen
        model_->settings.line_width = pick(1, 5);
        pens_ = make_pens(model_->settings);
        break;
      default:  // the tools' feedback drawn straight onto the window, which a repaint replaces
        tools_feedback();
        break;
    }
  }

  void tools_feedback() {
    DrawingContext dc(layered_.surface);
    dc.select_pen(pick(0, 1) == 0 ? pens_.line : thin_pen());
    dc.move_to(pick(0, kWidth + 100), pick(0, kWidth + 100));
    dc.line_to(pick(0, kWidth + 100), pick(0, kWidth + 100));
    if (pick(0, 3) == 0) dc.draw_text(pick(0, 500), pick(0, 500), "12/34", fake_.text_renderer());
    if (pick(0, 5) == 0) dc.rectangle(pick(0, 300), pick(0, 300), pick(0, 600), pick(0, 600));
    if (pick(0, 8) == 0) dc.flood_fill(pick(0, 580), pick(0, 350), rgb(1, 2, 3));
  }

  // The window as the backend holds it: only what the display says changed is copied.
  void present() {
    const Rect r = layered_.surface.take_unpresented();
    if (screen_.width() != layered_.surface.width() ||
        screen_.height() != layered_.surface.height()) {
      screen_.resize(layered_.surface.width(), layered_.surface.height());
    }
    const PixelView from = layered_.surface.view();
    const MutablePixelView to = screen_.mutable_view();
    for (int y = r.top; y < r.bottom; ++y) {
      std::copy(from.pixels + static_cast<std::ptrdiff_t>(y) * from.stride + r.left,
                from.pixels + static_cast<std::ptrdiff_t>(y) * from.stride + r.right,
                to.pixels + static_cast<std::ptrdiff_t>(y) * to.stride + r.left);
    }
  }

  std::mt19937 random_;
  std::string trace_;
  FakePlatform fake_;
  std::unique_ptr<Model> model_ = make_model();
  GestureState gesture_;
  Pens pens_ = make_pens(model_->settings);
  Screen layered_{fake_, *model_, gesture_, pens_};
  Screen whole_{fake_, *model_, gesture_, pens_};
  Surface screen_{kWidth + 100, kWidth + 100, kWidth + 100, kHeight + 100};
};

TEST_P(LayeredRepaint, DrawsWhatTheWholeRepaintDrawsAndSaysWhereItChanged) {
  for (int step = 0; step < 300; ++step) {
    trace_ += "| ";
    const int changes = pick(1, 3);
    for (int i = 0; i < changes; ++i) change();
    present();  // the messages that drew feedback showed it
    fake_.box_text_renderer().clear_drawn();
    layered_.display.repaint();
    const std::vector<DrawnText> redrawn = fake_.box_text_renderer().drawn();
    fake_.box_text_renderer().clear_drawn();
    whole_.display.repaint_whole();
    const std::vector<DrawnText> all = fake_.box_text_renderer().drawn();
    present();
    // The boxes of the fake's glyphs do not tell digits apart: the texts must agree too. A
    // text drawn clipped stands in a part of the surface of its own, so only the pixels tell
    // where.
    for (const DrawnText& text : redrawn) {
      ASSERT_NE(std::find_if(all.begin(), all.end(),
                             [&text](const DrawnText& t) { return t.utf8 == text.utf8; }),
                all.end())
          << "step " << step << ": " << text.utf8 << " " << trace_;
    }
    ASSERT_EQ(first_difference(layered_.surface, whole_.surface), "")
        << "step " << step << ": " << trace_;
    ASSERT_EQ(first_difference(screen_, layered_.surface), "") << "shown, step " << step;
  }
}

INSTANTIATE_TEST_SUITE_P(Drawings, LayeredRepaint, ::testing::Range(1, 13));

// The case a user met: a stroke on layer 1, then layer 2 (empty) and a stroke there; the origin
// marker, hidden while the work buffer was empty, is shown again by the repaint.
class ScriptedRepaint : public LayeredRepaint {
 protected:
  void repaint_and_compare(const char* after) {
    present();
    layered_.display.repaint();
    whole_.display.repaint_whole();
    present();
    ASSERT_EQ(first_difference(layered_.surface, whole_.surface), "") << after;
    ASSERT_EQ(first_difference(screen_, layered_.surface), "") << "shown, " << after;
  }
  void stroke_point(double x, double y) {
    Document& doc = model_->document;
    doc.work_buffer.records[doc.work_buffer.count++] = {kPenDown, x, y};
  }
};

TEST_P(ScriptedRepaint, AStrokeOnAnEmptyLayerShowsTheOriginMarkerAgain) {
  Document& doc = model_->document;
  doc.origin_marker = {60, 60};
  repaint_and_compare("the start");
  stroke_point(60, 60);
  stroke_point(200, 80);
  repaint_and_compare("a stroke on layer 1");
  commit_work_buffer(doc, doc.active_layer);
  doc.active_layer = 1;
  load_work_buffer(doc, doc.active_layer);
  repaint_and_compare("layer 2 chosen");
  stroke_point(300, 200);
  repaint_and_compare("the first point on layer 2");
  stroke_point(320, 240);
  repaint_and_compare("a stroke on layer 2");
  doc.layer_offset[1].x += 5;
  repaint_and_compare("layer 2 moved");
  doc.work_buffer.count = 1;
  repaint_and_compare("layer 2 cut to its first point");
}

INSTANTIATE_TEST_SUITE_P(User, ScriptedRepaint, ::testing::Values(0));

}  // namespace
}  // namespace sorami
