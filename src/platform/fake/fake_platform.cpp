// The fake platform's time, input state, injection, sound and text encoding.
#include "platform/fake/fake_platform.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/posix/clock.h"

namespace sorami {
namespace {

bool is_virtual_key(int virtual_key) {
  return virtual_key >= 0 && virtual_key < 256;
}

std::size_t key_index(int virtual_key) {
  if (!is_virtual_key(virtual_key)) throw std::out_of_range("virtual-key code outside 0..255");
  return static_cast<std::size_t>(virtual_key);
}

KeyScript held_between(std::uint64_t from_ms, std::uint64_t until_ms) {
  return [from_ms, until_ms](std::uint64_t now) { return from_ms <= now && now < until_ms; };
}

}  // namespace

FakePlatform::FakePlatform(FakeTime time) : time_(time) {}

std::uint64_t FakePlatform::now_locked() const {
  return time_ == FakeTime::RealTime ? posix::monotonic_ms() : virtual_now_ms_;
}

// Time -----------------------------------------------------------------------------------------

std::uint32_t FakePlatform::tick_count() {
  const std::lock_guard hold(mutex_);
  return static_cast<std::uint32_t>(now_locked() + tick_offset_);
}

std::uint64_t FakePlatform::clock_ms() {
  const std::lock_guard hold(mutex_);
  return now_locked();
}

void FakePlatform::sleep_ms(std::uint32_t ms) {
  if (time_ == FakeTime::RealTime) posix::sleep_ms(ms);
  {
    const std::lock_guard hold(mutex_);
    ++sleep_count_;
    if (time_ == FakeTime::Virtual) virtual_now_ms_ += ms;
  }
  after_sleep();
}

void FakePlatform::sleep_until_ms(std::uint64_t deadline_ms) {
  if (time_ == FakeTime::RealTime) posix::sleep_until_ms(deadline_ms);
  {
    const std::lock_guard hold(mutex_);
    ++sleep_count_;
    if (time_ == FakeTime::Virtual) virtual_now_ms_ = std::max(virtual_now_ms_, deadline_ms);
  }
  after_sleep();
}

void FakePlatform::after_sleep() {
  std::function<void(std::uint64_t)> hook;
  std::uint64_t now = 0;
  {
    const std::lock_guard hold(mutex_);
    hook = on_sleep_;
    now = now_locked();
  }
  if (hook) hook(now);
}

void FakePlatform::begin_fine_timer() {
  const std::lock_guard hold(mutex_);
  fine_timer_log_.push_back({now_locked(), true});
  ++fine_timer_depth_;
}

void FakePlatform::end_fine_timer() {
  const std::lock_guard hold(mutex_);
  fine_timer_log_.push_back({now_locked(), false});
  --fine_timer_depth_;
}

void FakePlatform::raise_current_thread_priority() {
  const std::lock_guard hold(mutex_);
  priority_raised_threads_.push_back(std::this_thread::get_id());
}

void FakePlatform::set_clock_ms(std::uint64_t now_ms) {
  const std::lock_guard hold(mutex_);
  virtual_now_ms_ = now_ms;
}

void FakePlatform::advance_ms(std::uint64_t ms) {
  const std::lock_guard hold(mutex_);
  virtual_now_ms_ += ms;
}

void FakePlatform::set_tick_offset(std::uint32_t offset) {
  const std::lock_guard hold(mutex_);
  tick_offset_ = offset;
}

void FakePlatform::on_sleep(std::function<void(std::uint64_t now_ms)> hook) {
  const std::lock_guard hold(mutex_);
  on_sleep_ = std::move(hook);
}

int FakePlatform::sleep_count() const {
  const std::lock_guard hold(mutex_);
  return sleep_count_;
}

std::vector<FineTimerEvent> FakePlatform::fine_timer_log() const {
  const std::lock_guard hold(mutex_);
  return fine_timer_log_;
}

int FakePlatform::fine_timer_depth() const {
  const std::lock_guard hold(mutex_);
  return fine_timer_depth_;
}

std::vector<std::thread::id> FakePlatform::priority_raised_threads() const {
  const std::lock_guard hold(mutex_);
  return priority_raised_threads_;
}

// Input state and injection --------------------------------------------------------------------

bool FakePlatform::key_down_at_message(int virtual_key) {
  if (!is_virtual_key(virtual_key)) return false;
  const std::lock_guard hold(mutex_);
  return message_key_state_[static_cast<std::size_t>(virtual_key)];
}

// The scripts run unlocked: a script may read the fake or touch the test's own state.
bool FakePlatform::script_says_down(std::vector<KeyScript> scripts) {
  const std::uint64_t now = clock_ms();
  return std::any_of(scripts.begin(), scripts.end(),
                     [now](const KeyScript& script) { return script(now); });
}

bool FakePlatform::key_down_now(int virtual_key) {
  if (!is_virtual_key(virtual_key)) return false;
  std::vector<KeyScript> scripts;
  {
    const std::lock_guard hold(mutex_);
    scripts = key_scripts_[static_cast<std::size_t>(virtual_key)];
  }
  return script_says_down(std::move(scripts));
}

bool FakePlatform::left_button_down_now() {
  std::vector<KeyScript> scripts;
  {
    const std::lock_guard hold(mutex_);
    if (injected_button_down_) return true;
    scripts = left_button_scripts_;
  }
  return script_says_down(std::move(scripts));
}

ScreenPoint FakePlatform::pointer_position() {
  const std::lock_guard hold(mutex_);
  return pointer_;
}

void FakePlatform::grab_trigger_keys(std::span<const KeyChord> chords) {
  const std::lock_guard hold(mutex_);
  grabbed_chords_.assign(chords.begin(), chords.end());
}

std::vector<KeyChord> FakePlatform::grabbed_chords() const {
  const std::lock_guard hold(mutex_);
  return grabbed_chords_;
}

void FakePlatform::record_event_locked(InjectedEvent::Kind kind) {
  events_.push_back({now_locked(), kind, pointer_.x, pointer_.y});
}

void FakePlatform::move_pointer(ScreenPoint position) {
  const std::lock_guard hold(mutex_);
  pointer_ = position;
  record_event_locked(InjectedEvent::Kind::Move);
}

void FakePlatform::set_left_button(bool down) {
  const std::lock_guard hold(mutex_);
  injected_button_down_ = down;
  record_event_locked(down ? InjectedEvent::Kind::Press : InjectedEvent::Kind::Release);
}

void FakePlatform::script_key(int virtual_key, KeyScript script) {
  const std::size_t index = key_index(virtual_key);
  const std::lock_guard hold(mutex_);
  key_scripts_[index].push_back(std::move(script));
}

void FakePlatform::hold_key(int virtual_key, std::uint64_t from_ms, std::uint64_t until_ms) {
  script_key(virtual_key, held_between(from_ms, until_ms));
}

void FakePlatform::script_left_button(KeyScript script) {
  const std::lock_guard hold(mutex_);
  left_button_scripts_.push_back(std::move(script));
}

void FakePlatform::hold_left_button(std::uint64_t from_ms, std::uint64_t until_ms) {
  script_left_button(held_between(from_ms, until_ms));
}

void FakePlatform::set_message_key_state(int virtual_key, bool down) {
  const std::size_t index = key_index(virtual_key);
  const std::lock_guard hold(mutex_);
  message_key_state_[index] = down;
}

void FakePlatform::set_pointer_position(ScreenPoint position) {
  const std::lock_guard hold(mutex_);
  pointer_ = position;
}

std::vector<InjectedEvent> FakePlatform::events() const {
  const std::lock_guard hold(mutex_);
  return events_;
}

void FakePlatform::clear_events() {
  const std::lock_guard hold(mutex_);
  events_.clear();
}

// Sound and text encoding ----------------------------------------------------------------------

void FakePlatform::play_sound(std::span<const std::byte> wav_image) {
  const std::lock_guard hold(mutex_);
  sounds_.push_back({now_locked(), std::vector<std::byte>(wav_image.begin(), wav_image.end())});
}

std::vector<PlayedSound> FakePlatform::sounds() const {
  const std::lock_guard hold(mutex_);
  return sounds_;
}

std::string FakePlatform::cp932_to_utf8(std::string_view cp932) {
  return cp932_.to_utf8(cp932);
}

std::string FakePlatform::utf8_to_cp932(std::string_view utf8) {
  return cp932_.from_utf8(utf8);
}

}  // namespace sorami
