// Platform's play_sound on SDL2's audio alone: the WAV image is decoded from memory, queued on
// an audio device and played while the caller goes on; a new sound clears what is still queued
// of the last one. SDL's audio runs only while a sound plays: it starts with the sound and stops
// a moment after the last one ends, so that its device-watching thread never wakes the machine
// between beeps. When it cannot start or the device cannot open, that is said once in the log
// and every sound after it is silent. SDL is told to leave the process's signal handlers alone.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <thread>

namespace sorami::qt {

class SoundSdl {
 public:
  SoundSdl();
  ~SoundSdl();  // stops the audio at once
  SoundSdl(const SoundSdl&) = delete;
  SoundSdl& operator=(const SoundSdl&) = delete;

  // Starts SDL's audio with the driver SDL chooses ($SDL_AUDIODRIVER if set), unless it failed
  // before, and plays the image.
  void play(std::span<const std::byte> wav_image);

 private:
  using Clock = std::chrono::steady_clock;
  struct Format {
    int frequency = 0;
    std::uint16_t format = 0;
    std::uint8_t channels = 0;
    friend bool operator==(const Format&, const Format&) = default;
  };
  bool decode(std::span<const std::byte> wav_image);
  bool start_audio();
  void stop_audio();
  void fail(const char* what);
  void stop_when_quiet();

  std::mutex mutex_;
  std::condition_variable quiet_changed_;
  bool failed_ = false;
  bool audio_started_ = false;
  bool ending_ = false;
  std::optional<Clock::time_point> quiet_at_;  // when the last sound has played
  std::uint32_t device_ = 0;
  Format device_format_;
  // The image decoded last: the beep is one image played again and again.
  const std::byte* decoded_image_ = nullptr;
  std::size_t decoded_size_ = 0;
  std::uint8_t* samples_ = nullptr;
  std::uint32_t sample_bytes_ = 0;
  Format samples_format_;
  std::thread stopper_;
};

}  // namespace sorami::qt
