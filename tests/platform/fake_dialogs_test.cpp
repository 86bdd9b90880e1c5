// Dialog records, queued answers and their defaults, the hook that runs while a dialog is
// open, and played sounds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "recording_sink.h"

namespace sorami {
namespace {

// The fake's clock starts here and, in these tests, moves on only through sleep_ms, so recorded
// times can be compared exactly.
constexpr std::uint64_t kStart = FakePlatform::kDefaultStartMs;

// Both texts are literals, which live as long as the program, so the returned request stays valid
// however it holds them.
MessageBoxRequest box(MessageBoxButtons buttons) {
  return {MessageBoxOwner::MainWindow, "本当に消しますか？", "注意", buttons,
          MessageBoxIcon::Information};
}

TEST(FakeDialogs, MessageBoxesTakeQueuedAnswersThenTheirDefaults) {
  FakePlatform fake;
  // One answer for three boxes: the first YesNo box uses it up, so the second falls back to No and
  // the Ok box to Ok.
  fake.queue_message_box_answer(MessageBoxAnswer::Yes);
  // Each case: the buttons and the answer expected, in order.
  const struct {
    MessageBoxButtons buttons;
    MessageBoxAnswer answer;
  } cases[] = {
      {MessageBoxButtons::YesNo, MessageBoxAnswer::Yes},  // queued
      {MessageBoxButtons::YesNo, MessageBoxAnswer::No},   // queue empty
      {MessageBoxButtons::Ok, MessageBoxAnswer::Ok},
  };
  // All cases share one fake, so their order matters: a box moved to the front would take the
  // queued Yes.
  for (const auto& c : cases) EXPECT_EQ(fake.message_box(box(c.buttons)), c.answer);
  const auto boxes = fake.message_boxes();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].answer, MessageBoxAnswer::Yes);
  EXPECT_EQ(boxes[1].answer, MessageBoxAnswer::No);
}

TEST(FakeDialogs, AMessageBoxIsRecordedWithItsTextThreadAndTime) {
  FakePlatform fake;
  fake.sleep_ms(5);
  std::string text = "描画スレッドを緊急破棄しました。";
  std::thread::id monitor;
  // The join comes before anything is read, so the thread's write to monitor and its record are
  // complete without a lock.
  std::thread([&] {
    monitor = std::this_thread::get_id();
    // Buttons and icon are left out here; the checks for Ok and None below pin the request's
    // defaults.
    fake.message_box({MessageBoxOwner::None, text, "注意"});
  }).join();
  // Changed after the box was answered: the record must hold its own copy of the text, not refer
  // to the caller's string.
  text = "overwritten";
  const auto boxes = fake.message_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "描画スレッドを緊急破棄しました。");
  EXPECT_EQ(boxes[0].caption, "注意");
  EXPECT_EQ(boxes[0].owner, MessageBoxOwner::None);
  EXPECT_EQ(boxes[0].buttons, MessageBoxButtons::Ok);
  EXPECT_EQ(boxes[0].icon, MessageBoxIcon::None);
  EXPECT_EQ(boxes[0].caller_thread, monitor);
  EXPECT_EQ(boxes[0].shown_thread, monitor);
  EXPECT_EQ(boxes[0].time_ms, kStart + 5);
}

TEST(FakeDialogs, FileDialogsRecordTheirRequestAndAnswerFromTheirOwnQueue) {
  FakePlatform fake;
  std::string name = "drawing.srm";
  const FileFilter filters[] = {{"Sorami (*.srm)", "*.srm"}, {"All (*.*)", "*.*"}};
  // The save answer is queued first but asked for second. With one queue for both kinds, the open
  // dialog below would receive out/saved.srm.
  fake.queue_save_file_answer("out/saved.srm", 1);
  fake.queue_open_file_answer("in/a.srm");
  fake.queue_open_file_answer(std::nullopt);
  const FileDialogRequest request{"保存", filters, "srm", name, {}};
  EXPECT_EQ(fake.open_file_dialog(request), "in/a.srm");
  EXPECT_EQ(fake.save_file_dialog(request), (ChosenFile{"out/saved.srm", 1}));
  EXPECT_EQ(fake.open_file_dialog(request), std::nullopt) << "a queued cancel";
  EXPECT_EQ(fake.save_file_dialog(request), std::nullopt) << "an empty queue cancels";
  name = "overwritten";
  const auto dialogs = fake.file_dialogs();
  ASSERT_EQ(dialogs.size(), 4u);
  // Both kinds share one list in call order: open, save, open, save. Index 1 is therefore the
  // first save.
  EXPECT_EQ(dialogs[1].kind, RecordedFileDialog::Kind::Save);
  EXPECT_EQ(dialogs[1].title, "保存");
  EXPECT_EQ(dialogs[1].filters,
            (std::vector<RecordedFileFilter>{{"Sorami (*.srm)", "*.srm"}, {"All (*.*)", "*.*"}}));
  EXPECT_EQ(dialogs[1].default_extension, "srm");
  EXPECT_EQ(dialogs[1].initial_name, "drawing.srm");
  EXPECT_EQ(dialogs[1].answer, "out/saved.srm");
  EXPECT_EQ(dialogs[2].answer, std::nullopt);
}

// The hook runs while the dialog is open: it sees the dialog's record and can deliver messages
// re-entrantly, as a dialog's own loop would.
TEST(FakeDialogs, TheModalHookRunsInsideEveryDialog) {
  FakePlatform fake;
  RecordingSink sink;
  // The window must exist before the hook delivers to it; creating it already gives the sink its
  // first message.
  fake.create_main_window(test_window(&sink));
  std::vector<std::size_t> records_seen;
  fake.on_modal([&] {
    // The sum over the three lists grows by one per dialog, giving 1, 2, 3. Were a dialog recorded
    // only after its hook, this would read 0, 1, 2. The hook also calls back into the fake, so a
    // non-recursive lock held around it would deadlock.
    records_seen.push_back(fake.message_boxes().size() + fake.file_dialogs().size() +
                           fake.about_dialogs().size());
    fake.deliver({MessageKind::Paint});
  });
  fake.message_box(box(MessageBoxButtons::Ok));
  fake.open_file_dialog({});
  fake.show_about_dialog({"Soramiについて", "Sorami 6.0", "credits", {}});
  EXPECT_EQ(records_seen, (std::vector<std::size_t>{1, 2, 3}));
  EXPECT_EQ(sink.messages.size(), 4u) << "Created, then one Paint inside each dialog";
  ASSERT_EQ(fake.about_dialogs().size(), 1u);
  EXPECT_EQ(fake.about_dialogs()[0].version_line, "Sorami 6.0");
}

TEST(FakeDialogs, TheHookMayChooseTheAnswer) {
  FakePlatform fake;
  // The answer is queued while the box is already open, so the queue has to be read after the hook
  // returns. Read earlier, it would be empty and the YesNo box would answer No.
  fake.on_modal([&] { fake.queue_message_box_answer(MessageBoxAnswer::Yes); });
  EXPECT_EQ(fake.message_box(box(MessageBoxButtons::YesNo)), MessageBoxAnswer::Yes);
}

TEST(FakeSound, EveryImagePlayedIsKeptWithItsTime) {
  FakePlatform fake;
  const std::byte beep[] = {std::byte{'R'}, std::byte{'I'}, std::byte{'F'}, std::byte{'F'}};
  fake.play_sound(beep);
  fake.sleep_ms(20);
  // A span over the first two of the four bytes: the record's size must follow the span, not the
  // array behind it.
  fake.play_sound(std::span(beep, 2));
  const auto sounds = fake.sounds();
  ASSERT_EQ(sounds.size(), 2u);
  EXPECT_EQ(sounds[0].size(), 4u);
  EXPECT_EQ(sounds[0].bytes, std::vector<std::byte>(std::begin(beep), std::end(beep)));
  EXPECT_EQ(sounds[1].size(), 2u);
  EXPECT_EQ(sounds[1].time_ms, kStart + 20);
}

TEST(FakeEncoding, ConvertsThroughCp932) {
  FakePlatform fake;
  // Two characters become four bytes, two for each.
  EXPECT_EQ(fake.files().utf8_to_cp932("注意"), "\x92\x8d\x88\xd3");
  EXPECT_EQ(fake.files().cp932_to_utf8("\x92\x8d\x88\xd3"), "注意");
  EXPECT_EQ(fake.files().cp932_to_utf8("\xff"), "?");
}

}  // namespace
}  // namespace sorami
