#!/usr/bin/env bash
# Builds Sorami if needed and runs it on the user's Wayland compositor or X display, in the
# caller's current directory (where system.ini, key.ini, wav/beep1.wav and log.txt live). Without
# either it runs the demonstration instead: the sample drawing replayed into mtPaint on a private
# X server.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
(cd "$root" && scripts/setup.sh --target sorami release >&2)
binary="$root/build/release/src/sorami"

wayland=0
if [[ -n "${WAYLAND_DISPLAY:-}" || ${XDG_SESSION_TYPE:-} == wayland ]] &&
  [[ ${SORAMI_WINDOW_SYSTEM:-} != x11 ]]; then
  wayland=1
fi
if ((!wayland)) && { [[ -z "${DISPLAY:-}" ]] || ! xdpyinfo >/dev/null 2>&1; }; then
  echo "No X display${DISPLAY:+ at $DISPLAY}: running the demonstration on a private X server instead."
  SORAMI_BIN="$binary" exec python3 "$root/scripts/demo.py"
fi
exec "$binary" "$@"
