// The beep through SDL2's queued audio, started for each run of sounds.
#include "platform/qt/sound_sdl.h"

#include <SDL.h>

#include <cstdio>
#include <limits>

namespace sorami::qt {
namespace {

// Small buffers, so that a new beep cuts the last one off at once.
constexpr Uint16 kBufferFrames = 512;
// How long the audio stays up after a sound has played: a beep that follows soon reuses it.
constexpr auto kStayAfterSound = std::chrono::milliseconds(500);

}  // namespace

SoundSdl::SoundSdl() : stopper_([this] { stop_when_quiet(); }) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
}

SoundSdl::~SoundSdl() {
  {
    const std::lock_guard hold(mutex_);
    ending_ = true;
  }
  quiet_changed_.notify_all();
  stopper_.join();
  const std::lock_guard hold(mutex_);
  stop_audio();
  SDL_FreeWAV(samples_);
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

void SoundSdl::fail(const char* what) {
  std::fprintf(stderr, "Sorami: %s (%s); every sound is silent from now on.\n", what,
               SDL_GetError());
  stop_audio();
  failed_ = true;
}

// The device takes the sound's own format; SDL converts for the hardware.
bool SoundSdl::start_audio() {
  if (!audio_started_) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      fail("no audio driver");
      return false;
    }
    audio_started_ = true;
  }
  if (device_ && device_format_ == samples_format_) return true;
  if (device_) SDL_CloseAudioDevice(device_);
  SDL_AudioSpec wanted{};
  wanted.freq = samples_format_.frequency;
  wanted.format = samples_format_.format;
  wanted.channels = samples_format_.channels;
  wanted.samples = kBufferFrames;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  device_format_ = samples_format_;
  if (!device_) fail("no audio device");
  return device_ != 0;
}

void SoundSdl::stop_audio() {
  if (device_) SDL_CloseAudioDevice(device_);
  device_ = 0;
  if (audio_started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  audio_started_ = false;
  quiet_at_.reset();
}

void SoundSdl::play(std::span<const std::byte> wav_image) {
  {
    const std::lock_guard hold(mutex_);
    if (failed_ || !decode(wav_image) || !start_audio()) return;
    SDL_ClearQueuedAudio(device_);
    SDL_QueueAudio(device_, samples_, sample_bytes_);
    SDL_PauseAudioDevice(device_, 0);
    const int frame_bytes =
        samples_format_.channels * static_cast<int>(SDL_AUDIO_BITSIZE(samples_format_.format)) / 8;
    const auto playing = std::chrono::milliseconds(
        frame_bytes > 0 && samples_format_.frequency > 0
            ? std::int64_t{sample_bytes_} * 1000 / (frame_bytes * samples_format_.frequency)
            : 0);
    quiet_at_ = Clock::now() + playing + kStayAfterSound;
  }
  quiet_changed_.notify_all();
}

// The stopper's thread sleeps until a sound has played out, never waking between sounds.
void SoundSdl::stop_when_quiet() {
  std::unique_lock hold(mutex_);
  while (!ending_) {
    if (!quiet_at_) {
      quiet_changed_.wait(hold);
    } else if (Clock::now() >= *quiet_at_) {
      stop_audio();
    } else {
      quiet_changed_.wait_until(hold, *quiet_at_);
    }
  }
}

}  // namespace sorami::qt
