// Platform's play_sound on SDL2's audio alone: the WAV image is decoded from memory, queued on
// an audio device and played while the caller goes on; a new sound clears what is still queued
// of the last one. Without an audio device every sound is silent. SDL is told to leave the
// process's signal handlers alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>

namespace sorami::qt {

class SoundSdl {
 public:
  // Starts SDL's audio with the driver SDL chooses ($SDL_AUDIODRIVER if set).
  SoundSdl();
  ~SoundSdl();
  SoundSdl(const SoundSdl&) = delete;
  SoundSdl& operator=(const SoundSdl&) = delete;

  // Whether an audio driver started; the device itself opens with the first sound.
  bool audio_available() const { return audio_started_; }

  void play(std::span<const std::byte> wav_image);

 private:
  struct Format {
    int frequency = 0;
    std::uint16_t format = 0;
    std::uint8_t channels = 0;
    friend bool operator==(const Format&, const Format&) = default;
  };
  bool decode(std::span<const std::byte> wav_image);
  bool open_device(const Format& format);

  std::mutex mutex_;
  bool audio_started_ = false;
  std::uint32_t device_ = 0;
  Format device_format_;
  // The image decoded last: the beep is one image played again and again.
  const std::byte* decoded_image_ = nullptr;
  std::size_t decoded_size_ = 0;
  std::uint8_t* samples_ = nullptr;
  std::uint32_t sample_bytes_ = 0;
  Format samples_format_;
};

}  // namespace sorami::qt
