#!/usr/bin/env bash
# Runs every test: the unit and scenario tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, the two-thread tests under ThreadSanitizer, and the demo.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh dev tsan release

jobs=$(nproc)
ctest --preset dev -j "$jobs"
ctest --preset tsan -j "$jobs"
build/release/src/sorami_demo >/dev/null
echo "All tests passed."
