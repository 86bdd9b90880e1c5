#!/usr/bin/env bash
# Runs one fuzz target until it has tried a given number of inputs, on several workers that
# share one corpus, and prints how many it tried and how many failed: the long run that the
# bounded smoke run of the test command cannot be. The corpus and each job's log stay under
# <build>/fuzz/<target>_long/, a failing input under its crashes/.
#
#   scripts/fuzz_long.sh TARGET EXECUTIONS [WORKERS, default nproc]
#   SORAMI_FUZZ_SANITIZERS=undefined  only the cheap checks, many times the inputs
#                                     (default address,undefined)
#   SORAMI_FUZZ_MAX_LEN=4096          the largest input made (default 65536)
#   SORAMI_TRACE_FUZZ_SIDE=256        the tracer's pictures kept small (see fuzz/trace_fuzz.cpp)
#   SORAMI_FUZZ_TIMEOUT=120           seconds on one input that count as a hang (default 120)
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ $# -lt 2 ]]; then
  echo "usage: $0 TARGET EXECUTIONS [WORKERS]" >&2
  exit 2
fi
target=$1
executions=$2
workers=${3:-$(nproc)}
sanitizers=${SORAMI_FUZZ_SANITIZERS:-address,undefined}
max_len=${SORAMI_FUZZ_MAX_LEN:-65536}
timeout=${SORAMI_FUZZ_TIMEOUT:-120}
root=$PWD
build=$root/build/fuzz-long-${sanitizers//,/-}

cmake --preset fuzz -B "$build" -DSORAMI_FUZZ_SANITIZERS="$sanitizers" >/dev/null
cmake --build "$build" -j "$(nproc)" --target "$target"

work=$build/fuzz/${target}_long
mkdir -p "$work/corpus" "$work/crashes"
cd "$work"
rm -f fuzz-*.log
# Jobs of a million inputs each: a job that fails leaves the others running, and its count is
# kept in its log like theirs.
per_job=1000000
jobs=$(((executions + per_job - 1) / per_job))
status=0
"$build/fuzz/$target" -jobs="$jobs" -workers="$workers" -runs="$per_job" -max_len="$max_len" \
  -timeout="$timeout" \
  -entropic_scale_per_exec_time=1 -print_final_stats=1 -artifact_prefix=crashes/ \
  corpus "$root/fuzz/corpus/$target" >master.log 2>&1 || status=$?

tried=$(cat fuzz-*.log | awk '/^stat::number_of_executed_units:/ {n += $2} END {print n + 0}')
# Inputs slower than libFuzzer's report threshold are kept too, as slow-unit-*: not failures.
failed=$(find crashes -type f ! -name 'slow-unit-*' | wc -l)
echo "$target ($sanitizers): $tried inputs tried in $jobs jobs, $failed failed"
[[ $status -eq 0 && $failed -eq 0 ]]
