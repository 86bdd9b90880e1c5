// An Xvfb of the test's own on a free display number (the server picks it and reports it
// through -displayfd once it accepts connections); DISPLAY names it while it runs.
#pragma once

#include <sys/types.h>

namespace sorami::test {

class XvfbServer {
 public:
  XvfbServer();
  ~XvfbServer();  // ends the server, if stop has not
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  // Ends the server and waits until it has gone.
  void stop();

 private:
  pid_t pid_ = 0;
};

}  // namespace sorami::test
