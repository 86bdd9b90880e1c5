#!/usr/bin/env bash
# Runs every end-to-end test against the release build of the program; each test starts its own
# Xvfb (1920x1080x24, on a display number the server picks itself) with openbox, or its own
# headless sway, and works in a temporary folder of its own.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [[ -z "${SORAMI_BIN:-}" ]]; then
  (cd "$root" && scripts/setup.sh --target sorami release)
  export SORAMI_BIN="$root/build/release/src/sorami"
fi
if [[ -z "${FRAME_CANVAS_BIN:-}" ]]; then
  (cd "$root" && cmake --build --preset release --target frame_canvas >/dev/null)
  export FRAME_CANVAS_BIN="$root/build/release/e2e/frame_canvas/frame_canvas"
fi
if [[ -z "${WAYLAND_CANVAS_BIN:-}" ]]; then
  (cd "$root" && cmake --build --preset release --target wayland_canvas >/dev/null)
  export WAYLAND_CANVAS_BIN="$root/build/release/e2e/wayland_canvas/wayland_canvas"
fi
if [[ -z "${WAYLAND_NUDGE_BIN:-}" ]]; then
  (cd "$root" && cmake --build --preset release --target wayland_nudge >/dev/null)
  export WAYLAND_NUDGE_BIN="$root/build/release/e2e/wayland_nudge/wayland_nudge"
fi
status=0
for test in "$root"/e2e/test_*.py; do
  echo "== $(basename "$test")"
  python3 "$test" || status=1
done
exit $status
