#!/usr/bin/env bash
# Builds the libFuzzer targets (the fuzz preset: clang, AddressSanitizer, UndefinedBehavior-
# Sanitizer) and runs each reader's target on its seed corpus for a bounded time, all three at
# once, so that a reader that regresses shows as a failure. New inputs go to a temporary folder;
# the seed corpora in the tree stay as they are.
#
#   scripts/fuzz_smoke.sh [seconds per target, default 20]
#   SORAMI_FUZZ_BUILD=build/mine scripts/fuzz_smoke.sh   (build folder, default build/fuzz)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-20}
build=${SORAMI_FUZZ_BUILD:-build/fuzz}
targets=(srm_reader_fuzz dat_reader_fuzz profile_reader_fuzz)

cmake --preset fuzz -B "$build" >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pids=()
for target in "${targets[@]}"; do
  mkdir -p "$work/$target"
  "$build/fuzz/$target" -max_total_time="$seconds" -max_len=65536 -print_final_stats=1 \
    -artifact_prefix="$work/$target/" "$work/$target" "fuzz/corpus/$target" \
    >"$work/$target.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  if wait "${pids[$i]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$work/$target.log" | grep -o '[0-9]*$')
    echo "$target: ${runs:-?} runs, no failure"
  else
    failed=1
    echo "$target: FAILED" >&2
    tail -n 40 "$work/$target.log" >&2
    for artifact in "$work/$target"/crash-* "$work/$target"/leak-* "$work/$target"/timeout-* \
                    "$work/$target"/oom-*; do
      [[ -e $artifact ]] || continue
      mkdir -p build/fuzz-failures
      cp "$artifact" build/fuzz-failures/
      echo "input kept in build/fuzz-failures/$(basename "$artifact")" >&2
    done
  fi
done
exit "$failed"
