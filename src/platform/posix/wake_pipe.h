// A pipe that wakes a thread sleeping in poll: any thread rings it, the sleeper drains it.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace sorami::posix {

class WakePipe {
 public:
  WakePipe();  // without a pipe (the system refused) ringing does nothing
  ~WakePipe();
  WakePipe(const WakePipe&) = delete;
  WakePipe& operator=(const WakePipe&) = delete;

  void ring();
  // Takes every ring so far.
  void drain();
  int read_end() const { return read_end_; }

 private:
  int read_end_ = -1;
  int write_end_ = -1;
};

// Sleeps until one of the descriptors (a negative one is left out) can be read, or timeout_ms
// passes.
void wait_readable(std::initializer_list<int> descriptors, std::uint32_t timeout_ms);

}  // namespace sorami::posix
