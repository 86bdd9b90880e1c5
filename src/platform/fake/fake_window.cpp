// The fake platform's main window, its event loop, and the marshalling of calls from other
// threads in real-time mode.
#include "platform/fake/fake_platform.h"

#include <algorithm>
#include <utility>

namespace sorami {

// A call marshalled to the window thread: only in real-time mode, once the window exists,
// from a thread other than the one that created it.
bool FakePlatform::marshalled_from_here() const {
  // In virtual time this is false on every thread, so each call then runs directly on its caller.
  return time_ == FakeTime::RealTime && window_made_.load(std::memory_order_relaxed) &&
         std::this_thread::get_id() != window_thread_.load(std::memory_order_relaxed);
}

// The task may run after the caller has returned, so it must own what it captures. Tasks take
// mutex_ themselves, and as that mutex is not recursive, the caller must not hold it here.
void FakePlatform::post_to_window(std::function<void()> task) {
  if (!marshalled_from_here()) {
    task();
  } else if (!marshal_.post(std::move(task))) {
    const std::lock_guard hold(mutex_);
    ++dropped_calls_;
  }
}

// Returns whether the task ran. From another thread this blocks until the window thread serves its
// queue, so a caller must hold no lock the window thread needs to get there. False means the queue
// refused the call, which is then counted as dropped.
bool FakePlatform::call_on_window(std::function<void()> task) {
  if (!marshalled_from_here()) {
    task();
    return true;
  }
  if (marshal_.call(std::move(task))) return true;
  const std::lock_guard hold(mutex_);
  ++dropped_calls_;
  return false;
}

bool FakePlatform::create_main_window(const WindowDescription& description) {
  {
    const std::lock_guard hold(mutex_);
    if (window_creation_fails_) return false;
    window_ = CreatedWindow{
        std::string(description.title),
        std::string(description.class_name),
        description.menu_bar,
        std::vector<Accelerator>(description.accelerators.begin(), description.accelerators.end()),
        description.large_icon_png.size(),
        description.small_icon_png.size(),
        description.client,
        description.sink,
        description.eraser_cursor};
    window_destroyed_ = false;
    // Recorded before Created goes out, so that what the sink calls while handling it counts as
    // coming from the window thread and runs at once instead of waiting on itself.
    window_thread_.store(std::this_thread::get_id(), std::memory_order_relaxed);
    window_made_.store(true, std::memory_order_relaxed);
    title_ = description.title;
    client_size_ = description.client;
  }
  // Sent after the lock is released: deliver takes mutex_ again, and the sink may call back into
  // the platform.
  deliver({MessageKind::Created});
  return true;
}

int FakePlatform::run_event_loop() {
  std::function<void()> hook;
  {
    const std::lock_guard hold(mutex_);
    hook = on_event_loop_;
  }
  // Run from a copy and without the lock, so the hook may call any method here, end_event_loop
  // included.
  if (hook) hook();
  if (time_ == FakeTime::RealTime) {
    for (;;) {
      // Pumping comes before the exit test, so calls queued before the end are still served. If
      // the hook has already ended the loop, one pump runs and the wait is never entered.
      pump();
      if (exit_code()) break;
      marshal_.wait_for_work();
    }
  }
  return exit_code().value_or(0);
}

void FakePlatform::end_event_loop(int exit_code) {
  {
    const std::lock_guard hold(mutex_);
    // Stored before the wake below, so that the loop finds the code when it wakes. The other way
    // round it could find none and go back to waiting.
    exit_code_ = exit_code;
  }
  marshal_.wake();
}

// Closing the queue first releases a monitor that waits on the window, as a real window's
// end does, before the shell hears of it.
void FakePlatform::destroy_main_window() {
  MessageSink* sink = nullptr;
  {
    const std::lock_guard hold(mutex_);
    if (!window_ || window_destroyed_) return;
    // Set under the lock, so a second call returns above and Destroyed is sent once. From here on
    // deliver refuses messages, which is why the sink is fetched here and called directly. window_
    // itself stays, so created_window still answers afterwards.
    window_destroyed_ = true;
    sink = window_->sink;
  }
  marshal_.close();
  if (sink) sink->handle_message({MessageKind::Destroyed});
}

void FakePlatform::request_repaint() {
  post_to_window([this] {
    const std::lock_guard hold(mutex_);
    ++repaint_requests_;
    // A flag beside the count: three requests before a pump raise the count by 3 but lead to one
    // Paint.
    paint_pending_ = true;
  });
}

void FakePlatform::set_title(std::string_view utf8) {
  // The text is copied into the task, as a posted task can outlive the view it came from.
  post_to_window([this, title = std::string(utf8)] {
    const std::lock_guard hold(mutex_);
    title_ = title;
    titles_.push_back(title);
  });
}

void FakePlatform::fit_client_area(Size size) {
  call_on_window([this, size] {
    const std::lock_guard hold(mutex_);
    // Time and event count are taken when the task runs on the window thread, not when the caller
    // asked. The caller waits meanwhile, so its own injected events cannot slip in between.
    window_events_.push_back(
        {now(), WindowEvent::Kind::FitClientArea, size, injected_count_.load()});
    client_size_ = size;
    lowered_ = false;
  });
}

void FakePlatform::lower_and_shrink() {
  call_on_window([this] {
    const std::lock_guard hold(mutex_);
    window_events_.push_back(
        {now(), WindowEvent::Kind::LowerAndShrink, {100, 32}, injected_count_.load()});
    // client_size_ is left alone, so client_size() still gives the size last fitted while the
    // window is lowered.
    lowered_ = true;
  });
}

Size FakePlatform::client_size() {
  const std::lock_guard hold(mutex_);
  return client_size_;
}

void FakePlatform::set_menu_item_checked(std::span<const int> position_path, bool checked) {
  const std::lock_guard hold(mutex_);
  std::vector<int> path(position_path.begin(), position_path.end());
  // The map keeps the last state and the log keeps every set, repeats too. The map comes first
  // because the next line moves the path away.
  menu_checked_[path] = checked;
  menu_mark_log_.push_back({std::move(path), checked});
}

void FakePlatform::set_menu_item_shortcut(std::span<const int> position_path,
                                          std::string_view utf8) {
  const std::lock_guard hold(mutex_);
  if (!window_ || position_path.empty()) return;
  std::span<const MenuItem> items = window_->menu_bar;
  const MenuItem* item = nullptr;
  // Each position indexes the list opened by the one before: {1, 2} is the third entry of the
  // second menu. A position out of range ends the walk with nothing recorded.
  for (const int position : position_path) {
    if (position < 0 || static_cast<std::size_t>(position) >= items.size()) return;
    item = &items[static_cast<std::size_t>(position)];
    items = item->items;
  }
  // item cannot be null here, since an empty path has returned above and each step sets it.
  if (item->kind != MenuItemKind::Command) return;
  menu_shortcuts_[std::vector<int>(position_path.begin(), position_path.end())] = utf8;
}

void FakePlatform::set_canvas_cursor(CanvasCursor cursor) {
  const std::lock_guard hold(mutex_);
  canvas_cursor_ = cursor;
}

void FakePlatform::redraw_menu_bar() {
  const std::lock_guard hold(mutex_);
  ++menu_bar_redraws_;
}

void FakePlatform::present(PixelView surface, Rect changed) {
  const std::lock_guard hold(mutex_);
  ++present_count_;
  last_presented_ = surface;
  last_presented_rect_ = changed;
  if (shown_size_ != Size{surface.width, surface.height}) {
    // A window of a new size shows what the next presents give it, white until then.
    shown_size_ = {surface.width, surface.height};
    shown_.assign(static_cast<std::size_t>(surface.width) * surface.height, 0xFFFFFFu);
  }
  // The rectangle is cut to the surface, so one that reaches past its edges is harmless and an
  // empty one copies nothing. With a width of 800, a right edge of 900 becomes 800.
  const int right = std::min(changed.right, surface.width);
  const int bottom = std::min(changed.bottom, surface.height);
  for (int y = std::max(changed.top, 0); y < bottom; ++y) {
    for (int x = std::max(changed.left, 0); x < right; ++x) {
      // The two row lengths differ: shown_ is packed at the surface's width, while the source
      // advances by its stride.
      shown_[static_cast<std::size_t>(y) * surface.width + x] =
          surface.pixels[static_cast<std::size_t>(y) * surface.stride + x];
    }
  }
}

TextRenderer& FakePlatform::text_renderer() {
  return text_renderer_;
}

// Test side ------------------------------------------------------------------------------------

void FakePlatform::fail_window_creation() {
  const std::lock_guard hold(mutex_);
  window_creation_fails_ = true;
}

std::optional<CreatedWindow> FakePlatform::created_window() const {
  const std::lock_guard hold(mutex_);
  return window_;
}

bool FakePlatform::window_open() const {
  const std::lock_guard hold(mutex_);
  return window_ && !window_destroyed_;
}

bool FakePlatform::deliver(const Message& message) {
  MessageSink* sink = nullptr;
  {
    const std::lock_guard hold(mutex_);
    // Only the pointer is taken under the lock. The sink runs without it, since handling a message
    // usually leads back into methods that lock mutex_.
    if (window_ && !window_destroyed_) sink = window_->sink;
  }
  if (!sink) return false;
  sink->handle_message(message);
  return true;
}

bool FakePlatform::deliver_key_down(int virtual_key) {
  // The former state is put back after the handling, so a key the test has set as held stays held,
  // and one that was up reads as up again.
  const bool was_down = key_down_at_message(virtual_key);
  set_message_key_state(virtual_key, true);
  Message key_down{MessageKind::KeyDown};
  key_down.key = virtual_key;
  const bool delivered = deliver(key_down);
  set_message_key_state(virtual_key, was_down);
  return delivered;
}

void FakePlatform::pump() {
  // Marshalled calls run first, so a repaint request among them gets its Paint in this same pump.
  marshal_.run_pending();
  bool paint = false;
  {
    const std::lock_guard hold(mutex_);
    paint = paint_pending_;
    // Cleared before the Paint is delivered, so a repaint asked for while painting is kept for the
    // next pump instead of being wiped out.
    paint_pending_ = false;
  }
  if (paint) deliver({MessageKind::Paint});
}

void FakePlatform::wait_for_marshalled_call() {
  marshal_.wait_for_work();
}

void FakePlatform::on_event_loop(std::function<void()> hook) {
  const std::lock_guard hold(mutex_);
  on_event_loop_ = std::move(hook);
}

std::optional<int> FakePlatform::exit_code() const {
  const std::lock_guard hold(mutex_);
  return exit_code_;
}

int FakePlatform::repaint_requests() const {
  const std::lock_guard hold(mutex_);
  return repaint_requests_;
}

std::string FakePlatform::title() const {
  const std::lock_guard hold(mutex_);
  return title_;
}

std::vector<std::string> FakePlatform::titles() const {
  const std::lock_guard hold(mutex_);
  return titles_;
}

std::vector<WindowEvent> FakePlatform::window_events() const {
  const std::lock_guard hold(mutex_);
  return window_events_;
}

int FakePlatform::lower_count() const {
  int count = 0;
  // Works on the copy window_events returns. That call takes mutex_, so this method must not hold
  // it as well.
  for (const WindowEvent& event : window_events()) {
    count += event.kind == WindowEvent::Kind::LowerAndShrink;
  }
  return count;
}

std::vector<Size> FakePlatform::fitted_sizes() const {
  std::vector<Size> sizes;
  for (const WindowEvent& event : window_events()) {
    if (event.kind == WindowEvent::Kind::FitClientArea) sizes.push_back(event.size);
  }
  return sizes;
}

bool FakePlatform::lowered() const {
  const std::lock_guard hold(mutex_);
  return lowered_;
}

MenuMark FakePlatform::menu_mark(const std::vector<int>& position_path) const {
  const std::lock_guard hold(mutex_);
  const auto found = menu_checked_.find(position_path);
  // No entry means never set, which differs from an entry of false, an item set to unchecked.
  if (found == menu_checked_.end()) return MenuMark::Untouched;
  return found->second ? MenuMark::Checked : MenuMark::Plain;
}

bool FakePlatform::menu_item_disabled(const std::vector<int>& position_path) const {
  const std::lock_guard hold(mutex_);
  // Any set, checked or not, leaves an entry in menu_checked_ and so counts as enabling the item,
  // whatever the table says. Without a window there is no table to ask.
  if (!window_ || position_path.empty() || menu_checked_.contains(position_path)) return false;
  std::span<const MenuItem> items = window_->menu_bar;
  const MenuItem* item = nullptr;
  for (const int position : position_path) {
    if (position < 0 || static_cast<std::size_t>(position) >= items.size()) return false;
    item = &items[static_cast<std::size_t>(position)];
    items = item->items;
  }
  return item->disabled;
}

std::vector<MenuMarkChange> FakePlatform::menu_mark_log() const {
  const std::lock_guard hold(mutex_);
  return menu_mark_log_;
}

int FakePlatform::menu_bar_redraws() const {
  const std::lock_guard hold(mutex_);
  return menu_bar_redraws_;
}

std::string FakePlatform::menu_shortcut(const std::vector<int>& position_path) const {
  const std::lock_guard hold(mutex_);
  const auto found = menu_shortcuts_.find(position_path);
  return found == menu_shortcuts_.end() ? std::string() : found->second;
}

CanvasCursor FakePlatform::canvas_cursor() const {
  const std::lock_guard hold(mutex_);
  return canvas_cursor_;
}

CursorPicture FakePlatform::eraser_cursor() const {
  const std::lock_guard hold(mutex_);
  return window_ ? window_->eraser_cursor : CursorPicture{};
}

int FakePlatform::present_count() const {
  const std::lock_guard hold(mutex_);
  return present_count_;
}

Rect FakePlatform::last_presented_rect() const {
  const std::lock_guard hold(mutex_);
  return last_presented_rect_;
}

std::uint32_t FakePlatform::screen_pixel(int x, int y) const {
  const std::lock_guard hold(mutex_);
  // Answers white outside the shown size, which also covers the time before the first present,
  // when shown_ is empty.
  if (x < 0 || y < 0 || x >= shown_size_.width || y >= shown_size_.height) return 0xFFFFFFu;
  return shown_[static_cast<std::size_t>(y) * shown_size_.width + x];
}

PixelView FakePlatform::last_presented() const {
  const std::lock_guard hold(mutex_);
  return last_presented_;
}

BoxTextRenderer& FakePlatform::box_text_renderer() {
  return text_renderer_;
}

int FakePlatform::dropped_calls() const {
  const std::lock_guard hold(mutex_);
  return dropped_calls_;
}

}  // namespace sorami
