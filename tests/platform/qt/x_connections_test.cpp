// The X connections when the server goes away: every connection of ours is marked lost and
// the process goes on to close in order, instead of Xlib's default exit from whichever thread
// noticed.
#include "platform/qt/x_connections.h"

#include <gtest/gtest.h>
// After gtest: Xlib defines None and Bool as macros.
#include <X11/Xlib.h>

#include <cstdlib>

#include "xvfb_server.h"

namespace sorami::test {
namespace {

// In a child process, on a server of its own that it ends.
TEST(XConnectionsDeathTest, ALostServerIsSaidOnceAndTheProcessGoesOn) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        XvfbServer server;
        int told = 0;
        qt::XConnections connections([&told] { ++told; });
        Display* display = connections.for_this_thread();
        if (!display) std::exit(2);
        server.stop();
        XSync(display, False);
        XSync(display, False);
        std::exit(told == 1 && connections.server_lost() && !connections.for_this_thread() ? 0 : 3);
      },
      ::testing::ExitedWithCode(0), "the connection to the X server is lost");
}

}  // namespace
}  // namespace sorami::test
