#!/usr/bin/env bash
# Installs the Debian packages the build needs when they are missing, then configures and
# builds each preset named on the command line (default: dev); `--target NAME` first builds
# only that target of each.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  cmake ninja-build g++ clang libclang-rt-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # The Linux desktop backend: window, menus and dialogs (with Qt's Japanese texts), key state
  # and pointer injection, the beep, the Japanese font.
  qt6-base-dev qt6-translations-l10n libx11-dev libxtst-dev libsdl2-dev fonts-ipafont-gothic
  # Its tests, the end-to-end runs and the demonstration: a virtual X server, a window manager,
  # input and screenshots, the paint program the replay draws into, and the scripts' Python.
  xvfb openbox xdotool x11-utils imagemagick mtpaint python3
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q "${missing[@]}"
fi

target=()
if [[ ${1:-} == --target ]]; then
  target=(--target "$2")
  shift 2
fi

jobs=$(nproc)
for preset in "${@:-dev}"; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs" "${target[@]}"
done
