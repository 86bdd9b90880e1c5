#!/usr/bin/env bash
# The checks of .clang-tidy over every source under src/, each file compiled as its build
# compiles it: the system code and the Linux backends from the dev build's
# compile_commands.json, the Windows backend and its composition roots from the mingw build's
# (configured here; the cross compiler comes with scripts/setup.sh mingw). Any finding
# fails. Runs nproc files at once; the dev build must be configured (scripts/setup.sh dev).
set -euo pipefail
cd "$(dirname "$0")/.."
src="$PWD/src/"

# The files of one build under src/, or only those under one of its folders.
files_of() {
  python3 - "$1" "$2" <<'PY'
import json, sys
files = {entry["file"] for entry in json.load(open(sys.argv[1]))}
print("".join(f + "\0" for f in sorted(files) if f.startswith(sys.argv[2]) and f.endswith(".cpp")), end="")
PY
}

tidy() {
  xargs -0 -n 1 -P "$(nproc)" \
    clang-tidy --quiet --warnings-as-errors='*' --header-filter="^$src" "$@" \
    2> >(grep -v '^[0-9]* warnings\? generated\.$' >&2)
}

files_of build/dev/compile_commands.json "$src" | tidy -p build/dev

# clang reads the mingw build's commands as gcc's: the target and gcc's own C++ headers are named.
if command -v x86_64-w64-mingw32-g++-posix >/dev/null; then
  cmake --preset mingw >/dev/null  # the commands as the sources now stand
  gcc_cxx=$(echo /usr/lib/gcc/x86_64-w64-mingw32/*-posix/include/c++)
  windows=("${src}platform/win32/" "${src}main_win32")
  for prefix in "${windows[@]}"; do files_of build/mingw/compile_commands.json "$prefix"; done |
    tidy -p build/mingw --extra-arg=--target=x86_64-w64-mingw32 \
      --extra-arg=-isystem"$gcc_cxx" --extra-arg=-isystem"$gcc_cxx/x86_64-w64-mingw32" \
      --extra-arg=-isystem/usr/x86_64-w64-mingw32/include
else
  echo "clang-tidy: the Windows sources need the mingw cross compiler (scripts/setup.sh mingw)." >&2
  exit 1
fi
echo "clang-tidy: no findings."
