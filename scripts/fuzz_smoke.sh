#!/usr/bin/env bash
# Builds the libFuzzer targets (the fuzz preset: clang, AddressSanitizer, UndefinedBehavior-
# Sanitizer) and runs the fuzz build's CTest entries: each reader's target on its seed corpus
# for a bounded time, all of them at once, so that a reader that regresses fails the run. A
# failing input is kept under <build>/fuzz/<target>_run/.
#
#   scripts/fuzz_smoke.sh [seconds per target, default 20]
#   SORAMI_FUZZ_BUILD=build/mine scripts/fuzz_smoke.sh   (build folder, default build/fuzz)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-20}
build=${SORAMI_FUZZ_BUILD:-build/fuzz}
targets=(srm_reader_fuzz dat_reader_fuzz profile_reader_fuzz trace_fuzz svg_import_fuzz)

cmake --preset fuzz -B "$build" -DSORAMI_FUZZ_SECONDS="$seconds" >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"
ctest --test-dir "$build/fuzz" -j "${#targets[@]}" --output-on-failure
