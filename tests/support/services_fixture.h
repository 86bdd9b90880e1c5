// The services every subsystem shares, on the fake platform, with default settings and a fresh
// shell state. Tests and benchmarks build their own parts on top of it.
#pragma once

#include <cstddef>

#include "platform/fake/fake_platform.h"
#include "services/services.h"

namespace sorami {

struct ServicesFixture {
  FakePlatform fake;
  Settings settings;
  ShellState shell;
  Services services{fake, settings, shell};

  // A beep loaded as if from its file, so that the fake records every beep.
  void load_test_beep() { shell.beep_sound.assign(64, std::byte{1}); }
  int beeps() const { return static_cast<int>(fake.sounds().size()); }
};

}  // namespace sorami
