#!/usr/bin/env bash
# The checks of .clang-tidy over the system code and the Linux backends, each file compiled as
# the dev build compiles it (its compile_commands.json); any finding fails. Runs nproc files at
# once; the dev build must be configured (scripts/setup.sh dev).
set -euo pipefail
cd "$(dirname "$0")/.."
src="$PWD/src/"
python3 - build/dev/compile_commands.json "$src" <<'PY' |
import json, sys
files = {entry["file"] for entry in json.load(open(sys.argv[1]))}
print("\0".join(sorted(f for f in files if f.startswith(sys.argv[2]))), end="")
PY
  xargs -0 -n 1 -P "$(nproc)" \
    clang-tidy -p build/dev --quiet --warnings-as-errors='*' --header-filter="^$src" \
    2> >(grep -v '^[0-9]* warnings\? generated\.$' >&2)
echo "clang-tidy: no findings."
