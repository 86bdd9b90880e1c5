// The menu commands and the key functions on the fake platform: each reaches its operation, the
// shared S key, stepping by stroke, clearing and restoring, erasing every layer, auto-repeat, the
// Home key, the settings written to system.ini, and the redo extent that edits end.
#include "commands/command_table.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "../storage/storage_fixtures.h"
#include "commands/history_commands.h"
#include "commands/menu_bar.h"
#include "commands/settings_reset.h"
#include "document/slots.h"
#include "platform/fake/fake_platform.h"
#include "shell/model.h"
#include "storage/drawing_files.h"
#include "storage/key_functions.h"
#include "storage/settings.h"

namespace sorami {
namespace {

using F = KeyFunction;

// Runs menu commands and key presses through handle_command and handle_key_down on a fake
// platform, then looks at the model, the fake's records and the files written. A Rig holds one
// model with its services and command context; its helpers end each message by taking the pending
// checkpoint, which commits the work buffer to its layer and adds the undo step. Table tests build
// a fresh Rig per row to show that an operation is reached, while the fixture tests run longer
// sequences on one Rig. Answers to dialogs must be queued before the command that opens them.
constexpr int kHome = 0x24;

// A program as the window procedure sees it: the model, the default key bindings, a beep that
// sounds, and the checkpoint tail after every message.
struct Rig {
  // Member order matters here: the references, services and context below are built from fake,
  // model and folder, and C++ initialises members in the order they are declared.
  FakePlatform fake;
  std::unique_ptr<Model> model = make_model();
  Document& doc = model->document;
  // An alias of the document's own buffer, so a test that sets work.count changes the picture the
  // commands act on, without a checkpoint or a new recorded extent.
  PointList& work = model->document.work_buffer;
  Services services{fake, model->settings, model->shell};
  GestureState& gesture = model->gesture;
  TempFolder folder;
  CommandContext context{services,
                         model->document,
                         model->recorder,
                         gesture,
                         model->draw_out,
                         model->journal,
                         model->geometry,
                         model->file_dialog,
                         model->saved_drawing,
                         model->key_bindings,
                         model->commands,
                         folder.path()};
  Rig() {
    load_key_bindings(model->key_bindings, ProfileFile(fake.files(), "key.ini", ""));
    model->shell.beep_sound.assign(64, std::byte{1});
    commit_and_refresh(doc);
  }

  // Without this step an edit stays in the work buffer: the layer stores and the journal depth
  // change only once the pending checkpoint is taken.
  void tail() { take_pending_checkpoint(doc, model->journal, services); }

  // A key-down message with these keys down at the message.
  void key_down(int virtual_key, const std::vector<int>& held = {}) {
    // The key state is set before the handler runs because bindings are matched against the keys
    // that are down, not only against the key named by the message. Everything is released again
    // before the tail, so one press cannot affect the next.
    fake.set_message_key_state(virtual_key, true);
    for (int k : held) fake.set_message_key_state(k, true);
    handle_key_down(context, virtual_key);
    for (int k : held) fake.set_message_key_state(k, false);
    fake.set_message_key_state(virtual_key, false);
    tail();
  }
  // The key function's own default binding.
  void press(KeyFunction function) {
    // The binding is looked up at each press, so a test that clears or changes a row of
    // key_bindings affects later presses. Two functions with the same binding are both offered the
    // same key-down.
    const KeyBinding b = binding_of(model->key_bindings, function);
    std::vector<int> held;
    if (b.requires_shift) held.push_back(vk::kShift);
    if (b.requires_ctrl) held.push_back(vk::kControl);
    key_down(b.key_code, held);
  }
  // The tail runs whether or not the identifier was handled, and the handler's own answer is
  // passed back for the test to check.
  bool command(int id) {
    const bool handled = handle_command(context, id);
    tail();
    return handled;
  }

  // A stroke as the mouse leaves it: pen-down points closed by a pen-up point, the recorder's
  // extent at its end, and the button-up's checkpoint.
  void stroke(std::initializer_list<Vec2> points) {
    // The pen flag is 1 on each point but the last, so three points get 1, 1, 0. That closing 0 is
    // what separates one stroke from the next when stepping. Points go in at work.count and
    // overwrite whatever was stepped back beyond it.
    int n = 0;
    for (const Vec2& p : points) {
      const bool last = ++n == static_cast<int>(points.size());
      work.records[work.count++] = {static_cast<std::uint8_t>(last ? 0 : 1), p.x, p.y};
    }
    // The extent is how far step forward may go. Setting it to the new count means strokes stepped
    // back earlier cannot return after a new one is drawn.
    model->recorder.recorded_extent = work.count;
    doc.origin_placed = true;
    services.request_checkpoint();
    tail();
  }
  // Two strokes, five points, in layer 0: the picture most cases start from.
  void picture() {
    // The counts used throughout come from here: 3 + 2 = 5 points, a step back leaves 3, and the
    // first point is (100, 100), up and left of the canvas centre.
    stroke({{100, 100}, {200, 100}, {200, 150}});
    stroke({{300, 200}, {320, 220}});
  }

  // Empty when the window was not fitted at all, which lets a comparison with a Size fail cleanly
  // instead of reading the back of an empty list.
  std::optional<Size> last_fit() const {
    const auto sizes = fake.fitted_sizes();
    if (sizes.empty()) return std::nullopt;
    return sizes.back();
  }
  // The count runs from the start of the rig, so tests with several steps remember it beforehand
  // and compare the difference.
  int beeps() const { return static_cast<int>(fake.sounds().size()); }
  // Reads the first record without looking at the count, so it means something only after a stroke
  // has been recorded.
  Vec2 first() const { return {work.records[0].x, work.records[0].y}; }
  std::string last_box() const {
    const auto boxes = fake.message_boxes();
    return boxes.empty() ? std::string() : boxes.back().text;
  }
  // The file is opened afresh for each read, so this sees what was really written and not the
  // settings in memory. The text "absent" tells a missing key from one with a value.
  std::string menu_value(std::string_view key) {
    return ProfileFile::open(fake.files(), folder / "system.ini").read("menu", key, "absent");
  }
};

// Deriving from Rig gives each TEST_F its own model, fake and folder, and lets the test bodies use
// the helpers without a prefix.
struct Commands : ::testing::Test, Rig {};

// Each case: what to arrange after the picture, and one effect that shows the operation ran.
struct KeyCase {
  KeyFunction function;
  std::function<void(Rig&)> arrange;
  std::function<bool(Rig&)> reached;
};

// Each function is pressed through its default binding, so a row fails if the binding, the
// matching or the operation is wrong. The arrange step puts the state where the effect will show,
// for example by leaving the target mode first.
TEST(CommandsReach, EveryKeyFunctionReachesItsOperation) {
  const auto none = [](Rig&) {};
  const KeyCase cases[] = {
      {F::VertexDisplay, none, [](Rig& r) { return r.model->shell.vertex_display; }},
      {F::FlipHorizontal, none, [](Rig& r) { return r.first().x == 800; }},  // x := (W + 100) - x
      {F::Simplify, none, [](Rig& r) { return r.last_box().starts_with("軽量化"); }},
      {F::Trim, none,
       [](Rig& r) { return r.last_box().starts_with("枠からはみ出した線を削除します"); }},
      {F::FlipVertical, none, [](Rig& r) { return r.first().y == 428; }},  // y := (H + 100) - y
      {F::Enlarge, none, [](Rig& r) { return r.first().x < 100; }},        // away from the centre
      {F::Shrink, none, [](Rig& r) { return r.first().x > 100; }},
      {F::LandscapeLayout, [](Rig& r) { r.model->shell.portrait_mode = true; },
       [](Rig& r) {
         // 900 by 528 agrees with the flips above: x = 100 becomes 800, so W is 800, and y = 100
         // becomes 428, so H is 428, with 100 added to each for the window. The centre used by the
         // turns is therefore (450, 264).
         return !r.model->shell.portrait_mode && r.last_fit() == Size{900, 528};
       }},
      {F::PortraitLayout, none,
       [](Rig& r) {
         return r.model->shell.portrait_mode && r.last_fit() == Size{900, 900};
       }},
      {F::StepBack, none, [](Rig& r) { return r.work.count == 3; }},
      {F::ClearOrRestore, none,
       [](Rig& r) { return r.work.count == 0 && r.model->commands.cleared_count == 5; }},
      {F::MoveUp, none,
       [](Rig& r) {
         // One press moves by 8, and y grows downwards, so up is negative. The move goes into the
         // layer's offset; the points keep their coordinates.
         return r.doc.layer_offset[0] == Vec2{0, -8};
       }},
      {F::MoveDown, none,
       [](Rig& r) {
         return r.doc.layer_offset[0] == Vec2{0, 8};
       }},
      {F::MoveLeft, none,
       [](Rig& r) {
         return r.doc.layer_offset[0] == Vec2{-8, 0};
       }},
      {F::MoveRight, none,
       [](Rig& r) {
         return r.doc.layer_offset[0] == Vec2{8, 0};
       }},
      {F::ShrinkVertically, none, [](Rig& r) { return r.first().x == 100 && r.first().y > 100; }},
      {F::EnlargeVertically, none, [](Rig& r) { return r.first().x == 100 && r.first().y < 100; }},
      {F::ShrinkHorizontally, none, [](Rig& r) { return r.first().x > 100 && r.first().y == 100; }},
      {F::EnlargeHorizontally, none,
       [](Rig& r) { return r.first().x < 100 && r.first().y == 100; }},
      // Up and left of the centre: clockwise on screen goes up, counter-clockwise down.
      {F::RotateStepLeft, none, [](Rig& r) { return r.first().y < 100; }},
      {F::RotateStepRight, none, [](Rig& r) { return r.first().y > 100; }},
      {F::RotateLeft90, none, [](Rig& r) { return r.first().y > 264; }},
      {F::RotateRight90, none, [](Rig& r) { return r.first().x > 450; }},
      // Where it went is said under the canvas, by its full path.
      {F::DumpPoints, none,
       [](Rig& r) {
         // The log is written into the context's folder, here the temporary one. The first line
         // must hold the picture's first point, (100, 100), with its pen flag 1.
         const std::string where = (r.folder / "log.txt").string();
         return r.folder.read("log.txt").starts_with("0 100,100 1\n") &&
                r.model->shell.note.view().ends_with(where);
       }},
      {F::SimplifyCoarse, none, [](Rig& r) { return r.last_box().starts_with("雑に軽量化"); }},
      {F::OriginToTopLeft,
       [](Rig& r) {
         // The marker is moved away first, so finding it at (50, 50) afterwards can only be the
         // work of the key.
         r.doc.origin_marker = {7, 7};
       },
       [](Rig& r) {
         return r.doc.origin_marker == Vec2{50, 50};
       }},
      {F::StepForward, [](Rig& r) { r.work.count = 3; }, [](Rig& r) { return r.work.count == 5; }},
      {F::ConvertToLandscape, [](Rig& r) { r.model->shell.portrait_mode = true; },
       [](Rig& r) { return !r.model->shell.portrait_mode; }},
      {F::ConvertToPortrait, none,
       [](Rig& r) {
         // Converting must change the points as well as the mode; the plain portrait layout key
         // above is checked only for the mode and the window size.
         return r.model->shell.portrait_mode && r.first() != Vec2{100, 100};
       }},
      {F::Fill, none, [](Rig& r) { return r.gesture.tool_mode == ToolMode::Fill; }},
      {F::SelectLayer0, [](Rig& r) { r.command(cmd::kSelectLayer[2]); },
       [](Rig& r) { return r.doc.active_layer == 0 && r.work.count == 5; }},
      {F::SelectLayer1, none, [](Rig& r) { return r.doc.active_layer == 1 && r.work.count == 0; }},
      {F::SelectLayer2, none, [](Rig& r) { return r.doc.active_layer == 2; }},
      {F::ToggleLayer0, none, [](Rig& r) { return r.doc.layer_visible[0] == 0; }},
      {F::ToggleLayer1, none, [](Rig& r) { return r.doc.layer_visible[1] == 0; }},
      {F::ToggleLayer2, none, [](Rig& r) { return r.doc.layer_visible[2] == 0; }},
      {F::SelectLayer3, none, [](Rig& r) { return r.doc.active_layer == 3; }},
      {F::ToggleLayer3, none, [](Rig& r) { return r.doc.layer_visible[3] == 0; }},
      {F::EraseAllLayers, [](Rig& r) { r.fake.queue_message_box_answer(MessageBoxAnswer::Yes); },
       [](Rig& r) { return r.doc.layer_store[0].count == 0 && r.work.count == 0; }},
      {F::TrueUndo,
       [](Rig& r) {
         // Cutting the count to 2 and taking a checkpoint makes an undo step whose earlier state
         // has 5 points. Undo must bring back that state from the journal.
         r.work.count = 2;
         r.services.request_checkpoint();
         r.tail();
       },
       [](Rig& r) { return r.work.count == 5; }},
      {F::OriginToPointer,
       [](Rig& r) {
         // The key takes the pointer position remembered in the gesture, so setting that field is
         // enough; no pointer message has to be sent.
         r.gesture.pointer_window_pos = {321, 123};
       },
       [](Rig& r) {
         return r.doc.origin_marker == Vec2{321, 123};
       }},
      {F::Circle, none, [](Rig& r) { return r.gesture.tool_mode == ToolMode::Circle; }},
      // The two share S: each is checked with the other unbound.
      {F::VerticalHorizontal,
       [](Rig& r) { r.model->key_bindings[table_index(F::Underdrawing)] = {}; },
       [](Rig& r) { return r.gesture.tool_mode == ToolMode::VerticalHorizontal; }},
      {F::Box, none, [](Rig& r) { return r.gesture.tool_mode == ToolMode::Box; }},
      {F::CopyToSlotZero, none, [](Rig& r) { return r.doc.memory_slot[0].count == 5; }},
      {F::PasteSlotZero, [](Rig& r) { save_slot(r.doc, 0); },
       [](Rig& r) { return r.work.count == 10; }},
      {F::NormalLine, [](Rig& r) { r.gesture.tool_mode = ToolMode::Box; },
       [](Rig& r) { return r.gesture.tool_mode == ToolMode::Line; }},
      {F::MovePicture, none, [](Rig& r) { return r.gesture.tool_mode == ToolMode::MovePicture; }},
      {F::Underdrawing,
       [](Rig& r) { r.model->key_bindings[table_index(F::VerticalHorizontal)] = {}; },
       [](Rig& r) { return r.gesture.tool_mode == ToolMode::Underdrawing; }},
  };
  for (const KeyCase& c : cases) {
    // A new rig for each row keeps modes, offsets and unbound keys from leaking into the next
    // case.
    Rig r;
    r.picture();
    c.arrange(r);
    r.press(c.function);
    EXPECT_TRUE(c.reached(r)) << "key function "
                              << kKeyFunctions[table_index(c.function)].name.japanese();
  }
}

TEST(CommandsReach, DrawOutKeysAndLightFillRunNothingHere) {
  // The monitor polls the three draw-outs; ThinFill has no action.
  for (F function : {F::DrawOut, F::ThinFill, F::ResumeDrawOut, F::DrawOutAtSamePlace}) {
    Rig r;
    r.picture();
    // Both values are taken after the picture, since each of its strokes already took an undo
    // step. Comparing with them shows that the press itself added nothing.
    const int repaints = r.fake.repaint_requests();
    const int depth = r.model->journal.depth;
    r.press(function);
    const std::string_view name = kKeyFunctions[table_index(function)].name.japanese();
    EXPECT_EQ(r.beeps(), 0) << name;
    EXPECT_EQ(r.fake.repaint_requests(), repaints) << name;
    EXPECT_EQ(r.model->journal.depth, depth) << name;
    EXPECT_EQ(r.work.count, 5) << name;
    EXPECT_EQ(r.gesture.tool_mode, ToolMode::Line) << name;
  }
}

// The same pattern as KeyCase, but driven by a menu identifier, so the key bindings play no part.
struct MenuCase {
  int id;
  std::function<void(Rig&)> arrange;
  std::function<bool(Rig&)> reached;
};

// Returns the single commands as written rows, then adds rows in loops for the numbered groups.
// The closures capture by value because they run after this function has returned, when its loop
// variables and save_dat are gone.
std::vector<MenuCase> menu_cases() {
  const auto none = [](Rig&) {};
  // Saves through the real command, so that the load and append cases read a file the program
  // itself wrote, holding the picture's five points.
  const auto save_dat = [](Rig& r) {
    r.fake.queue_save_file_answer((r.folder / "a.dat").string());
    r.command(cmd::kSaveFile);
  };
  std::vector<MenuCase> cases = {
      {cmd::kSaveFile, [](Rig& r) { r.fake.queue_save_file_answer((r.folder / "a.dat").string()); },
       [](Rig& r) { return r.folder.exists("a.dat"); }},
      {cmd::kLoadFile,
       [=](Rig& r) {
         // The file holds 5 points and the buffer is then cut to 1, so getting 5 back proves the
         // load. The cut also counts as an unsaved change, so the load asks first and the Discard
         // answer has to be waiting.
         save_dat(r);
         r.work.count = 1;
         r.fake.queue_message_box_answer(MessageBoxAnswer::Discard);  // the point cut off
         r.fake.queue_open_file_answer((r.folder / "a.dat").string());
       },
       [](Rig& r) { return r.work.count == 5; }},
      {cmd::kAppendFile,
       [=](Rig& r) {
         // The buffer is left as saved, so no question about unsaved changes needs an answer, and
         // appending the file to the same picture gives 5 + 5 = 10.
         save_dat(r);
         r.fake.queue_open_file_answer((r.folder / "a.dat").string());
       },
       [](Rig& r) { return r.work.count == 10; }},
      {cmd::kShowAllLayers,
       [](Rig& r) {
         r.doc.layer_visible = {0, 0, 1, 0};
       },
       [](Rig& r) {
         return r.doc.layer_visible == std::array<std::uint8_t, 4>{1, 1, 1, 1};
       }},
      {cmd::kHideAllLayers, none,
       [](Rig& r) {
         return r.doc.layer_visible == std::array<std::uint8_t, 4>{0, 0, 0, 0};
       }},
      {cmd::kInvertLayers,
       [](Rig& r) {
         r.doc.layer_visible = {1, 0, 1, 0};
       },
       [](Rig& r) {
         return r.doc.layer_visible == std::array<std::uint8_t, 4>{0, 1, 0, 1};
       }},
      {cmd::kMergeVisibleLayers,
       [](Rig& r) {
         // One point in layer 1 is enough to show both halves of the merge: the active layer grows
         // from 5 to 6 points and the source layer ends up empty.
         r.doc.layer_store[1].records[0] = {0, 1, 1};
         r.doc.layer_store[1].count = 1;
       },
       [](Rig& r) { return r.work.count == 6 && r.doc.layer_store[1].count == 0; }},
      {cmd::kBakeMove,
       [](Rig& r) {
         // Baking moves the offset into the points: x = 100 with offset 10 becomes 110, and the
         // offset returns to zero so that the picture stays where it was seen.
         r.doc.layer_offset[0] = {10, 0};
       },
       [](Rig& r) { return r.first().x == 110 && r.doc.layer_offset[0] == Vec2{}; }},
      {cmd::kDebugSpeed, none, [](Rig& r) { return r.model->settings.wait_ms == 1000; }},
      {cmd::kSubdivideOn, none, [](Rig& r) { return r.model->settings.subdivide.load(); }},
      {cmd::kSubdivideOff, [](Rig& r) { r.model->settings.subdivide = true; },
       [](Rig& r) { return !r.model->settings.subdivide; }},
  };
  for (int slot = 0; slot < kSlotCount; ++slot) {
    cases.push_back(
        {cmd::kMemorySave[slot], none, [=](Rig& r) { return r.doc.memory_slot[slot].count == 5; }});
    // The slot is filled directly with the five points and the buffer cut to 1, so the load has
    // something to restore and an unsaved change to ask about. The layer store is checked too,
    // because a load must also be committed by the checkpoint.
    cases.push_back({cmd::kMemoryLoad[slot],
                     [=](Rig& r) {
                       save_slot(r.doc, slot);
                       r.work.count = 1;
                       r.fake.queue_message_box_answer(MessageBoxAnswer::Discard);
                     },
                     [](Rig& r) { return r.work.count == 5 && r.doc.layer_store[0].count == 5; }});
    cases.push_back(
        {cmd::kMemoryAppend[slot], [=](Rig& r) { save_slot(r.doc, slot); },
         [](Rig& r) { return r.work.count == 10 && r.doc.layer_store[0].count == 10; }});
  }
  // The order must follow the rows of cmd::kToolModes, since the loop below pairs the two by
  // index.
  constexpr ToolMode kModes[] = {ToolMode::Line,
                                 ToolMode::Fill,
                                 ToolMode::Box,
                                 ToolMode::Circle,
                                 ToolMode::VerticalHorizontal,
                                 ToolMode::MovePicture};
  for (int row = 0; row < 6; ++row) {
    // Underdrawing is not among the six targets, so starting from it makes each row, including
    // Line, show a real change of mode.
    cases.push_back({cmd::kToolModes[row],
                     [](Rig& r) { r.gesture.tool_mode = ToolMode::Underdrawing; },
                     [=](Rig& r) { return r.gesture.tool_mode == kModes[row]; }});
  }
  for (int layer = 0; layer < kLayerCount; ++layer) {
    // Another layer is selected first, as layer 0 is active from the start and choosing it would
    // show nothing. The remainder wraps the last layer round to layer 0.
    cases.push_back({cmd::kSelectLayer[layer],
                     [=](Rig& r) { r.command(cmd::kSelectLayer[(layer + 1) % kLayerCount]); },
                     [=](Rig& r) { return r.doc.active_layer == layer; }});
    cases.push_back(
        {cmd::kToggleLayer[layer], none, [=](Rig& r) { return r.doc.layer_visible[layer] == 0; }});
  }
  // Eraser sizes and speeds both have six rows, so one loop serves them. The setting must hold the
  // table's value for the row, not the row number.
  for (int row = 0; row < 6; ++row) {
    cases.push_back({cmd::kEraserSizes[row], none, [=](Rig& r) {
                       return r.model->settings.eraser_half_size == kEraserTable[row];
                     }});
    cases.push_back({cmd::kSpeeds[row], none,
                     [=](Rig& r) { return r.model->settings.wait_ms == kSpeedTable[row]; }});
  }
  for (int row = 0; row < 4; ++row) {
    cases.push_back({cmd::kHatchDensities[row], none,
                     [=](Rig& r) { return r.model->settings.hatch_divisor == kHatchTable[row]; }});
    cases.push_back({cmd::kRotationSteps[row], none, [=](Rig& r) {
                       return r.model->settings.rotation_step == kRotationTable[row];
                     }});
  }
  return cases;
}

TEST(CommandsReach, EveryMenuCommandReachesItsOperation) {
  for (const MenuCase& c : menu_cases()) {
    Rig r;
    r.picture();
    c.arrange(r);
    // The return value is checked apart from the effect: a command that did its work but reported
    // itself as unhandled would still fail here.
    EXPECT_TRUE(r.command(c.id)) << c.id;
    EXPECT_TRUE(c.reached(r)) << "command " << c.id;
  }
}

// The installation's sample opens as a new drawing: its points, no name, nothing unsaved; without
// one installed the line under the canvas says so.
TEST_F(Commands, TheSampleOpensAsANewDrawing) {
  // No sample path has been set in the context yet, so the command has nothing to open and leaves
  // its note.
  command(cmd::kOpenSample);
  EXPECT_EQ(model->shell.note.view(), kNoSampleNote.japanese());
  auto layers = std::make_unique<std::array<PointList, kLayerCount>>();
  (*layers)[1].records[0] = {1, 10, 10};
  (*layers)[1].records[1] = {0, 30, 10};
  (*layers)[1].count = 2;
  {
    // The inner block closes the stream before the command runs, so the buffered bytes are in the
    // file by the time it is opened for reading.
    std::ofstream out(folder / "sample.srm", std::ios::binary);
    write_drawing_file(out, *layers);
  }
  context.sample_drawing = folder / "sample.srm";
  command(cmd::kOpenSample);
  EXPECT_EQ(doc.layer_store[1].count, 2);
  EXPECT_EQ(model->saved_drawing.name, "");
  EXPECT_EQ(model->file_dialog.file_name, "") << "a save never aims at the installed file";
  // Unsaved changes are found by comparing prints of the layers with those kept at the last save,
  // so equal prints mean that quitting or loading has nothing to ask about.
  EXPECT_EQ(layer_prints(doc), model->saved_drawing.saved) << "nothing to save yet";
}

TEST_F(Commands, TheWindowsOwnAndUnknownIdentifiersAreNotHandled) {
  picture();
  // About and Quit are real menu identifiers, yet handle_command must return false for them,
  // leaving them to its caller. The checks below show that nothing else happened on the way.
  for (int id : {cmd::kAbout, cmd::kQuit, 0, 32771, 32830}) {
    EXPECT_FALSE(command(id)) << id;
  }
  EXPECT_EQ(beeps(), 0);
  EXPECT_TRUE(fake.about_dialogs().empty());
  EXPECT_EQ(work.count, 5);
}

// Each case: the menu item, its row, its popup, the popup's item count and its settings key.
struct SettingCase {
  int id;
  int row;
  int top;
  int count;
  std::string_view key;
  // Speeds and subdivision must ask for a repaint; eraser size, hatch density and rotation step
  // must not.
  bool repaints;
};

TEST_F(Commands, SettingsCommandsCheckTheirItemAndWriteTheRow) {
  // The rows run one after another on the same rig. Speed 5 follows speed 0 and Off follows On, so
  // the second of each pair also has to remove the mark the first one set.
  const SettingCase cases[] = {
      {cmd::kEraserSizes[4], 4, popup::kEraser, 6, kEraserKey, false},
      {cmd::kHatchDensities[0], 0, popup::kHatch, 4, kHatchKey, false},
      {cmd::kRotationSteps[3], 3, popup::kRotation, 4, kRotationKey, false},
      {cmd::kSpeeds[0], 0, popup::kSpeed, 6, kSpeedKey, true},  // "200fps" heads the menu
      {cmd::kSpeeds[5], 5, popup::kSpeed, 6, kSpeedKey, true},
      {cmd::kSubdivideOn, 1, popup::kSubdivide, 2, kSubdivideKey, true},
      {cmd::kSubdivideOff, 0, popup::kSubdivide, 2, kSubdivideKey, true},
  };
  for (const SettingCase& c : cases) {
    const int sounds = beeps();
    const int repaints = fake.repaint_requests();
    EXPECT_TRUE(command(c.id));
    EXPECT_EQ(beeps(), sounds + 1) << c.id;
    EXPECT_EQ(fake.repaint_requests() > repaints, c.repaints) << c.id;
    // The whole popup is walked, not just the chosen row, so a mark left on an old item is caught.
    for (int i = 0; i < c.count; ++i) {
      EXPECT_EQ(fake.menu_mark({c.top, i}), i == c.row ? MenuMark::Checked : MenuMark::Plain)
          << c.id << " item " << i;
    }
    // The file holds the row number and not the setting's value: the first speed is written as
    // "0". Reordering a table would therefore change what a stored file means.
    EXPECT_EQ(menu_value(c.key), std::to_string(c.row)) << c.id;
  }
  EXPECT_EQ(model->journal.depth, 0) << "settings take no undo step";
}

// The item of the menu bar that a path of positions leads to, or none.
const MenuItem* menu_item_at(const std::vector<int>& path) {
  std::span<const MenuItem> items = menu_bar(Language::Japanese);
  const MenuItem* item = nullptr;
  for (int position : path) {
    if (position < 0 || position >= static_cast<int>(items.size())) return nullptr;
    item = &items[static_cast<std::size_t>(position)];
    items = item->items;
  }
  return item;
}

// Checks the link in the other direction: the position that got the check mark is looked up in the
// menu itself, and the item there must carry the identifier that was sent. This catches marks and
// menu rows that have drifted apart.
TEST_F(Commands, EveryChoiceChecksTheItemThatChoseIt) {
  std::vector<int> choices = {cmd::kSubdivideOn, cmd::kSubdivideOff};
  for (const auto& group :
       {std::span<const int>(cmd::kEraserSizes), std::span<const int>(cmd::kHatchDensities),
        std::span<const int>(cmd::kRotationSteps), std::span<const int>(cmd::kSpeeds),
        std::span<const int>(cmd::kSelectLayer), std::span<const int>(cmd::kToggleLayer)}) {
    choices.insert(choices.end(), group.begin(), group.end());
  }
  command(cmd::kHideAllLayers);  // so that each toggle shows its layer and checks it
  for (int id : choices) {
    // The log keeps growing over the loop, so only the entries added after this point belong to
    // the current command.
    const std::size_t before = fake.menu_mark_log().size();
    command(id);
    const auto log = fake.menu_mark_log();
    std::vector<std::vector<int>> checked;
    // Entries that remove a mark are skipped, since a choice within a group also clears its
    // neighbours. Exactly one set mark must remain.
    for (std::size_t i = before; i < log.size(); ++i) {
      if (log[i].checked) checked.push_back(log[i].path);
    }
    ASSERT_EQ(checked.size(), 1u) << id;
    const MenuItem* item = menu_item_at(checked[0]);
    ASSERT_NE(item, nullptr) << id;
    EXPECT_EQ(item->kind, MenuItemKind::Command) << id;
    EXPECT_EQ(item->command, id);
  }
}

TEST_F(Commands, TheDebugSpeedIsDisabledAndLeavesNoTrace) {
  // Index 6 comes right after the six ordinary speeds at 0 to 5, so it has no row in the table
  // that is written to the settings file.
  const MenuItem& debug = menu_bar(Language::Japanese)[popup::kSpeed].items[6];
  EXPECT_EQ(debug.command, cmd::kDebugSpeed);
  EXPECT_TRUE(debug.disabled);
  // Choosing an ordinary speed first gives the debug speed an earlier mark and a stored row that
  // it could wrongly disturb.
  command(cmd::kSpeeds[2]);
  const auto marks = fake.menu_mark_log().size();
  // The item is disabled in the menu, but the command is still handled when it is sent directly.
  // It changes the wait in memory only, and beeps once like the speed before it.
  EXPECT_TRUE(command(cmd::kDebugSpeed));
  EXPECT_EQ(model->settings.wait_ms, 1000);
  EXPECT_EQ(beeps(), 2);
  EXPECT_EQ(fake.menu_mark_log().size(), marks) << "no check mark";
  EXPECT_EQ(fake.menu_mark({popup::kSpeed, 2}), MenuMark::Checked) << "the old mark stays";
  EXPECT_EQ(menu_value(kSpeedKey), "2") << "nothing written";
}

// Both functions on S run for one key-down, hence two beeps, with VerticalHorizontal first.
// Starting in Underdrawing, the first sets VerticalHorizontal and the second returns to
// Underdrawing; in the opposite order the mode would end as VerticalHorizontal.
TEST_F(Commands, SPressedInAnyModeEndsInUnderdrawingWithTwoBeeps) {
  for (ToolMode from :
       {ToolMode::Line, ToolMode::VerticalHorizontal, ToolMode::Underdrawing, ToolMode::Box}) {
    gesture.tool_mode = from;
    const int sounds = beeps();
    const int repaints = fake.repaint_requests();
    key_down('S');
    EXPECT_EQ(gesture.tool_mode, ToolMode::Underdrawing) << static_cast<int>(from);
    EXPECT_EQ(beeps(), sounds + 2) << static_cast<int>(from);
    EXPECT_GT(fake.repaint_requests(), repaints);
  }
}

TEST_F(Commands, ModeChangesKeepTheGestureUnderWay) {
  // Sets up a drag already in progress, so the checks at the end can tell whether a mode key reset
  // the button or the starting point.
  gesture.tool_mode = ToolMode::Box;
  gesture.button_held = true;
  gesture.gesture_start = {60, 70};
  key_down('C');  // "円" from Box goes to Circle, not back to Line
  EXPECT_EQ(gesture.tool_mode, ToolMode::Circle);
  key_down('C');
  EXPECT_EQ(gesture.tool_mode, ToolMode::Line);
  EXPECT_TRUE(gesture.button_held);
  EXPECT_EQ(gesture.gesture_start, (Point{60, 70}));
}

TEST_F(Commands, StepsGoByWholeStrokesWithinTheRecordedExtent) {
  // Strokes of 3, 2 and 4 points put the stroke ends at 3, 5 and 9. Two steps back go from 9 to 5
  // to 3, and the steps forward return through 5 to 9.
  stroke({{100, 100}, {110, 100}, {120, 100}});
  stroke({{100, 200}, {110, 200}});
  stroke({{100, 300}, {110, 300}, {120, 300}, {130, 300}});
  const int depth = model->journal.depth;
  press(F::StepBack);
  press(F::StepBack);
  EXPECT_EQ(work.count, 3) << "only the first stroke";
  press(F::StepForward);
  EXPECT_EQ(work.count, 5) << "the first two strokes";
  EXPECT_EQ(doc.layer_store[0].count, 5) << "committed by the checkpoint";
  // Two steps back and one forward are three edits, so each can be undone on its own.
  EXPECT_EQ(model->journal.depth, depth + 3) << "one step each";
  press(F::StepForward);
  press(F::StepForward);
  EXPECT_EQ(work.count, 9) << "never beyond the extent";
  EXPECT_EQ(beeps(), 0);

  // Back past the first stroke: the list is empty, the next stroke places a new origin, and
  // one more step back only beeps.
  press(F::StepBack);
  press(F::StepBack);
  press(F::StepBack);
  EXPECT_EQ(work.count, 0);
  EXPECT_FALSE(doc.origin_placed);
  press(F::StepBack);
  EXPECT_EQ(work.count, 0);
  EXPECT_EQ(beeps(), 1);
}

TEST_F(Commands, StepBackTakesAWholeFillAtOnce) {
  stroke({{100, 100}, {110, 100}});
  // A hatch fill left many strokes behind the count the tools remembered.
  for (int i = 0; i < 4; ++i) stroke({{200.0 + i, 200}, {260.0 + i, 200}});
  // Sets by hand what a fill leaves behind. The buffer now holds 2 + 4 × 2 = 10 points; an
  // ordinary step back would stop at 8, but the remembered count takes it straight to 2.
  gesture.fill_was_last = true;
  gesture.count_before_fill = 2;
  press(F::StepBack);
  EXPECT_EQ(work.count, 2);
  // The flag must be used up by this step, otherwise a later step back would jump to the old
  // remembered count again.
  EXPECT_FALSE(gesture.fill_was_last);
  EXPECT_TRUE(doc.origin_placed);
  stroke({{300, 300}, {310, 300}, {320, 300}});
  press(F::StepBack);
  EXPECT_EQ(work.count, 2) << "a stroke after the fill goes alone";
}

TEST_F(Commands, ClearTwiceRestoresAndTrueUndoRevertsTheClear) {
  press(F::ClearOrRestore);  // right after start-up: nothing to clear, nothing to restore
  EXPECT_EQ(work.count, 0);
  EXPECT_FALSE(doc.origin_placed);

  picture();
  press(F::ClearOrRestore);
  EXPECT_EQ(work.count, 0);
  EXPECT_FALSE(doc.origin_placed);
  // Clearing also ends the extent, so step forward stays at 0. The way back is the clear key
  // itself, which uses the remembered cleared count.
  press(F::StepForward);
  EXPECT_EQ(work.count, 0) << "the cleared strokes are not stepped forward";
  press(F::ClearOrRestore);
  EXPECT_EQ(work.count, 5);
  EXPECT_TRUE(doc.origin_placed);
  EXPECT_EQ(first(), (Vec2{100, 100}));
  // Restoring must bring back the extent along with the count: the step back goes to 3 and the
  // step forward can reach 5 again.
  press(F::StepBack);
  press(F::StepForward);
  EXPECT_EQ(work.count, 5) << "the restored strokes step as before";

  press(F::ClearOrRestore);
  // Undo goes through the journal and not through the cleared count, so the committed layer store
  // must have its five points again as well.
  press(F::TrueUndo);  // "真戻し" takes back the second clear
  EXPECT_EQ(work.count, 5);
  EXPECT_EQ(doc.layer_store[0].count, 5);
}

TEST_F(Commands, EraseAllAsksAndTrueUndoBringsTheLayersBack) {
  picture();
  // Points in two different layers, 5 in layer 0 and 2 in the active layer 2, let the undo below
  // show that it restores more than the work buffer.
  command(cmd::kSelectLayer[2]);
  stroke({{400, 300}, {410, 310}});
  const int depth = model->journal.depth;

  const int repaints = fake.repaint_requests();
  fake.queue_message_box_answer(MessageBoxAnswer::No);
  press(F::EraseAllLayers);
  const auto box = fake.message_boxes().back();
  EXPECT_EQ(box.text, "全レイヤー削除します。この処理は戻れません\nそれでもいいですか？");
  EXPECT_EQ(box.caption, "注意");
  EXPECT_EQ(box.buttons, MessageBoxButtons::YesNo);
  EXPECT_EQ(box.icon, MessageBoxIcon::Information);
  EXPECT_EQ(box.owner, MessageBoxOwner::MainWindow);
  EXPECT_EQ(work.count, 2);
  EXPECT_EQ(model->journal.depth, depth) << "No takes no step";
  // A repaint is requested even after No, although the picture is unchanged and no undo step was
  // taken.
  EXPECT_GT(fake.repaint_requests(), repaints);

  fake.queue_message_box_answer(MessageBoxAnswer::Yes);
  press(F::EraseAllLayers);
  for (const PointList& store : doc.layer_store) EXPECT_EQ(store.count, 0);
  EXPECT_EQ(work.count, 0);

  // One undo step covers the whole erase: both layer stores and the active layer's work buffer
  // come back together.
  press(F::TrueUndo);
  EXPECT_EQ(work.count, 2);
  EXPECT_EQ(doc.layer_store[0].count, 5);
  EXPECT_EQ(doc.layer_store[2].count, 2);
}

TEST_F(Commands, EachAutoRepeatOfUpMovesTheLayerWithItsOwnStep) {
  picture();
  const int depth = model->journal.depth;
  fake.set_message_key_state(vk::kUp, true);
  for (int repeat = 1; repeat <= 3; ++repeat) {
    // Calls the handler directly because key_down would release Up between messages, and
    // auto-repeat sends further key-downs while the key stays held. It also leaves room to see the
    // pending checkpoint before tail takes it.
    handle_key_down(context, vk::kUp);
    EXPECT_TRUE(model->shell.checkpoint_pending) << repeat;
    tail();
    // The offsets add up to -8, -16 and -24, with one undo step for each repeat.
    EXPECT_EQ(doc.layer_offset[0], (Vec2{0, -8.0 * repeat}));
    EXPECT_EQ(model->journal.depth, depth + repeat);
  }
}

TEST_F(Commands, CtrlThenUpRunsOnlyTheStepTurn) {
  picture();
  // Pressing a modifier sends a key-down of its own, which also goes through the binding search.
  // It must match nothing while no other key is held.
  key_down(vk::kControl);  // Ctrl's own key-down: Up is not down yet
  EXPECT_EQ(first(), (Vec2{100, 100}));
  EXPECT_EQ(fake.repaint_requests(), 0);
  // A binding without Ctrl must not match while Ctrl is down. If it did, this one key-down would
  // both turn the picture and move the layer.
  key_down(vk::kUp, {vk::kControl});
  EXPECT_EQ(doc.layer_offset[0], Vec2{}) << "not \"全移動↑\"";
  EXPECT_LT(first().y, 100) << "\"回5←\"";
  EXPECT_NE(first().x, 100);
}

TEST_F(Commands, ShiftPressedWhileAKeyIsHeldRunsItsShiftedFunction) {
  picture();
  fake.set_message_key_state(vk::kUp, true);
  // The message names Shift, yet the function runs because Up is found held at that moment. The
  // top point moves down towards the centre at y = 264, and the plain move of the layer must not
  // run as well.
  key_down(vk::kShift);  // Up held, Shift pressed: "縦縮小"
  EXPECT_GT(first().y, 100);
  EXPECT_EQ(doc.layer_offset[0], Vec2{});
}

TEST_F(Commands, TheHomeKeyAsksToResetWhateverShiftAndCtrlDo) {
  // The four combinations of Shift and Ctrl show that Home is not matched by modifiers as the
  // bound functions are.
  const std::vector<int> held[] = {{}, {vk::kShift}, {vk::kControl}, {vk::kShift, vk::kControl}};
  for (const auto& keys : held) {
    const auto asked = fake.message_boxes().size();
    fake.set_message_key_state(kHome, true);
    for (int k : keys) fake.set_message_key_state(k, true);
    handle_key_down(context, kHome);
    for (int k : keys) fake.set_message_key_state(k, false);
    // Exactly one more box for each press, so Home neither stays silent nor asks twice under any
    // combination.
    ASSERT_EQ(fake.message_boxes().size(), asked + 1);
    EXPECT_EQ(fake.message_boxes().back().text, kResetQuestion.japanese());
  }
  EXPECT_FALSE(folder.exists("system.ini")) << "answered No";

  // Only a Yes writes the two files; the earlier presses, with no answer queued, left the folder
  // without system.ini.
  fake.queue_message_box_answer(MessageBoxAnswer::Yes);
  fake.set_message_key_state(vk::kShift, true);
  handle_key_down(context, kHome);
  EXPECT_TRUE(folder.exists("system.ini"));
  EXPECT_TRUE(folder.exists("key.ini"));
}

TEST_F(Commands, LayoutKeysSwitchOnlyFromTheOtherLayout) {
  press(F::LandscapeLayout);  // already landscape
  EXPECT_EQ(beeps(), 0);
  EXPECT_TRUE(fake.fitted_sizes().empty());
  press(F::PortraitLayout);
  // The second press finds the layout already in place, so there is still one beep and one fitted
  // size.
  press(F::PortraitLayout);
  EXPECT_EQ(beeps(), 1);
  ASSERT_EQ(fake.fitted_sizes().size(), 1u);
  press(F::LandscapeLayout);
  EXPECT_EQ(fake.fitted_sizes().back(), (Size{900, 528}));
  EXPECT_FALSE(model->shell.portrait_mode);
}

// The strokes stepped back stay beyond the count only for the picture they belong to.
TEST_F(Commands, EditsEndWhatStepForwardCanBringBack) {
  picture();
  save_slot(doc, 0);
  press(F::StepBack);  // the second stroke steps back: count 3, extent 5

  // A paste ends the extent at its own end: step forward neither drops the pasted points nor
  // brings back the old ones over them.
  press(F::PasteSlotZero);
  EXPECT_EQ(work.count, 8);
  press(F::StepForward);
  EXPECT_EQ(work.count, 8);

  // A transform: the stepped-back stroke would come back untransformed.
  press(F::StepBack);
  press(F::StepBack);
  ASSERT_EQ(work.count, 3);
  press(F::FlipHorizontal);
  // The flip changed only the 3 points in use, so the extent must have been drawn in to 3 as well.
  press(F::StepForward);
  EXPECT_EQ(work.count, 3);
}

TEST_F(Commands, DeclinedOrFailedEditsKeepTheSteppedBackStrokes) {
  picture();
  // Leaves 3 points in use and an extent of 5. None of the three presses that follow changes a
  // point, so the last step forward must still reach 5.
  press(F::StepBack);
  fake.queue_message_box_answer(MessageBoxAnswer::No);
  press(F::Trim);      // trimming declined
  press(F::Simplify);  // nothing to simplify
  press(F::MoveUp);    // a move changes no point
  press(F::StepForward);
  EXPECT_EQ(work.count, 5);
}

// Another picture in the work buffer: what lies beyond its count is an earlier picture's.
struct Replacement {
  const char* name;
  std::function<void(Rig&)> arrange;  // before the step back or the clear
  std::function<void(Rig&)> replace;
};

std::vector<Replacement> replacements() {
  const auto none = [](Rig&) {};
  return {
      {"menu select", none, [](Rig& r) { r.command(cmd::kSelectLayer[1]); }},
      {"key select", none, [](Rig& r) { r.key_down('2'); }},  // "選レイヤ１"
      {"memory load",
       [](Rig& r) {
         // The slot gets two points of its own, different from the picture, so the load really
         // replaces what is shown.
         r.doc.memory_slot[3].records[0] = {1, 5, 5};
         r.doc.memory_slot[3].records[1] = {0, 6, 6};
         r.doc.memory_slot[3].count = 2;
       },
       [](Rig& r) {
         r.fake.queue_message_box_answer(MessageBoxAnswer::Discard);  // the unsaved picture
         r.command(cmd::kMemoryLoad[3]);
       }},
      {"file load",
       [](Rig& r) {
         // Not the picture stepped back to: a load of the same points changes nothing.
         r.doc.work_buffer.count = 2;
         // The saved file holds only the first 2 points; the count is then set back to 5, so that
         // the load brings in a different picture and has unsaved work to ask about.
         r.fake.queue_save_file_answer((r.folder / "one.dat").string());
         r.command(cmd::kSaveFile);
         r.doc.work_buffer.count = 5;
       },
       [](Rig& r) {
         r.fake.queue_message_box_answer(MessageBoxAnswer::Discard);
         r.fake.queue_open_file_answer((r.folder / "one.dat").string());
         r.command(cmd::kLoadFile);
       }},
      {"erase all", none,
       [](Rig& r) {
         r.fake.queue_message_box_answer(MessageBoxAnswer::Yes);
         r.press(F::EraseAllLayers);
       }},
  };
}

TEST(CommandsExtent, ANewPictureEndsWhatStepForwardReaches) {
  for (const Replacement& c : replacements()) {
    Rig r;
    r.picture();
    c.arrange(r);
    r.press(F::StepBack);  // count 3, extent 5
    c.replace(r);
    // The count is read after the replacement because it differs from row to row: 0 after
    // selecting the empty layer 1, 2 after the memory load. An extent left at 5 would let step
    // forward show points of the earlier picture.
    const int count = r.work.count;
    r.press(F::StepForward);
    EXPECT_EQ(r.work.count, count) << c.name;
  }
}

TEST(CommandsExtent, ANewPictureForgetsTheClearedCount) {
  for (const Replacement& c : replacements()) {
    Rig r;
    r.picture();
    c.arrange(r);
    // Clearing remembers 5 points to restore. Each replacement must set that number to 0, or the
    // next clear key on an empty picture would bring old records back.
    r.press(F::ClearOrRestore);  // cleared 5
    c.replace(r);
    EXPECT_EQ(r.model->commands.cleared_count, 0) << c.name;
  }
  // So the clear key on the empty layer just selected restores nothing of the old one.
  Rig r;
  r.picture();
  r.press(F::ClearOrRestore);
  r.key_down('2');
  r.press(F::ClearOrRestore);
  EXPECT_EQ(r.work.count, 0);
  // The layer is checked too, so that the empty buffer is known to belong to layer 1 and not to
  // the cleared layer 0.
  EXPECT_EQ(r.doc.active_layer, 1);
}

TEST_F(Commands, TrueUndoStartsANewPictureOnlyWhenItUndoes) {
  picture();
  press(F::ClearOrRestore);
  press(F::TrueUndo);  // takes back the clear
  EXPECT_EQ(work.count, 5);
  // An undo that succeeds counts as a new picture, so the remembered clear is dropped together
  // with the clear it took back.
  EXPECT_EQ(model->commands.cleared_count, 0);
  press(F::StepBack);
  // Emptying the journal forces the refusal. The stroke stepped back just before lies between 3
  // and the extent of 5, and it must still be there after the refused undo.
  model->journal.clear();
  press(F::TrueUndo);  // nothing to undo: "やらんぞ"
  EXPECT_EQ(last_box(), kUndoRefusalText.japanese());
  press(F::StepForward);
  EXPECT_EQ(work.count, 5) << "the refused undo kept the stroke to step forward";
}

}  // namespace
}  // namespace sorami
