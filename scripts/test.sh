#!/usr/bin/env bash
# Runs every test: the unit, scenario and desktop-backend tests under AddressSanitizer and
# UndefinedBehaviorSanitizer (the backend's under a private Xvfb), clang-tidy's checks of the
# system code and every backend, the SVG import against librsvg on real files, the
# two-thread tests under ThreadSanitizer, a bounded run of each file reader's fuzzer, the
# end-to-end tests of the real program under Xvfb, and the
# Windows program's smoke test under Wine and the packages.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh dev

jobs=$(nproc)
ctest --preset dev -j "$jobs"
# The checks read the Windows sources as the mingw build compiles them.
scripts/setup.sh mingw
scripts/tidy.sh
# The SVG import against librsvg on a sample of the real files the icon themes install.
scripts/svg_corpus.py --sample 240 --min-share 0.95

cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs" --target shell_test drawout_test platform_test platform_wayland_test
TSAN_OPTIONS="halt_on_error=1" build/tsan/tests/shell/shell_test --gtest_filter='ThreadsTest.*:Monitor.*'
TSAN_OPTIONS="halt_on_error=1" build/tsan/tests/platform/platform_test
TSAN_OPTIONS="halt_on_error=1" build/tsan/tests/platform/wayland/platform_wayland_test --gtest_filter='PerThread.*'

scripts/fuzz_smoke.sh 10
e2e/run_all.sh

# The Windows program, cross-built and started under Wine.
scripts/win32_smoke.sh

# The packages users install: the Debian package and the Windows installer, installed, started
# and removed again.
scripts/package_test.sh
echo "All tests passed."
