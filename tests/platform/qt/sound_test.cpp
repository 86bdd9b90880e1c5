// The beep through SDL's audio, captured by SDL's disk driver, which writes what the device
// plays to a file at the pace it plays it.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/qt/sound_sdl.h"

namespace sorami::qt {
namespace {

using namespace std::chrono_literals;

// A mono 16-bit 8000 Hz WAV image of one repeated sample value.
std::vector<std::byte> tone(std::int16_t value, std::uint32_t samples) {
  // The header is 44 bytes and each sample 2, so 8000 samples make 16044 bytes. Numbers are copied
  // in the machine's byte order, which is WAV's on a little-endian machine.
  std::vector<std::byte> image(44 + std::size_t{samples} * 2);
  std::size_t at = 0;
  auto put = [&](const void* data, std::size_t size) {
    std::memcpy(image.data() + at, data, size);
    at += size;
  };
  auto u32 = [&](std::uint32_t v) { put(&v, 4); };
  auto u16 = [&](std::uint16_t v) { put(&v, 2); };
  put("RIFF", 4);
  // The RIFF size leaves out the first 8 bytes: 44 - 8 = 36, plus the samples, so 16036 for 8000
  // of them.
  u32(36 + samples * 2);
  put("WAVEfmt ", 8);
  // The format chunk's length, covering the six fields up to the bits per sample.
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(8000);
  // Bytes a second, 8000 samples of 2 bytes; then the bytes per sample frame and the bits per
  // sample.
  u32(16000);
  u16(2);
  u16(16);
  put("data", 4);
  u32(samples * 2);
  for (std::uint32_t i = 0; i < samples; ++i) put(&value, 2);
  return image;
}

// The file may still be growing while it is read: a missing one gives no samples, and an odd last
// byte is dropped by the division.
std::vector<std::int16_t> read_samples(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  std::vector<std::int16_t> samples(bytes.size() / 2);
  if (!samples.empty()) std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  return samples;
}

// SDL reads its driver from the environment when its audio starts.
class DriverForThisTest {
 public:
  explicit DriverForThisTest(const char* driver) { setenv("SDL_AUDIODRIVER", driver, 1); }
  // Sets the dummy driver rather than whatever was set before.
  ~DriverForThisTest() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

TEST(Sound, ANewSoundCutsTheLastOffAndPlaysWhole) {
  // The process id keeps test runs going on at the same time out of each other's file.
  const auto file = std::filesystem::temp_directory_path() /
                    ("sorami_sound_" + std::to_string(getpid()) + ".raw");
  DriverForThisTest disk("disk");
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  // The two tones differ in value, so each one's samples can be counted in the capture.
  const auto long_tone = tone(1000, 8000);  // a second
  const auto short_tone = tone(-2000, 800);
  {
    SoundSdl sound;
    sound.play(long_tone);
    // At 8000 Hz this is about 1200 samples of the long tone, well below the 4000 allowed further
    // down.
    std::this_thread::sleep_for(150ms);
    sound.play(short_tone);
    const auto deadline = std::chrono::steady_clock::now() + 3s;
    while (std::chrono::steady_clock::now() < deadline) {
      const auto samples = read_samples(file);
      // Leaves the loop early once the whole short tone is in the file; after three seconds the
      // checks below judge what is there.
      if (std::count(samples.begin(), samples.end(), -2000) == 800) break;
      std::this_thread::sleep_for(20ms);
    }
  }
  const auto samples = read_samples(file);
  std::filesystem::remove(file);
  const auto long_count = std::count(samples.begin(), samples.end(), 1000);
  EXPECT_GT(long_count, 0);
  EXPECT_LT(long_count, 4000) << "the long tone was cut off";
  EXPECT_EQ(std::count(samples.begin(), samples.end(), -2000), 800);
  const auto first_short = std::find(samples.begin(), samples.end(), -2000);
  // With no short tone in the file both searches would end at the end and this would hold, so the
  // count of 800 above is needed beside it.
  EXPECT_EQ(std::find(first_short, samples.end(), 1000), samples.end())
      << "nothing of the long tone after the short one began";
}

// Between sounds SDL's audio, and its thread that watches for devices, are not running.
TEST(Sound, TheAudioRunsOnlyWhileASoundPlays) {
  SoundSdl sound;
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "nothing started before the first sound";
  // The second run shows that the audio starts again after it has been stopped.
  for (int run = 0; run < 2; ++run) {
    // 80 samples at 8000 Hz last 10 ms, so the five seconds below are only a limit for a slow
    // machine.
    sound.play(tone(1000, 80));
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (SDL_WasInit(SDL_INIT_AUDIO) && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(20ms);
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "stopped after sound " << run;
  }
}

// The failure is said once, not at every beep.
TEST(Sound, WithoutAnAudioDeviceEverySoundIsSilentAndSaidOnce) {
  // SDL has no driver of this name, so its audio cannot start.
  DriverForThisTest none("no-such-driver");
  SoundSdl sound;
  ::testing::internal::CaptureStderr();
  for (int beep = 0; beep < 3; ++beep) sound.play(tone(1000, 80));
  const std::string said = ::testing::internal::GetCapturedStderr();
  // One line break for three beeps: the message is a single line and is not repeated.
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_NE(said.find("every sound is silent"), std::string::npos) << said;
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

}  // namespace
}  // namespace sorami::qt
