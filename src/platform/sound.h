// The program's sounds.
#pragma once

#include <cstddef>
#include <span>

namespace sorami {

class Sound {
 public:
  virtual ~Sound() = default;

  // Starts playing a WAV image asynchronously, cutting off the previous sound. The bytes stay
  // valid until shut-down. Any.
  virtual void play_sound(std::span<const std::byte> wav_image) = 0;
};

}  // namespace sorami
