// The fake platform's modal dialogs: recorded, answered from the test's queues.
#include "platform/fake/fake_platform.h"

#include <chrono>
#include <thread>
#include <utility>

namespace sorami {
namespace {

// Plays a modal dialog without showing one: the request is copied into a record, the test's hook
// runs, and an answer is popped from the queue for that kind of dialog. mutex_ guards records,
// queues and hook but is let go while the hook runs, so a hook can still queue the answer to the
// message box or file dialog that called it. take_front expects its caller to hold mutex_ and
// gives nullopt for an empty queue, which the caller turns into a default. The trace dialog
// differs: it takes its answer first and is recorded last.
template <typename Answer>
std::optional<Answer> take_front(std::deque<Answer>& queue) {
  if (queue.empty()) return std::nullopt;
  Answer answer = std::move(queue.front());
  queue.pop_front();
  return answer;
}

}  // namespace

// The hook is copied under the lock and called without it, since it may call on_modal, the queue
// functions or the record getters, which lock mutex_ themselves. The copy also stays alive if the
// hook replaces itself.
void FakePlatform::run_modal_hook() {
  std::function<void()> hook;
  {
    const std::lock_guard hold(mutex_);
    hook = on_modal_;
  }
  if (hook) hook();
}

// A box owned by the main window is the window thread's: from another thread it waits there.
MessageBoxAnswer FakePlatform::message_box(const MessageBoxRequest& request) {
  // Read before the hop to the window thread, so that the record tells the asking thread from the
  // one that shows the box.
  const std::thread::id caller = std::this_thread::get_id();
  if (request.owner == MessageBoxOwner::MainWindow && marshalled_from_here()) {
    MessageBoxAnswer answer = unchosen_answer(request.buttons);
    call_on_window([&] { answer = show_message_box(request, caller); });
    return answer;
  }
  return show_message_box(request, caller);
}

MessageBoxAnswer FakePlatform::show_message_box(const MessageBoxRequest& request,
                                                std::thread::id caller) {
  std::size_t index = 0;
  {
    const std::lock_guard hold(mutex_);
    // Recorded before the hook runs, so the hook already finds this box in message_boxes(), with
    // the unchosen answer until the real one is known.
    message_boxes_.push_back({now(), request.owner, std::string(request.text),
                              std::string(request.caption), request.buttons, request.icon, caller,
                              std::this_thread::get_id(), unchosen_answer(request.buttons)});
    // An index, not a reference: the hook may open another box, and the push_back can move the
    // vector's elements.
    index = message_boxes_.size() - 1;
  }
  run_modal_hook();
  const std::lock_guard hold(mutex_);
  // The answer is taken after the hook, so a box opened by the hook is served first: with A then B
  // queued, the inner box gets A and this one B.
  const MessageBoxAnswer answer =
      take_front(message_box_answers_).value_or(unchosen_answer(request.buttons));
  message_boxes_[index].answer = answer;
  return answer;
}

std::optional<std::string> FakePlatform::open_file_dialog(const FileDialogRequest& request) {
  return show_file_dialog(RecordedFileDialog::Kind::Open, request);
}

std::optional<ChosenFile> FakePlatform::save_file_dialog(const FileDialogRequest& request) {
  std::optional<std::string> path = show_file_dialog(RecordedFileDialog::Kind::Save, request);
  const std::lock_guard hold(mutex_);
  // The filter is popped even when the dialog was cancelled, because each queued path has its own
  // filter; leaving it would hand it to the next save. With nothing queued it is 0.
  const int filter = take_front(save_file_filters_).value_or(0);
  if (!path) return std::nullopt;
  return ChosenFile{std::move(*path), filter};
}

std::optional<std::string> FakePlatform::show_file_dialog(RecordedFileDialog::Kind kind,
                                                          const FileDialogRequest& request) {
  std::size_t index = 0;
  {
    const std::lock_guard hold(mutex_);
    RecordedFileDialog record{now(),
                              kind,
                              std::string(request.title),
                              {},
                              std::string(request.default_extension),
                              std::string(request.initial_name),
                              std::string(request.initial_folder),
                              std::nullopt};
    for (const FileFilter& filter : request.filters) {
      record.filters.push_back({std::string(filter.description), std::string(filter.pattern)});
    }
    file_dialogs_.push_back(std::move(record));
    index = file_dialogs_.size() - 1;
  }
  run_modal_hook();
  const std::lock_guard hold(mutex_);
  auto& answers = kind == RecordedFileDialog::Kind::Open ? open_file_answers_ : save_file_answers_;
  // The queue holds optionals, so take_front gives an optional of an optional. An empty queue and
  // a queued nullopt both end as nullopt, a cancelled dialog.
  std::optional<std::string> answer = take_front(answers).value_or(std::nullopt);
  file_dialogs_[index].answer = answer;
  return answer;
}

void FakePlatform::show_about_dialog(const AboutDescription& description) {
  {
    const std::lock_guard hold(mutex_);
    about_dialogs_.push_back({now(), std::string(description.caption),
                              std::string(description.version_line),
                              std::string(description.credits_line), description.icon_png.size()});
  }
  run_modal_hook();
}

// Each preview is waited for as a person would look at it; the tracer's thread is real, so
// the wait has a bound (a preview that never comes is missing from the record).
std::optional<TraceValues> FakePlatform::trace_dialog(const TraceDialogRequest& request,
                                                      TracePreview& preview) {
  FakeTraceAnswer script;
  {
    const std::lock_guard hold(mutex_);
    // With nothing queued the dialog tries no other values and is accepted with the initial ones.
    script = take_front(trace_dialog_answers_).value_or(FakeTraceAnswer{{}, request.initial});
  }
  RecordedTraceDialog record{now(), std::string(request.title), request.initial, {}, {}};
  const auto show = [&](const TraceValues& values) {
    preview.request(values);
    // Measured on the steady clock, because virtual time does not advance in this loop and would
    // never end it.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < give_up) {
      if (auto picture = preview.take_finished()) {
        // A picture for other values than those just requested is recorded too, but the wait goes
        // on until the matching one comes.
        const bool asked = picture->values == values;
        record.previews.push_back(std::move(*picture));
        if (asked) return;
      }
      std::this_thread::yield();
    }
  };
  show(request.initial);
  for (const TraceValues& values : script.tried) show(values);
  run_modal_hook();
  record.answer = script.chosen;
  const std::lock_guard hold(mutex_);
  // Added only now, so a hook that reads trace_dialogs() does not find the dialog it runs in.
  trace_dialogs_.push_back(std::move(record));
  return script.chosen;
}

void FakePlatform::queue_trace_dialog_answer(FakeTraceAnswer answer) {
  const std::lock_guard hold(mutex_);
  trace_dialog_answers_.push_back(std::move(answer));
}

std::vector<RecordedTraceDialog> FakePlatform::trace_dialogs() const {
  const std::lock_guard hold(mutex_);
  return trace_dialogs_;
}

void FakePlatform::queue_message_box_answer(MessageBoxAnswer answer) {
  const std::lock_guard hold(mutex_);
  message_box_answers_.push_back(answer);
}

void FakePlatform::queue_open_file_answer(std::optional<std::string> path) {
  const std::lock_guard hold(mutex_);
  open_file_answers_.push_back(std::move(path));
}

void FakePlatform::queue_save_file_answer(std::optional<std::string> path, int filter) {
  const std::lock_guard hold(mutex_);
  // Path and filter are pushed under one lock to keep the two queues in step, as save_file_dialog
  // pops one of each.
  save_file_answers_.push_back(std::move(path));
  save_file_filters_.push_back(filter);
}

void FakePlatform::on_modal(std::function<void()> hook) {
  const std::lock_guard hold(mutex_);
  on_modal_ = std::move(hook);
}

std::vector<RecordedMessageBox> FakePlatform::message_boxes() const {
  const std::lock_guard hold(mutex_);
  return message_boxes_;
}

std::vector<RecordedFileDialog> FakePlatform::file_dialogs() const {
  const std::lock_guard hold(mutex_);
  return file_dialogs_;
}

std::vector<RecordedAbout> FakePlatform::about_dialogs() const {
  const std::lock_guard hold(mutex_);
  return about_dialogs_;
}

}  // namespace sorami
