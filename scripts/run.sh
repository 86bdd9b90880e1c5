#!/usr/bin/env bash
# Builds Sorami if needed and runs it. Until the desktop backend exists this is a
# demonstration of the replay engine on the fake platform: it prints the replayed events.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh release >&2
exec build/release/src/sorami_demo "$@"
