// The test's entry: without DISPLAY it starts an Xvfb of its own, so each test process has a
// screen of its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "xvfb_server.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Quiet and quick: no sound card is probed unless a test asks for a driver.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::optional<sorami::test::XvfbServer> server;
  if (!std::getenv("DISPLAY") && !GTEST_FLAG_GET(list_tests)) server.emplace();
  return RUN_ALL_TESTS();
}
