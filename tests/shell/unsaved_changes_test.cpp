// Nothing lost without asking: the quit and the window's close ask before unsaved changes go,
// and the autosave keeps them through a crash until the next start offers them back.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <system_error>

#include "app_driver.h"
#include "commands/command_texts.h"
#include "commands/menu_bar.h"
#include "shell/app.h"
#include "storage/autosave.h"

namespace sorami {
namespace {

AppOptions polled_monitor() {
  AppOptions options;
  options.monitor_thread = false;
  return options;
}

struct UnsavedChangesTest : ::testing::Test {
  InFreshFolder folder{"sorami_unsaved"};
  // A platform of its own for each run of the program, as each start of it has.
  std::unique_ptr<FakePlatform> platform;
  std::unique_ptr<App> app;

  UnsavedChangesTest() { folder.write("wav/beep1.wav", std::string(64, 'w')); }

  FakePlatform& fake() { return *platform; }
  // Starts the program (with the answers queued first for what start-up asks) and runs the
  // scenario as its event loop; the window is destroyed unasked at its end if it is still
  // open, as a signal destroys it.
  void run(const std::function<void()>& scenario,
           std::initializer_list<MessageBoxAnswer> start_answers = {}) {
    app.reset();
    platform = std::make_unique<FakePlatform>();
    for (const MessageBoxAnswer answer : start_answers) fake().queue_message_box_answer(answer);
    app = std::make_unique<App>(fake(), polled_monitor());
    fake().on_event_loop([&] {
      scenario();
      if (fake().window_open()) fake().destroy_main_window();
    });
    EXPECT_EQ(app->run(), 0);
  }
  Model& model() { return app->model(); }
  void stroke(int y) {
    send(fake(), MessageKind::ButtonDown, 100, y);
    fake().advance_ms(20);
    send(fake(), MessageKind::PointerMove, 140, y);
    send(fake(), MessageKind::ButtonUp, 140, y);
  }
  std::size_t save_questions() {
    std::size_t n = 0;
    for (const auto& box : fake().message_boxes()) {
      n += box.buttons == MessageBoxButtons::SaveDiscardCancel;
    }
    return n;
  }
  bool autosave_there() const { return std::filesystem::exists(folder.folder() / kAutosaveFile); }
};

// Each case: how the user closes, the answer to the question (and to the save dialog), and
// whether the window goes.
struct CloseCase {
  const char* what;
  std::function<void(FakePlatform&)> close;
  MessageBoxAnswer answer;
  bool save_dialog_answered;
  bool closes;
};

TEST_F(UnsavedChangesTest, QuitAndCloseAskBeforeUnsavedChangesGo) {
  const auto quit = [](FakePlatform& f) { command(f, cmd::kQuit); };
  const auto close = [](FakePlatform& f) { send(f, MessageKind::CloseRequested); };
  const CloseCase cases[] = {
      {"quit, cancel", quit, MessageBoxAnswer::Cancel, false, false},
      {"close, cancel", close, MessageBoxAnswer::Cancel, false, false},
      {"quit, discard", quit, MessageBoxAnswer::Discard, false, true},
      {"close, discard", close, MessageBoxAnswer::Discard, false, true},
      {"close, save", close, MessageBoxAnswer::Save, true, true},
      {"close, save cancelled", close, MessageBoxAnswer::Save, false, false},
  };
  for (const CloseCase& c : cases) {
    bool closed = false;
    run([&] {
      stroke(100);
      fake().queue_message_box_answer(c.answer);
      if (c.save_dialog_answered) {
        fake().queue_save_file_answer((folder.folder() / "kept.srm").string());
      } else {
        fake().queue_save_file_answer(std::nullopt);
      }
      c.close(fake());
      closed = !fake().window_open();
    });
    EXPECT_EQ(closed, c.closes) << c.what;
    EXPECT_EQ(save_questions(), 1u) << c.what;
    EXPECT_EQ(std::filesystem::exists(folder.folder() / "kept.srm"), c.save_dialog_answered)
        << c.what;
    // Kept changes stay in the autosave when a signal ends the program after all.
    EXPECT_EQ(autosave_there(), !c.closes) << c.what;
    std::filesystem::remove(folder.folder() / "kept.srm");
    std::filesystem::remove(folder.folder() / kAutosaveFile);
  }
}

TEST_F(UnsavedChangesTest, ADrawingWithoutChangesClosesUnasked) {
  run([&] {
    send(fake(), MessageKind::CloseRequested);
    EXPECT_FALSE(fake().window_open());
  });
  EXPECT_EQ(save_questions(), 0u);
  EXPECT_FALSE(autosave_there());
}

TEST_F(UnsavedChangesTest, LoadingOverUnsavedChangesAsksFirst) {
  run([&] {
    stroke(100);
    fake().queue_message_box_answer(MessageBoxAnswer::Cancel);
    command(fake(), cmd::kLoadFile);
    EXPECT_EQ(save_questions(), 1u);
    EXPECT_TRUE(fake().file_dialogs().empty()) << "cancelled before the open dialog";
    EXPECT_GT(model().document.work_buffer.count, 0);
    fake().queue_message_box_answer(MessageBoxAnswer::Discard);
  });
}

// A kill after changes leaves them in the autosave; the next start offers them back.
TEST_F(UnsavedChangesTest, TheAutosaveKeepsChangesUntilTheNextStart) {
  run([&] {
    stroke(100);
    EXPECT_TRUE(autosave_there()) << "written at the stroke's end";
    EXPECT_TRUE(model().saved_drawing.changed);
  });
  ASSERT_TRUE(autosave_there());
  for (const MessageBoxAnswer answer : {MessageBoxAnswer::Yes, MessageBoxAnswer::No}) {
    int restored = -1;
    run([&] { restored = model().document.work_buffer.count; }, {answer});
    ASSERT_FALSE(fake().message_boxes().empty());
    EXPECT_EQ(fake().message_boxes().front().text, kAutosaveOffer.japanese());
    if (answer == MessageBoxAnswer::Yes) {
      EXPECT_EQ(restored, 3);  // the stroke's three points
      EXPECT_TRUE(autosave_there()) << "still unsaved, still kept";
    } else {
      EXPECT_EQ(restored, 0);
      EXPECT_FALSE(autosave_there());
    }
  }
}

TEST_F(UnsavedChangesTest, ASaveLeavesNoAutosave) {
  run([&] {
    stroke(100);
    ASSERT_TRUE(autosave_there());
    fake().queue_save_file_answer((folder.folder() / "done.srm").string());
    command(fake(), cmd::kSaveFile);
    EXPECT_FALSE(autosave_there());
    EXPECT_FALSE(model().saved_drawing.changed);
    EXPECT_EQ(file_part(model().saved_drawing), "done.srm");
  });
  EXPECT_FALSE(autosave_there());
}

// A write that failed is no autosave: the same changes are written once the interval has
// passed, without another change to prompt it.
TEST_F(UnsavedChangesTest, AFailedAutosaveIsWrittenAgainAfterTheInterval) {
  run([&] {
    fake().files().queue_create_failure(std::make_error_code(std::errc::no_space_on_device));
    stroke(100);
    EXPECT_FALSE(autosave_there());
    fake().advance_ms(kAutosaveIntervalMs);
    send(fake(), MessageKind::PointerMove, 150, 140);
    EXPECT_TRUE(autosave_there());
  });
}

// Changes come within the interval after the last autosave are written once it has passed,
// never in the middle of a stroke.
TEST_F(UnsavedChangesTest, TheAutosaveWaitsForTheIntervalAndTheStrokesEnd) {
  run([&] {
    stroke(100);
    const auto first = std::filesystem::file_size(folder.folder() / kAutosaveFile);
    stroke(120);
    EXPECT_EQ(std::filesystem::file_size(folder.folder() / kAutosaveFile), first);
    fake().advance_ms(kAutosaveIntervalMs);
    send(fake(), MessageKind::ButtonDown, 100, 140);
    send(fake(), MessageKind::PointerMove, 150, 140);
    EXPECT_EQ(std::filesystem::file_size(folder.folder() / kAutosaveFile), first)
        << "not while the button is held";
    send(fake(), MessageKind::ButtonUp, 150, 140);
    EXPECT_GT(std::filesystem::file_size(folder.folder() / kAutosaveFile), first);
  });
}

}  // namespace
}  // namespace sorami
