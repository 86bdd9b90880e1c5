// A broken expectation in a fuzz target stops it as a crash, with the input kept.
#pragma once

#include <cstdio>
#include <cstdlib>

#define SORAMI_FUZZ_CHECK(condition)                                                     \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (false)
