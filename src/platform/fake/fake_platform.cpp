// The fake platform's time, input state, injection, sound and text encoding.
#include "platform/fake/fake_platform.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/posix/clock.h"

namespace sorami {
namespace {

// Simulates the clock, keys, pointer, windows and sound for code under test, and logs what that
// code does. Nearly everything hangs on now(): key scripts, trigger requests and waits are judged
// against it, and in virtual time a sleep simply moves it forward. A test first scripts keys and
// requests by time, then lets the code run; wait_for_input jumps the clock to the next scripted
// change. Injected moves and clicks alter the simulated pointer and button and are logged. State
// shared between threads is mostly atomic, while the chords, message key state and trigger queue
// have mutexes.
bool is_virtual_key(int virtual_key) {
  return virtual_key >= 0 && virtual_key < 256;
}

// For the test's own setters, where a bad code throws; the queries check is_virtual_key and answer
// false or 0 instead.
std::size_t key_index(int virtual_key) {
  if (!is_virtual_key(virtual_key)) throw std::out_of_range("virtual-key code outside 0..255");
  return static_cast<std::size_t>(virtual_key);
}

// The end is not included: held from 100 until 200, the key is down at 100 and 199 and up at 200.
KeyScript held_between(std::uint64_t from_ms, std::uint64_t until_ms) {
  return [from_ms, until_ms](std::uint64_t now) { return from_ms <= now && now < until_ms; };
}

}  // namespace

FakePlatform::FakePlatform(FakeTime time) : time_(time) {}

std::uint64_t FakePlatform::now() const {
  return time_ == FakeTime::RealTime ? posix::monotonic_ms()
                                     : virtual_now_ms_.load(std::memory_order_relaxed);
}

// Time -----------------------------------------------------------------------------------------

std::uint32_t FakePlatform::tick_count() {
  // The sum is cut to 32 bits, so an offset lets a test reach the wrap at once: offset 0xFFFFFFF0
  // at clock 32 gives 16.
  return static_cast<std::uint32_t>(now() + tick_offset_.load(std::memory_order_relaxed));
}

std::uint64_t FakePlatform::clock_ms() {
  return now();
}

void FakePlatform::sleep_ms(std::uint32_t ms) {
  if (time_ == FakeTime::RealTime) {
    posix::sleep_ms(ms);
  } else {
    // Virtual sleep returns at once; threads that share the clock add up their sleeps.
    virtual_now_ms_.fetch_add(ms, std::memory_order_relaxed);
  }
  sleep_count_.fetch_add(1, std::memory_order_relaxed);
  after_sleep();
}

void FakePlatform::sleep_until_ms(std::uint64_t deadline_ms) {
  if (time_ == FakeTime::RealTime) {
    posix::sleep_until_ms(deadline_ms);
  } else {
    std::uint64_t current = virtual_now_ms_.load(std::memory_order_relaxed);
    // The clock only moves forward here. A failed exchange reloads current, so if another thread
    // has already passed the deadline the loop ends: at 50 with a deadline of 40 the clock stays
    // at 50.
    while (current < deadline_ms && !virtual_now_ms_.compare_exchange_weak(
                                        current, deadline_ms, std::memory_order_relaxed)) {
    }
  }
  sleep_count_.fetch_add(1, std::memory_order_relaxed);
  after_sleep();
}

// Runs on the sleeping thread after the clock has moved. on_sleep_ is read without a lock, so it
// must be set before other threads start to sleep.
void FakePlatform::after_sleep() {
  if (on_sleep_) on_sleep_(now());
}

void FakePlatform::begin_fine_timer() {
  fine_timer_log_.append({now(), true});
  fine_timer_depth_.fetch_add(1, std::memory_order_relaxed);
}

void FakePlatform::end_fine_timer() {
  fine_timer_log_.append({now(), false});
  fine_timer_depth_.fetch_sub(1, std::memory_order_relaxed);
}

void FakePlatform::raise_current_thread_priority() {
  priority_raised_threads_.append(std::this_thread::get_id());
}

void FakePlatform::set_clock_ms(std::uint64_t now_ms) {
  virtual_now_ms_.store(now_ms, std::memory_order_relaxed);
}

void FakePlatform::advance_ms(std::uint64_t ms) {
  virtual_now_ms_.fetch_add(ms, std::memory_order_relaxed);
}

void FakePlatform::set_tick_offset(std::uint32_t offset) {
  tick_offset_.store(offset, std::memory_order_relaxed);
}

void FakePlatform::on_sleep(std::function<void(std::uint64_t now_ms)> hook) {
  on_sleep_ = std::move(hook);
}

int FakePlatform::sleep_count() const {
  return sleep_count_.load(std::memory_order_relaxed);
}

std::vector<FineTimerEvent> FakePlatform::fine_timer_log() const {
  return fine_timer_log_.merged();
}

int FakePlatform::fine_timer_depth() const {
  return fine_timer_depth_.load(std::memory_order_relaxed);
}

std::vector<std::thread::id> FakePlatform::priority_raised_threads() const {
  return priority_raised_threads_.merged();
}

// Input state and injection --------------------------------------------------------------------

void FakePlatform::KeyScripts::add(KeyScript script, std::optional<std::uint64_t> press_at_ms,
                                   std::optional<std::uint64_t> release_at_ms) {
  const int index = count.load(std::memory_order_relaxed);
  if (index >= kMaxKeyScripts) throw std::length_error("too many scripts for one key");
  scripts[static_cast<std::size_t>(index)] = std::move(script);
  press_at[static_cast<std::size_t>(index)] = press_at_ms;
  release_at[static_cast<std::size_t>(index)] = release_at_ms;
  // Published last, with release: a reader that loads the count with acquire sees the slots below
  // it fully written. Load and store are separate steps, so only one thread at a time may add
  // scripts to a key.
  count.store(index + 1, std::memory_order_release);
}

// Finds the earliest known press or release later than after_ms and no later than until_ms.
// Scripts added without times contribute nothing, so they do not shorten a wait.
std::optional<std::uint64_t> FakePlatform::KeyScripts::next_change(std::uint64_t after_ms,
                                                                   std::uint64_t until_ms) const {
  std::optional<std::uint64_t> next;
  const int n = count.load(std::memory_order_acquire);
  for (int i = 0; i < n; ++i) {
    for (const auto& at :
         {press_at[static_cast<std::size_t>(i)], release_at[static_cast<std::size_t>(i)]}) {
      if (at && *at > after_ms && *at <= until_ms && (!next || *at < *next)) next = at;
    }
  }
  return next;
}

bool FakePlatform::key_down_at_message(int virtual_key) {
  if (!is_virtual_key(virtual_key)) return false;
  const std::lock_guard hold(mutex_);
  return message_key_state_[static_cast<std::size_t>(virtual_key)];
}

// Scripts are combined with "or": the key is down while at least one of them says so.
bool FakePlatform::script_says_down(const KeyScripts& scripts) {
  const std::uint64_t at = now();
  const int count = scripts.count.load(std::memory_order_acquire);
  for (int i = 0; i < count; ++i) {
    if (scripts.scripts[static_cast<std::size_t>(i)](at)) return true;
  }
  return false;
}

bool FakePlatform::key_down_now(int virtual_key) {
  if (!is_virtual_key(virtual_key)) return false;
  return script_says_down(key_scripts_[static_cast<std::size_t>(virtual_key)]);
}

std::string FakePlatform::layout_key_name(int virtual_key) {
  const auto name = layout_key_names_.find(virtual_key);
  return name == layout_key_names_.end() ? std::string() : name->second;
}

int FakePlatform::key_presses_since_last_read(int virtual_key) {
  if (!is_virtual_key(virtual_key)) return 0;
  const auto index = static_cast<std::size_t>(virtual_key);
  const KeyScripts& scripts = key_scripts_[index];
  const std::uint64_t at = now();
  // Each read moves the mark to now and counts presses after the old mark up to and including now.
  // With the mark at 100 and the clock at 250, presses at 100, 180 and 250 count as 2.
  const std::uint64_t since = presses_read_until_[index].exchange(at, std::memory_order_relaxed);
  const int count = scripts.count.load(std::memory_order_acquire);
  int presses = 0;
  for (int i = 0; i < count; ++i) {
    const auto& press = scripts.press_at[static_cast<std::size_t>(i)];
    presses += press && *press > since && *press <= at;
  }
  return presses;
}

void FakePlatform::wait_for_input(std::uint32_t timeout_ms) {
  // The flag is cleared as it is read, so a wake that came before the wait is not lost, and
  // several wakes end just one wait.
  if (input_wait_woken_.exchange(false, std::memory_order_relaxed)) return;
  if (time_ == FakeTime::RealTime) {
    // In real time nothing computes the next change; the wait is a short sleep of at most
    // kInputPollMs, after which the caller looks again.
    sleep_ms(std::min(timeout_ms, kInputPollMs));
    return;
  }
  // A change since the last wait ended wakes this one at once, as a real backend's news that
  // came while the monitor was busy.
  const std::uint64_t at = now();
  const std::uint64_t seen = input_seen_until_.exchange(at, std::memory_order_relaxed);
  // The end of the wait starts at the timeout and is only ever pulled closer, so each later search
  // covers a shorter span.
  std::uint64_t until = at + timeout_ms;
  auto sooner = [&until](std::optional<std::uint64_t> change) {
    if (change) until = std::min(until, *change);
  };
  // With the last mark at 99, the clock at 120 and a timeout of 50, a change at 110 was missed and
  // ends the wait at once; one at 150 makes it sleep until 150.
  for (const KeyScripts& scripts : key_scripts_) sooner(scripts.next_change(seen, until));
  sooner(left_button_scripts_.next_change(seen, until));
  {
    const std::lock_guard hold(triggers_mutex_);
    // One already due and not yet taken ends the wait at once.
    if (!triggers_.empty()) sooner(std::max(triggers_.begin()->first, at));
  }
  if (until <= at) return;
  // Counts as a sleep: it raises sleep_count() and runs the on_sleep hook.
  sleep_until_ms(until);
  // A change at the very time the wait ends is news to the next wait too: it may have come
  // after this one ended.
  input_seen_until_.store(until - 1, std::memory_order_relaxed);
}

void FakePlatform::wake_input_wait() {
  input_wait_woken_.store(true, std::memory_order_relaxed);
}

bool FakePlatform::left_button_down_now() {
  // The button is down if either the code under test pressed it or a script holds it.
  if (injected_button_down_.load(std::memory_order_relaxed)) return true;
  return script_says_down(left_button_scripts_);
}

Point FakePlatform::pointer_position() {
  const int lag = pointer_lag_.load(std::memory_order_relaxed);
  if (lag == 0) return pointer_.load(std::memory_order_relaxed);
  const unsigned changes = pointer_changes_.load(std::memory_order_relaxed);
  // With fewer moves than the lag, the oldest position, in slot 0, is given. After 5 moves and a
  // lag of 2, the position after move 3 is given.
  if (changes <= static_cast<unsigned>(lag)) return pointer_history_[0].load();
  const unsigned at = (changes - static_cast<unsigned>(lag)) % kPointerHistory;
  return pointer_history_[at].load(std::memory_order_relaxed);
}

std::optional<Point> FakePlatform::pointer_sample() {
  return pointer_position();
}

Point FakePlatform::pointer_position_confirmed() {
  // Ignores the lag, unlike pointer_position.
  return pointer_.load(std::memory_order_relaxed);
}

void FakePlatform::put_pointer(Point position) {
  pointer_.store(position, std::memory_order_relaxed);
  const unsigned changes = pointer_changes_.fetch_add(1, std::memory_order_relaxed) + 1;
  // Slots are reused in a ring, the n-th move going to slot n modulo kPointerHistory; slot 0 holds
  // the starting position until then.
  pointer_history_[changes % kPointerHistory].store(position, std::memory_order_relaxed);
}

void FakePlatform::lag_pointer_samples(int moves) {
  // At most kPointerHistory - 1, since the slot for one move further back has already been
  // overwritten.
  pointer_lag_.store(std::clamp(moves, 0, kPointerHistory - 1), std::memory_order_relaxed);
}

std::vector<KeyChord> FakePlatform::grab_trigger_keys(std::span<const KeyChord> chords) {
  const std::lock_guard hold(mutex_);
  // A new grab replaces the earlier one as a whole; chords held elsewhere are returned and not
  // grabbed.
  grabbed_chords_.clear();
  std::vector<KeyChord> refused;
  for (const KeyChord& chord : chords) {
    const bool elsewhere = std::find(chords_held_elsewhere_.begin(), chords_held_elsewhere_.end(),
                                     chord) != chords_held_elsewhere_.end();
    (elsewhere ? refused : grabbed_chords_).push_back(chord);
  }
  return refused;
}

void FakePlatform::hold_chords_elsewhere(std::vector<KeyChord> chords) {
  const std::lock_guard hold(mutex_);
  chords_held_elsewhere_ = std::move(chords);
}

TriggerRequest FakePlatform::take_trigger_request() {
  const std::uint64_t at = now();
  const std::lock_guard hold(triggers_mutex_);
  // Hands out one request per call, and only once its time has come; later ones stay queued.
  if (triggers_.empty() || triggers_.begin()->first > at) return TriggerRequest::None;
  const TriggerRequest request = triggers_.begin()->second;
  triggers_.erase(triggers_.begin());
  return request;
}

void FakePlatform::send_trigger_request(TriggerRequest request, std::uint64_t at_ms) {
  const std::lock_guard hold(triggers_mutex_);
  triggers_.emplace(at_ms, request);
}

void FakePlatform::take_replay_keys(bool on) {
  replay_keys_log_.append({now(), on});
}

bool FakePlatform::another_instance_runs() {
  return another_instance_;
}

std::vector<ReplayKeysEvent> FakePlatform::replay_keys_log() const {
  return replay_keys_log_.merged();
}

std::vector<KeyChord> FakePlatform::grabbed_chords() const {
  const std::lock_guard hold(mutex_);
  return grabbed_chords_;
}

ScreenLayout FakePlatform::screen_layout() {
  return screen_;
}

void FakePlatform::set_screen_area(Rect area) {
  screen_ = ScreenLayout::of(std::array{area});
}

void FakePlatform::set_monitors(std::span<const Rect> monitors) {
  screen_ = ScreenLayout::of(monitors);
}

std::uint64_t FakePlatform::top_level_window_at(Point position) {
  // Without a script every point belongs to the same window, 1.
  return windows_ ? windows_(position, now()) : 1;
}

void FakePlatform::script_windows(
    std::function<std::uint64_t(Point, std::uint64_t now_ms)> script) {
  windows_ = std::move(script);
}

void FakePlatform::record_event(InjectedEvent::Kind kind) {
  // The event takes its position from pointer_, so a move must store the new position before it is
  // recorded.
  const Point at = pointer_.load(std::memory_order_relaxed);
  events_.append({now(), kind, at.x, at.y});
  injected_count_.fetch_add(1, std::memory_order_relaxed);
}

void FakePlatform::move_pointer(Point position) {
  // An injected move is kept within the screen layout and logged; set_pointer_position does
  // neither.
  put_pointer(screen_.clamp(position));
  record_event(InjectedEvent::Kind::Move);
}

void FakePlatform::set_left_button(bool down) {
  // A refused click changes no button state and logs no event; it only raises the flag that
  // injection_refused() reads and clears.
  if (refuse_injection_.load(std::memory_order_relaxed)) {
    injection_refused_.store(true, std::memory_order_relaxed);
    return;
  }
  injected_button_down_.store(down, std::memory_order_relaxed);
  record_event(down ? InjectedEvent::Kind::Press : InjectedEvent::Kind::Release);
}

bool FakePlatform::injection_refused() {
  return injection_refused_.exchange(false, std::memory_order_relaxed);
}

void FakePlatform::refuse_injection(bool on) {
  refuse_injection_.store(on, std::memory_order_relaxed);
}

void FakePlatform::script_key(int virtual_key, KeyScript script) {
  // No press or release times are known for a free script, so key_presses_since_last_read counts
  // none from it; hold_key supplies both.
  key_scripts_[key_index(virtual_key)].add(std::move(script), std::nullopt);
}

void FakePlatform::hold_key(int virtual_key, std::uint64_t from_ms, std::uint64_t until_ms) {
  key_scripts_[key_index(virtual_key)].add(held_between(from_ms, until_ms), from_ms, until_ms);
}

void FakePlatform::script_left_button(KeyScript script) {
  left_button_scripts_.add(std::move(script), std::nullopt);
}

void FakePlatform::hold_left_button(std::uint64_t from_ms, std::uint64_t until_ms) {
  left_button_scripts_.add(held_between(from_ms, until_ms), from_ms, until_ms);
}

void FakePlatform::set_message_key_state(int virtual_key, bool down) {
  const std::size_t index = key_index(virtual_key);
  const std::lock_guard hold(mutex_);
  // Kept apart from the key scripts: only key_down_at_message reads it, and key_down_now is not
  // affected.
  message_key_state_[index] = down;
}

void FakePlatform::set_pointer_position(Point position) {
  put_pointer(position);
}

std::vector<InjectedEvent> FakePlatform::events() const {
  return events_.merged();
}

void FakePlatform::clear_events() {
  // Empties the log only; injected_count_ keeps its total.
  events_.clear();
}

// Sound ----------------------------------------------------------------------------------------

void FakePlatform::play_sound(std::span<const std::byte> wav_image) {
  // The bytes are copied, so the record stays valid after the caller's buffer is gone.
  sounds_.append({now(), std::vector<std::byte>(wav_image.begin(), wav_image.end())});
}

std::vector<PlayedSound> FakePlatform::sounds() const {
  return sounds_.merged();
}

}  // namespace sorami
