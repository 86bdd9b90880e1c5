// The beep through SDL2's queued audio.
#include "platform/qt/sound_sdl.h"

#include <SDL.h>

#include <limits>

namespace sorami::qt {
namespace {

// Small buffers, so that a new beep cuts the last one off at once.
constexpr Uint16 kBufferFrames = 512;

}  // namespace

SoundSdl::SoundSdl() {
  // Set before the start, because SDL reads the hint while it initialises.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  audio_started_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

SoundSdl::~SoundSdl() {
  if (device_) SDL_CloseAudioDevice(device_);
  SDL_FreeWAV(samples_);
  if (audio_started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SoundSdl::decode(std::span<const std::byte> wav_image) {
  // The image is recognised by address and size, not by content, so its bytes must not change
  // between plays.
  if (wav_image.data() == decoded_image_ && wav_image.size() == decoded_size_) return true;
  if (wav_image.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return false;
  SDL_RWops* stream = SDL_RWFromConstMem(wav_image.data(), static_cast<int>(wav_image.size()));
  SDL_AudioSpec wav_format{};
  Uint8* samples = nullptr;
  Uint32 bytes = 0;
  // The 1 hands the stream to SDL to free, even on failure. Decoding into locals keeps the
  // previous sound intact if it fails.
  if (!stream || !SDL_LoadWAV_RW(stream, 1, &wav_format, &samples, &bytes)) return false;
  SDL_FreeWAV(samples_);
  samples_ = samples;
  sample_bytes_ = bytes;
  samples_format_ = {wav_format.freq, wav_format.format, wav_format.channels};
  decoded_image_ = wav_image.data();
  decoded_size_ = wav_image.size();
  return true;
}

// The device takes the sound's own format; SDL converts for the hardware.
bool SoundSdl::open_device(const Format& format) {
  // A failed open leaves device_ at 0, so the next sound tries again even with the same format.
  if (device_ && device_format_ == format) return true;
  if (device_) SDL_CloseAudioDevice(device_);
  SDL_AudioSpec wanted{};
  wanted.freq = format.frequency;
  wanted.format = format.format;
  wanted.channels = format.channels;
  wanted.samples = kBufferFrames;
  // No callback is given, which is what allows SDL_QueueAudio on this device.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  device_format_ = format;
  return device_ != 0;
}

void SoundSdl::play(std::span<const std::byte> wav_image) {
  // Held from decoding to queueing, so that another caller cannot replace the samples in between.
  const std::lock_guard hold(mutex_);
  if (!audio_started_ || !decode(wav_image) || !open_device(samples_format_)) return;
  SDL_ClearQueuedAudio(device_);
  SDL_QueueAudio(device_, samples_, sample_bytes_);
  // SDL opens a device paused; on one already playing this changes nothing.
  SDL_PauseAudioDevice(device_, 0);
}

}  // namespace sorami::qt
