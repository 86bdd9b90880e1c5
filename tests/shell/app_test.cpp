// The whole program on the fake platform, driven with messages exactly as a user's clicks, drags
// and keys arrive: start-up, the window procedure with its checkpoint tail, the hotkey monitor's
// polls, the about box and shut-down.
#include "shell/app.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <system_error>

#include "app_driver.h"
#include "commands/menu_bar.h"
#include "drawout/draw_out.h"
#include "hold_binding.h"
#include "platform/fake/fake_platform.h"
#include "raster/colours.h"
#include "storage/drawing_files.h"

namespace sorami {
namespace {

using Kind = InjectedEvent::Kind;

// Without the monitor's own thread, a poll happens only when a test calls poll(), so its moment on
// the fake clock is exact.
AppOptions polled_monitor() {
  AppOptions options;
  options.monitor_thread = false;
  return options;
}

// Runs the whole program inside a fresh working folder. The order of the members matters: the
// folder is entered before anything else is made and left last, and the app, which is built on the
// fake, is destroyed before it.
struct AppTest : ::testing::Test {
  InFreshFolder folder{"sorami_app"};
  FakePlatform fake;
  std::unique_ptr<App> app;
  int escape_polls = 0;

  // Starts the program and runs the scenario as its event loop.
  void run(const std::function<void()>& scenario, AppOptions options = polled_monitor()) {
    app = std::make_unique<App>(fake, std::move(options));
    fake.on_event_loop([&] {
      // An ASSERT that fails in the scenario leaves only the scenario, so the window is still
      // closed and run() still returns.
      scenario();
      fake.destroy_main_window();
    });
    EXPECT_EQ(app->run(), 0);
  }
  // 64 bytes is above the 40-byte limit under which a beep file is not loaded, so tests that count
  // sounds hear one, and no note about a missing beep appears.
  AppTest() { folder.write("wav/beep1.wav", std::string(64, 'w')); }
  // Valid only once run() has made the app, so tests call it, and hold() which uses it, from
  // inside the scenario.
  Model& model() { return app->model(); }
  // Times are absolute milliseconds of the fake clock. The press is planned ahead, and the polls
  // that follow run into it.
  void hold(KeyFunction function, std::uint64_t from_ms, std::uint64_t until_ms) {
    hold_binding(fake, model().key_bindings, function, from_ms, until_ms);
  }
  // The qualified name is needed: inside the fixture this method hides the free function of the
  // same name.
  void send(MessageKind kind, int x = 0, int y = 0) { sorami::send(fake, kind, x, y); }
  void command(int id) { sorami::command(fake, id); }
  // Presses at the first point, moves to each later one 20 ms apart and releases at the last, so
  // the path must hold at least one point.
  void drag(std::initializer_list<Point> path) {
    auto it = path.begin();
    send(MessageKind::ButtonDown, it->x, it->y);
    for (++it; it != path.end(); ++it) {
      fake.advance_ms(20);
      send(MessageKind::PointerMove, it->x, it->y);
    }
    send(MessageKind::ButtonUp, (path.end() - 1)->x, (path.end() - 1)->y);
  }
  // One poll of the hotkey monitor after its 100 ms sleep.
  void poll(int times = 1) {
    for (int i = 0; i < times; ++i) {
      // Sleeping first moves the clock on, so a key planned from t + 50 to t + 150 is found down
      // by the poll at t + 100.
      fake.sleep_ms(kMonitorPollMs);
      monitor_poll(app->monitor(), escape_polls);
    }
  }
  std::vector<InjectedEvent> presses_and_releases() const {
    std::vector<InjectedEvent> out;
    // Moves are dropped, so the tests do not depend on how many of them a replay makes between its
    // points.
    for (const auto& e : fake.events())
      if (e.kind != Kind::Move) out.push_back(e);
    return out;
  }
};

// Follows one stroke from the mouse to the replay in another window: recorded in the work buffer,
// written to the journal as a step, then drawn again at the pointer.
TEST_F(AppTest, ATypicalDrawingIsDrawnCheckpointedAndReplayed) {
  run([&] {
    drag({{100, 100}, {110, 100}, {120, 100}, {130, 100}});
    const PointList& work = model().document.work_buffer;
    // Four points of the drag and a closing record, which repeats the last point with 0 in its
    // first field.
    ASSERT_EQ(work.count, 5);
    EXPECT_EQ(work.records[4], (PointRecord{0, 130, 100}));
    // A stroke's step takes four places more than it has records: 9 for five here, 7 for three in
    // the test of the journal's line.
    EXPECT_EQ(model().journal.write_position, 4 + 5) << "one step for the stroke";
    EXPECT_EQ(model().document.origin_marker, (Vec2{100, 100}));

    // Draw-out pressed while another window has the focus, the pointer over the target's canvas.
    fake.set_pointer_position({700, 400});
    const std::uint64_t t = fake.clock_ms();
    hold(KeyFunction::DrawOut, t + 50, t + 150);
    // Read after the stroke, so that only sounds made from the replay on are counted.
    const auto sounds_before = fake.sounds().size();
    poll(2);
    const auto events = presses_and_releases();
    ASSERT_EQ(events.size(), 2u);
    // The event's own time is put into the expected value, so this compares only the kind and the
    // place; the time is checked below.
    EXPECT_EQ(events[0], (InjectedEvent{events[0].time_ms, Kind::Press, 700, 400}));
    // The stroke runs 30 pixels right of its first point at 100, so from the pointer at 700 it
    // ends at 730.
    EXPECT_EQ(events[1], (InjectedEvent{events[1].time_ms, Kind::Release, 730, 400}));
    EXPECT_GE(events[0].time_ms, t + 150) << "not while the key is held";
    EXPECT_EQ(fake.sounds().size(), sounds_before + 1) << "the beep at the end";
    EXPECT_FALSE(fake.lowered()) << "the window is back";
    EXPECT_EQ(fake.fitted_sizes().back(), (Size{900, 528}));
  });
}

// Stops a replay part of the way with Esc, then finishes it with the resume key, and checks the
// place kept between the two.
TEST_F(AppTest, EscCancelsAReplayAndTheResumeKeyFinishesIt) {
  run([&] {
    drag({{100, 100}, {110, 100}, {120, 100}, {130, 100}, {140, 100}});
    fake.set_pointer_position({300, 300});
    const std::uint64_t t = fake.clock_ms();
    hold(KeyFunction::DrawOut, t + 50, t + 150);
    // Esc seen during the move to the third point of the replay, which begins once the preview
    // is over; that point becomes the resume position.
    const std::uint64_t begun = t + 150 + model().settings.replay_preview_ms;
    // Esc is down from 175 to 215 ms after the replay begins.
    fake.hold_key(vk::kEscape, begun + 10 + 33 * 5, begun + 10 + 33 * 5 + 40);
    poll(2);
    // Indexes count from 0, so 2 is the third point.
    EXPECT_EQ(model().draw_out.resume_index, 2);
    EXPECT_EQ(model().draw_out.interrupted_index, 2);
    const auto cancelled = presses_and_releases();
    ASSERT_EQ(cancelled.size(), 2u);
    // The cancelled replay lets the button go, so the other window is not left with it pressed.
    EXPECT_EQ(cancelled[1].kind, Kind::Release);
    ASSERT_TRUE(fake.overlay_shown()) << "the paused panel";
    EXPECT_NE(fake.overlay_log().back().text.find("再開は Shift+Pause　最初からは Pause"),
              std::string::npos);

    // Drops the first part's events, so that the search below sees only what the resumed part
    // sent.
    fake.clear_events();
    const std::uint64_t later = fake.clock_ms() + 5000;
    fake.advance_ms(5000);
    // The clock already stands at `later`, so the key is down at once and still down at the poll
    // 100 ms on; one poll is enough.
    hold(KeyFunction::ResumeDrawOut, later, later + 150);
    poll(1);
    const auto resumed = fake.events();
    ASSERT_FALSE(resumed.empty());
    // The last release ends the drawing; only the final motion, there and back, follows it.
    const auto release = std::find_if(resumed.rbegin(), resumed.rend(), [](const InjectedEvent& e) {
      return e.kind == Kind::Release;
    });
    ASSERT_NE(release, resumed.rend());
    // The last point lies 40 right of the first, so it lands on 340 from the pointer's 300, where
    // the replay would have ended without the stop.
    EXPECT_EQ(*release, (InjectedEvent{release->time_ms, Kind::Release, 340, 300}));
    EXPECT_EQ(release - resumed.rbegin(), 2);
    // Back to 0 once the drawing is finished: no position is left to resume from.
    EXPECT_EQ(model().draw_out.resume_index, 0);
    // The paused panel gives way to the finished one: this screen cannot be read back.
    EXPECT_EQ(fake.overlay_log().back().text, kUnreadableScreenNote.japanese());
  });
}

// Started while another instance runs: the keys stay the other's, none of them replays here,
// and the window says why.
TEST_F(AppTest, ASecondInstanceLeavesTheKeysToTheFirstAndSaysSo) {
  // Set before run(), because the keys are grabbed, or left alone, at start-up.
  fake.set_another_instance(true);
  run([&] {
    drag({{100, 100}, {110, 100}, {120, 100}});
    fake.clear_events();
    const std::uint64_t t = fake.clock_ms();
    hold(KeyFunction::DrawOut, t + 50, t + 150);
    poll(2);
    EXPECT_TRUE(fake.events().empty()) << "no replay here";
    EXPECT_TRUE(fake.grabbed_chords().empty()) << "the keys are not taken from the first";
    EXPECT_NE(fake.title().find("先に起動した Sorami が動いている"), std::string::npos)
        << fake.title();
    EXPECT_EQ(model().shell.note.view(), kKeysLeftToAnotherNote.in(model().settings.language))
        << "and under the canvas";
    // The log is looked for in the test's own folder, which is the program's working folder, and
    // the note must be its first line.
    std::ifstream log(folder.folder() / "log.txt");
    std::string line;
    std::getline(log, line);
    EXPECT_EQ(line, model().shell.note.view()) << "and in the log";
  });
}

// The drawings' folder outlives the program: the next start's first dialog opens there, and
// system.ini keeps its other settings.
TEST_F(AppTest, TheNextStartsDialogOpensWhereTheLastDrawingWasChosen) {
  // The speed is set to 3 here only to be read back at the end, which shows that remembering the
  // folder did not lose it.
  folder.write("system.ini", "[menu]\r\nHAYASA=3\r\n");
  const std::filesystem::path drawings = folder.folder() / "絵";
  std::filesystem::create_directories(drawings);
  // No cat.srm is ever written: choosing the name is enough for its folder to be remembered,
  // whether or not a drawing can be loaded from it.
  fake.queue_open_file_answer((drawings / "cat.srm").string());
  run([&] { command(cmd::kLoadFile); });

  // The second program has a platform of its own and shares only the working folder with the
  // first, so what it knows of the last choice came from a file.
  FakePlatform next;
  App program(next);
  next.on_event_loop([&] {
    // No file is chosen this time; the test needs only the folder the dialog was opened with.
    next.queue_open_file_answer(std::nullopt);
    sorami::command(next, cmd::kLoadFile);
    next.destroy_main_window();
  });
  program.run();
  ASSERT_FALSE(next.file_dialogs().empty());
  EXPECT_EQ(next.file_dialogs().back().initial_name, "");
  EXPECT_EQ(next.file_dialogs().back().initial_folder, drawings.string());
  EXPECT_EQ(program.model().settings.speed_index, 3);
}

// A resumed replay stopped again: the panel still names the draw-out key as the one that
// starts over, not the resume key that started this part.
TEST_F(AppTest, ThePanelAfterAResumedReplayNamesTheKeyThatStartsOver) {
  run([&] {
    // Three strokes of six points leave enough of the drawing after the first stop for Esc to stop
    // the resumed part too.
    for (int i = 0; i < 3; ++i) {
      drag({{100, 100}, {110, 100}, {120, 100}, {130, 100}, {140, 100}, {150, 100}});
    }
    fake.set_pointer_position({300, 300});
    std::uint64_t t = fake.clock_ms();
    // Both rounds use the same timing, the preview included, and differ only in the key that
    // starts the replay.
    for (const KeyFunction function : {KeyFunction::DrawOut, KeyFunction::ResumeDrawOut}) {
      hold(function, t + 50, t + 150);
      const std::uint64_t begun = t + 150 + model().settings.replay_preview_ms;
      fake.hold_key(vk::kEscape, begun + 10 + 33 * 5, begun + 10 + 33 * 5 + 40);
      poll(2);
      ASSERT_TRUE(fake.overlay_shown()) << "the paused panel";
      const std::string text = fake.overlay_log().back().text;
      EXPECT_NE(text.find("再開は Shift+Pause　最初からは Pause"), std::string::npos) << text;
      fake.advance_ms(5000);
      // Read again, since the replay and the wait have moved the clock; the next round's key times
      // must lie ahead of it.
      t = fake.clock_ms();
    }
  });
}

// Loading another drawing leaves nothing to resume, so the panel that offers it has to go, but
// only when the monitor next looks.
TEST_F(AppTest, ThePausedPanelGoesAtTheNextPollOnceALoadClearsTheResumePosition) {
  run([&] {
    drag({{100, 100}, {110, 100}, {120, 100}, {130, 100}, {140, 100}});
    auto empty = std::make_unique<std::array<PointList, kLayerCount>>();
    {
      // The inner block closes the stream, so the file is complete on disk before the program
      // loads it.
      std::ofstream out(folder.folder() / "empty.srm", std::ios::binary);
      write_drawing_file(out, *empty);
    }
    const std::uint64_t t = fake.clock_ms();
    hold(KeyFunction::DrawOut, t + 50, t + 150);
    const std::uint64_t begun = t + 150 + model().settings.replay_preview_ms;
    fake.hold_key(vk::kEscape, begun + 10 + 33 * 5, begun + 10 + 33 * 5 + 40);
    poll(2);
    ASSERT_TRUE(fake.overlay_shown());
    fake.queue_message_box_answer(MessageBoxAnswer::Discard);  // the drawing just replayed
    fake.queue_open_file_answer((folder.folder() / "empty.srm").string());
    command(cmd::kLoadFile);
    EXPECT_TRUE(fake.overlay_shown()) << "the monitor takes it away, not the window thread";
    poll(1);
    EXPECT_FALSE(fake.overlay_shown());
  });
}

// While a dialog is open the window is marked busy, and the monitor must let trigger keys pass
// without a replay.
TEST_F(AppTest, TriggersDoNothingWhileTheAboutBoxIsOpen) {
  run([&] {
    drag({{100, 100}, {120, 100}});
    // Runs while the box is open, inside the command below, so the checks after that command see
    // the state once the box has closed.
    fake.on_modal([&] {
      EXPECT_TRUE(model().shell.ui_busy);
      const std::uint64_t t = fake.clock_ms();
      // Held for 250 ms, so the key is down at both polls, at t + 100 and t + 200: it is seen and
      // refused, not missed.
      hold(KeyFunction::DrawOut, t, t + 250);
      poll(2);
    });
    command(cmd::kAbout);
    EXPECT_TRUE(fake.events().empty());
    EXPECT_FALSE(model().shell.ui_busy);
    ASSERT_EQ(fake.about_dialogs().size(), 1u);
    EXPECT_EQ(fake.about_dialogs()[0].caption, "ﾊﾞｰｼﾞｮﾝ情報");
    EXPECT_EQ(fake.about_dialogs()[0].version_line, "Sorami Version 6.0");
  });
}

// Each case: the key.ini the program starts with ("" for none), the first line of the list,
// the lines of draw-out and of resume, and the chords taken from other programs at start-up.
struct KeyListCase {
  std::string key_ini;
  std::string source_line;
  std::string draw_out_line;
  std::string resume_line;
  // The first flag of a chord is Shift and the second Ctrl: the line Shift+Pause goes with
  // {kPause, true, false}.
  std::vector<KeyChord> grabbed;
};

// Starts the program once for each key.ini and checks that the list it shows and the chords it
// grabs tell the same story.
TEST_F(AppTest, TheKeyListShowsEveryBindingInForceAndWhereItCameFromAndTheTriggersAreGrabbed) {
  const std::string file = (folder.folder() / "key.ini").generic_string();
  const KeyListCase cases[] = {
      {"",
       "キー設定：組み込みの既定値（key.ini がありません）",
       "描き出し：Pause",
       "描出再開：Shift+Pause",
       {{vk::kPause, false, false}, {vk::kPause, true, false}, {vk::kPause, false, true}}},
      {"[描き出し]\r\nkey=#19\r\nShift=1\r\nCtrl=1\r\n",
       "キー設定：" + file,
       "描き出し： Ctrl+Shift+Pause",
       "描出再開：Shift+Pause",
       {{vk::kPause, true, true}, {vk::kPause, true, false}, {vk::kPause, false, true}}},
      // A letter is taken as asked; a code no key has is left out.
      {"[描出再開]\r\nkey=N\r\nShift=0\r\n[同座標描出]\r\nkey=#300\r\n",
       "キー設定：" + file,
       "描き出し：Pause",
       "描出再開：N",
       {{vk::kPause, false, false}, {'N', false, false}}},
  };
  for (const KeyListCase& c : cases) {
    // Removed first, so that a case without a key.ini does not start with the one left by the case
    // before.
    std::filesystem::remove(folder.folder() / "key.ini");
    // The section names are Japanese and the program reads them as CP932, so the UTF-8 text of the
    // case is converted.
    if (!c.key_ini.empty()) folder.write("key.ini", fake.files().utf8_to_cp932(c.key_ini));
    FakePlatform fresh;
    App program(fresh);
    fresh.on_event_loop([&] {
      // The list is a modal box as well, so it must mark the window busy while it is open and
      // clear the mark afterwards.
      fresh.on_modal([&] { EXPECT_TRUE(program.model().shell.ui_busy); });
      sorami::command(fresh, cmd::kKeyList);
      EXPECT_FALSE(program.model().shell.ui_busy);
      fresh.destroy_main_window();
    });
    program.run();
    const auto boxes = fresh.message_boxes();
    ASSERT_EQ(boxes.size(), 1u) << c.source_line;
    EXPECT_EQ(boxes[0].caption, "キー一覧");
    EXPECT_EQ(boxes[0].owner, MessageBoxOwner::MainWindow);
    std::vector<std::string> lines;
    std::istringstream text(boxes[0].text);
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    // The source line, an empty line, then one line for each key function.
    ASSERT_EQ(lines.size(), 2u + kKeyFunctionCount);
    EXPECT_EQ(lines[0], c.source_line);
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], c.draw_out_line);
    EXPECT_EQ(lines[2 + 32], c.resume_line);
    EXPECT_EQ(lines.back(), "したがき：S");
    EXPECT_TRUE(fresh.files().flushed_paths().empty()) << "the list writes nothing";
    EXPECT_EQ(fresh.grabbed_chords(), c.grabbed) << c.resume_line;
  }
}

// With the button released elsewhere no ButtonUp arrives, so the monitor's poll has to end the
// gesture: a stroke keeps its points, a box is dropped.
TEST_F(AppTest, AReleaseOutsideTheWindowClosesAStrokeOrCancelsABox) {
  run([&] {
    fake.set_pointer_position({400, 400});
    send(MessageKind::ButtonDown, 100, 100);
    fake.advance_ms(20);
    send(MessageKind::PointerMove, 150, 120);
    // The pointer leaves the window and the button comes up there.
    fake.set_pointer_position({1500, 900});
    const auto sounds_before = fake.sounds().size();
    poll(1);
    const PointList& work = model().document.work_buffer;
    ASSERT_EQ(work.count, 3);
    // Closed at the last point the window was told of, not at 1500, 900 where the pointer was
    // found.
    EXPECT_EQ(work.records[2], (PointRecord{0, 150, 120}));
    EXPECT_EQ(fake.sounds().size(), sounds_before + 1);

    command(cmd::kToolModes[2]);  // box
    fake.set_pointer_position({400, 400});
    send(MessageKind::PointerMove, 200, 200);
    send(MessageKind::ButtonDown, 200, 200);
    send(MessageKind::PointerMove, 260, 240);
    fake.set_pointer_position({1500, 900});
    poll(1);
    EXPECT_TRUE(model().gesture.gesture_cancelled);
    // A ButtonUp that comes after all must not finish the box that the poll has already cancelled.
    send(MessageKind::ButtonUp, 260, 240);
    // `work` is a reference to the live buffer, so this reads the count as it is now, still the
    // stroke's three.
    EXPECT_EQ(work.count, 3) << "the cancelled box left no points";
  });
}

// With no system.ini in the folder, the menu marks, the window's size and its title come from the
// built-in defaults.
TEST_F(AppTest, StartUpWithoutSettingsPlacesTheDefaultMarks) {
  run([&] {
    // A path gives positions counted from 0, outermost menu first: {2, 0, 3} is the fourth item of
    // the first submenu of the third menu.
    const auto checked = [&](std::vector<int> path) {
      return fake.menu_mark(path) == MenuMark::Checked;
    };
    EXPECT_TRUE(checked({7, 0})) << "しない";
    EXPECT_TRUE(checked({6, 3})) << "30fps";
    EXPECT_TRUE(checked({5, 1})) << "5°";
    EXPECT_TRUE(checked({4, 1})) << "濃い";
    EXPECT_TRUE(checked({3, 2})) << "17px";
    EXPECT_TRUE(checked({2, 0, 3})) << "レイヤー1 selected";
    for (int item = 0; item < 4; ++item) EXPECT_TRUE(checked({2, 1, item}));
    EXPECT_EQ(fake.menu_mark({6, 6}), MenuMark::Untouched);
    EXPECT_TRUE(fake.menu_item_disabled({6, 6})) << "1fps(debug) cannot be chosen";
    // The default canvas of 800 by 428 with 100 added each way.
    EXPECT_EQ(fake.client_size(), (Size{900, 528}));
    EXPECT_EQ(fake.title(), "Sorami");
    ASSERT_TRUE(fake.created_window());
    EXPECT_EQ(fake.created_window()->class_name, "SORAMI");
    EXPECT_EQ(fake.created_window()->accelerators.size(), 10u);
  });
}

// The window and the surface are both 100 larger each way than the canvas in the file: 1024 by 600
// gives 1124 by 700.
TEST_F(AppTest, TheCanvasSizeComesFromSystemIni) {
  folder.write("system.ini", "[field]\r\nX=1024\r\nY=600\r\n");
  run([&] {
    EXPECT_EQ(fake.client_size(), (Size{1124, 700}));
    EXPECT_EQ(app->surface().width(), 1124);
    EXPECT_EQ(app->surface().height(), 700);
  });
}

// Each message shows on the window what it changed, and no more is needed: after a stroke and
// every step of a layer-move drag, with the paint each step asked for, the window shows the
// surface pixel for pixel.
TEST_F(AppTest, TheWindowShowsTheSurfaceAfterEveryMessage) {
  run([&] {
    // Lets the start-up paint through first, so that it is not counted or mistaken for the effect
    // of a later message.
    fake.pump();
    // Gives one answer for the whole window, so a fault shows as one failure for a step and not as
    // one for each of up to 475,200 pixels.
    const auto shown_whole = [&] {
      const Surface& surface = app->surface();
      for (int y = 0; y < surface.height(); ++y) {
        for (int x = 0; x < surface.width(); ++x) {
          if (fake.screen_pixel(x, y) != surface.pixel(x, y)) return false;
        }
      }
      return true;
    };
    drag({{100, 100}, {160, 120}, {200, 90}});
    fake.pump();
    EXPECT_TRUE(shown_whole());
    model().gesture.tool_mode = ToolMode::MovePicture;
    send(MessageKind::ButtonDown, 150, 150);
    for (int step = 1; step <= 5; ++step) {
      const int presents = fake.present_count();
      fake.advance_ms(250);  // past the drag's update interval
      // Each step is 7 right and 3 down, so the fifth ends at 185, 165, where the button is
      // released.
      send(MessageKind::PointerMove, 150 + 7 * step, 150 + 3 * step);
      fake.pump();
      // `presents` was read just before the move, so the count is this step's alone.
      EXPECT_EQ(fake.present_count(), presents + 2) << "the move and its one paint";
      EXPECT_TRUE(shown_whole()) << "step " << step;
    }
    send(MessageKind::ButtonUp, 185, 165);
    fake.pump();
    EXPECT_TRUE(shown_whole());
  });
}

// The message that took the step shows the journal's line itself, before any repaint.
TEST_F(AppTest, TheJournalsLineIsShownByTheMessageThatTookTheStep) {
  run([&] {
    fake.pump();
    // Collects every such line drawn so far; comparing the number before and after the stroke
    // shows which are new.
    const auto undo_lines = [&] {
      std::vector<DrawnText> lines;
      for (const DrawnText& t : fake.box_text_renderer().drawn()) {
        if (t.utf8.starts_with("UNDOメモリ")) lines.push_back(t);
      }
      return lines;
    };
    const std::size_t before = undo_lines().size();
    // Sent one by one with no pump() between, so no waiting paint can draw the line in place of
    // the button-up.
    send(MessageKind::ButtonDown, 100, 100);
    fake.advance_ms(20);
    send(MessageKind::PointerMove, 130, 100);
    send(MessageKind::ButtonUp, 130, 100);
    const std::vector<DrawnText> lines = undo_lines();
    ASSERT_EQ(lines.size(), before + 1) << "the button-up's own, no repaint between";
    // The 7 is the step just taken: three records, the two points and the closing one, and four
    // places more.
    EXPECT_EQ(lines.back(), (DrawnText{600, 20, "UNDOメモリ 7 / 192000 / 240000", kBlack, kWhite}));
  });
}

TEST_F(AppTest, AQuickTapStillRunsItsKeyFunction) {
  run([&] {
    // A handler that asked whether the key is down at this moment would miss the tap; the message
    // alone has to be enough.
    ASSERT_TRUE(fake.deliver_key_down('R'));  // already up again when it is handled
    EXPECT_EQ(model().gesture.tool_mode, ToolMode::Box);
  });
}

// A missing or unreadable beep is said under the canvas, and stderr; a usable one says nothing.
TEST_F(AppTest, ABeepThatCannotSoundIsSaidUnderTheCanvas) {
  run([&] { EXPECT_EQ(model().shell.note.view(), ""); });
  // The first run had the beep and said nothing; the second start, in the same folder, finds it
  // gone.
  std::filesystem::remove(folder.folder() / "wav/beep1.wav");
  FakePlatform again;
  App without_beep(again, polled_monitor());
  again.on_event_loop([&] {
    EXPECT_EQ(without_beep.model().shell.note.view(), kBeepMissingNote.japanese());
    again.destroy_main_window();
  });
  // A missing beep is only noted: the program still runs and ends with 0.
  EXPECT_EQ(without_beep.run(), 0);
}

// Does not use run(), which closes the window itself and would hide whether the command did.
TEST_F(AppTest, TheQuitCommandEndsTheLoop) {
  app = std::make_unique<App>(fake, polled_monitor());
  fake.on_event_loop([&] { command(cmd::kQuit); });
  EXPECT_EQ(app->run(), 0);
  EXPECT_FALSE(fake.window_open());
  EXPECT_EQ(fake.exit_code(), 0);
}

// A file named in the options is loaded without a dialog, yet leaves the same state as one that
// was chosen.
TEST_F(AppTest, ADrawingNamedAtStartUpIsLoaded) {
  auto points = std::make_unique<PointList>();
  points->records[0] = {1, 10, 20};
  points->records[1] = {1, 40, 20};
  points->records[2] = {0, 40, 20};
  points->count = 3;
  {
    // The bare name works because the test's folder is the working folder, both here and for the
    // program.
    std::ofstream out("start.dat", std::ios::binary);
    write_single_layer_file(out, {58, 58}, *points);
  }
  AppOptions options = polled_monitor();
  options.initial_drawing = "start.dat";
  run(
      [&] {
        EXPECT_EQ(model().document.work_buffer.count, 3);
        EXPECT_EQ(model().document.work_buffer.records[1], (PointRecord{1, 40, 20}));
        EXPECT_EQ(model().recorder.recorded_extent, 3) << "step forward reaches the loaded end";
        EXPECT_TRUE(model().document.origin_placed);
        // The dialog's state takes the name although no dialog was opened.
        EXPECT_EQ(model().file_dialog.file_name, "start.dat");
        EXPECT_TRUE(fake.file_dialogs().empty());
      },
      std::move(options));
}

// A drawing named on the command line that cannot be loaded is said on stderr and in a box;
// the program starts with an empty canvas and its exit code tells the failure.
TEST_F(AppTest, ADrawingNamedAtStartUpThatCannotBeLoadedIsSaid) {
  std::filesystem::create_directory("folder.srm");
  // Six zero bytes: a regular file with the right ending that is no drawing.
  folder.write("cut.srm", std::string(6, '\0'));
  const std::string not_a_drawing = "図のファイルではありません";
  const struct {
    const char* name;
    std::string reason;
  } cases[] = {
      {"missing.srm", std::make_error_code(std::errc::no_such_file_or_directory).message()},
      {"folder.srm", "通常のファイルではありません"},
      {"cut.srm", not_a_drawing},
      {"notes.txt", not_a_drawing},
  };
  for (const auto& c : cases) {
    FakePlatform platform;
    AppOptions options = polled_monitor();
    options.initial_drawing = c.name;
    App program(platform, std::move(options));
    platform.on_event_loop([&] { platform.destroy_main_window(); });
    ::testing::internal::CaptureStderr();
    // The capture begins after the App is built, so the message has to be printed by run().
    EXPECT_EQ(program.run(), 1) << c.name;
    const std::string said = ::testing::internal::GetCapturedStderr();
    const std::string line = std::string(c.name) + ": " + c.reason;
    // All of stderr is compared; the fixture's beep file matters here, since a missing beep would
    // be reported there too.
    EXPECT_EQ(said, "sorami: " + line + "\n");
    const auto boxes = platform.message_boxes();
    ASSERT_EQ(boxes.size(), 1u) << c.name;
    EXPECT_EQ(boxes[0].text, "ファイルを読み込めませんでした。\n" + line);
    EXPECT_EQ(boxes[0].caption, "注意");
    EXPECT_EQ(program.model().document.work_buffer.count, 0);
  }
}

// A waiting checkpoint must not be taken by a command the program does not know.
TEST_F(AppTest, UnknownCommandsTakeNoCheckpoint) {
  run([&] {
    drag({{100, 100}, {120, 100}});
    const int position = model().journal.write_position;
    model().shell.checkpoint_pending = true;
    command(40000);
    EXPECT_EQ(model().journal.write_position, position);
    command(cmd::kShowAllLayers);
    // A known command does take a step. It moves the position by 4 alone, although the work buffer
    // holds three records.
    EXPECT_EQ(model().journal.write_position, position + 4);
  });
}

TEST_F(AppTest, AnImportedPictureIsOneUndoableStep) {
  folder.write("line.svg",
               "<svg width=\"800\" height=\"428\"><line x1=\"10\" y1=\"20\" x2=\"300\" y2=\"40\"/>"
               "</svg>");
  run([&] {
    drag({{100, 100}, {110, 100}, {120, 100}});
    // A copy, not a reference: the import replaces the buffer, and the old stroke is needed to
    // check the undo.
    const PointList stroke = model().document.work_buffer;
    const int steps = model().journal.depth;
    fake.queue_open_file_answer((folder.folder() / "line.svg").string());
    // The answers are queued in the order the questions come: first whether to keep the stroke,
    // then whether to drop unsaved work.
    fake.queue_message_box_answer(MessageBoxAnswer::No);       // replace the stroke
    fake.queue_message_box_answer(MessageBoxAnswer::Discard);  // never saved
    command(cmd::kImportSvg);
    const PointList& work = model().document.work_buffer;
    ASSERT_EQ(work.count, 2);
    // The picture has the canvas's own size, 800 by 428, so nothing is scaled and each point only
    // moves by the margin of 50: 10, 20 becomes 60, 70.
    EXPECT_EQ(work.records[0], (PointRecord{1, 60, 70}));
    // An imported line ends on its own second point with 0, while a stroke by mouse adds a record
    // that repeats its last point.
    EXPECT_EQ(work.records[1], (PointRecord{0, 350, 90}));
    EXPECT_EQ(model().journal.depth, steps + 1);
    EXPECT_EQ(model().document.layer_store[0].count, 2) << "committed by the checkpoint";
    // One undo brings the whole stroke back, so replacing it and adding the picture were the same
    // step.
    EXPECT_TRUE(fake.deliver_key_down(0xC0));  // "真戻し"
    EXPECT_EQ(work.count, stroke.count);
    EXPECT_EQ(work.records[0], stroke.records[0]);
  });
}

}  // namespace
}  // namespace sorami
