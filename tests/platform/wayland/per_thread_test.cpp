// What each thread keeps of its own: made once a thread, found again by it alone, and left in
// place while other threads add theirs (a thread holds its own outside the lock).
#include "platform/wayland/per_thread.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace sorami::wayland {
namespace {

struct Own {
  int made_by = 0;
  int uses = 0;
};

TEST(PerThread, EachThreadMakesItsOwnOnceAndKeepsItWhereItIs) {
  PerThread<Own> owns;
  int made = 0;
  const auto make = [&made] { return Own{++made, 0}; };
  Own& first = owns.mine(make);
  EXPECT_EQ(&owns.mine(make), &first);
  EXPECT_EQ(made, 1);
  // Many threads add theirs while this one keeps a reference to its own.
  std::vector<std::thread> others;
  std::vector<Own*> theirs(64);
  for (std::size_t i = 0; i < theirs.size(); ++i) {
    others.emplace_back([&owns, &theirs, i] {
      Own& mine = owns.mine([] { return Own{-1, 0}; });
      ++mine.uses;
      theirs[i] = &owns.mine([] { return Own{-2, 0}; });
    });
  }
  ++first.uses;  // while they add: it must not have moved
  for (std::thread& other : others) other.join();
  ++first.uses;
  EXPECT_EQ(first.uses, 2);
  EXPECT_EQ(first.made_by, 1);
  int counted = 0;
  owns.each([&counted](Own& own) {
    ++counted;
    if (own.made_by == -1) {
      EXPECT_EQ(own.uses, 1);
    }
  });
  EXPECT_EQ(counted, 65);
  for (std::size_t i = 0; i < theirs.size(); ++i) {
    EXPECT_EQ(theirs[i]->made_by, -1) << "found again, not made twice";
    for (std::size_t j = 0; j < i; ++j) EXPECT_NE(theirs[i], theirs[j]);
  }
}

}  // namespace
}  // namespace sorami::wayland
