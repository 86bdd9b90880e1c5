// The whole program on the fake platform, for what the edits leave behind them: what undo
// brings back after saves and bakes, and what step forward and the clear key's restore can
// still reach after every kind of change to the work buffer.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app_driver.h"
#include "commands/menu_bar.h"
#include "platform/fake/fake_platform.h"
#include "shell/app.h"

namespace sorami {
namespace {

constexpr int kMoveRightKey = 0x27;  // "全移動→"
constexpr int kUndoKey = 0xC0;       // "真戻し"
constexpr int kStepKey = 0x08;       // "一手戻す", with Shift "一手進む"
constexpr int kClearKey = 0x2E;      // "全消去"

struct EditHistory : ::testing::Test {
  InFreshFolder folder{"sorami_edit_history"};
  FakePlatform fake;
  std::unique_ptr<App> app;

  EditHistory() { folder.write("wav/beep1.wav", std::string(64, 'w')); }

  void run(const std::function<void()>& scenario) { EXPECT_EQ(run_app(fake, app, scenario), 0); }
  Model& model() { return app->model(); }
  void command(int id) { sorami::command(fake, id); }
  void key(int virtual_key) { fake.deliver_key_down(virtual_key); }
  void shift_key(int virtual_key) {
    fake.set_message_key_state(vk::kShift, true);
    fake.deliver_key_down(virtual_key);
    fake.set_message_key_state(vk::kShift, false);
  }
  void drag(std::initializer_list<Point> path) {
    auto it = path.begin();
    send(fake, MessageKind::ButtonDown, it->x, it->y);
    for (++it; it != path.end(); ++it) {
      fake.advance_ms(20);
      send(fake, MessageKind::PointerMove, it->x, it->y);
    }
    send(fake, MessageKind::ButtonUp, (path.end() - 1)->x, (path.end() - 1)->y);
  }
  void save(const char* name) {
    fake.queue_save_file_answer(name);
    command(cmd::kSaveFile);
  }
  // Where the canvas shows the active layer's first point, if it has one.
  std::optional<double> first_seen_x() {
    const Document& d = model().document;
    if (d.work_buffer.count == 0) return std::nullopt;
    return d.work_buffer.records[0].x + d.layer_offset[d.active_layer].x;
  }
};

// Each case: what follows a stroke at x = 100 and a move of 8 pixels to the right, and where
// the stroke is seen after each undo (none: the canvas is empty). An undone move shows no
// change: the journal keeps the offsets of after each step, and the next undo moves it back.
struct UndoCase {
  const char* name;
  std::function<void(EditHistory&)> then;
  std::vector<std::optional<double>> after_undo;
};

TEST_F(EditHistory, UndoAfterSavesAndBakesShowsWhatTheUserSaw) {
  const std::optional<double> empty;
  const UndoCase cases[] = {
      {"nothing", [](EditHistory&) {}, {108, empty}},
      {"a save", [](EditHistory& t) { t.save("all.srm"); }, {108, empty}},
      {"a single-layer save", [](EditHistory& t) { t.save("one.dat"); }, {108, empty}},
      {"a save, then a move",
       [](EditHistory& t) {
         t.save("all.srm");
         t.key(kMoveRightKey);
       },
       {116, 108, empty}},
      // The bake is a step of its own that changes nothing seen.
      {"a bake", [](EditHistory& t) { t.command(cmd::kBakeMove); }, {108, 108, empty}},
      {"a bake, then a move",
       [](EditHistory& t) {
         t.command(cmd::kBakeMove);
         t.key(kMoveRightKey);
       },
       {116, 108, 108, empty}},
      {"a merge", [](EditHistory& t) { t.command(cmd::kMergeVisibleLayers); }, {108, 108, empty}},
  };
  for (const UndoCase& c : cases) {
    run([&] {
      drag({{100, 100}, {120, 100}});
      key(kMoveRightKey);
      ASSERT_EQ(first_seen_x(), 108) << c.name;
      c.then(*this);
      for (std::size_t i = 0; i < c.after_undo.size(); ++i) {
        key(kUndoKey);
        EXPECT_EQ(first_seen_x(), c.after_undo[i]) << c.name << ", undo " << i + 1;
      }
    });
  }
}

// Each case: a change (or none) to the work buffer, then where step forward and the clear
// key's restore lead. The picture is two strokes, 4 and 3 points; before step forward the
// second is stepped back (count 4 of 7), before the restore the layer is cleared (count 0,
// 7 saved) and whatever the change added is stepped back again.
struct FollowCase {
  const char* name;
  std::function<void(EditHistory&)> change;
  int after_step_forward;
  int after_restore;
};

void fill_slot(EditHistory& t, int slot) {
  PointList& points = t.model().document.memory_slot[slot];
  points.records[0] = {1, 400, 300};
  points.records[1] = {0, 420, 300};
  points.count = 2;
}

TEST_F(EditHistory, EveryChangeToTheWorkBufferEndsStepForwardAndTheRestore) {
  const FollowCase cases[] = {
      {"the eraser over the first stroke",
       [](EditHistory& t) {
         t.model().settings.eraser_half_size = 64;
         t.fake.set_message_key_state(vk::kShift, true);
         t.drag({{150, 120}, {152, 120}});
         t.fake.set_message_key_state(vk::kShift, false);
       },
       0, 7},  // with the layer cleared there is nothing to erase
      {"memory append",
       [](EditHistory& t) {
         fill_slot(t, 2);
         t.command(cmd::kMemoryAppend[2]);
       },
       6, 0},
      {"memory load",
       [](EditHistory& t) {
         fill_slot(t, 2);
         t.fake.queue_message_box_answer(MessageBoxAnswer::Discard);  // the unsaved picture
         t.command(cmd::kMemoryLoad[2]);
       },
       2, 0},
      {"a cancelled load",
       [](EditHistory& t) {
         t.fake.queue_message_box_answer(MessageBoxAnswer::Discard);
         t.command(cmd::kLoadFile);
       },
       7, 7},
      {"memory load of an empty slot", [](EditHistory& t) { t.command(cmd::kMemoryLoad[1]); }, 7,
       7},
      {"memory append of an empty slot", [](EditHistory& t) { t.command(cmd::kMemoryAppend[1]); },
       7, 7},
  };
  const auto picture = [this] {
    drag({{100, 100}, {200, 100}, {200, 150}});
    drag({{300, 200}, {320, 220}});
    ASSERT_EQ(model().document.work_buffer.count, 7);
  };
  for (const FollowCase& c : cases) {
    run([&] {
      picture();
      key(kStepKey);
      ASSERT_EQ(model().document.work_buffer.count, 4);
      c.change(*this);
      shift_key(kStepKey);
      EXPECT_EQ(model().document.work_buffer.count, c.after_step_forward) << c.name;
    });
    run([&] {
      picture();
      key(kClearKey);
      c.change(*this);
      key(kStepKey);
      key(kClearKey);
      EXPECT_EQ(model().document.work_buffer.count, c.after_restore) << c.name;
    });
  }
}

}  // namespace
}  // namespace sorami
