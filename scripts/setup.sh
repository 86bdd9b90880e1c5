#!/usr/bin/env bash
# Installs the Debian packages the build needs when they are missing, then configures and
# builds each preset named on the command line (default: dev); `--target NAME` first builds
# only that target of each. The Windows part's packages are installed only when the mingw
# preset is asked for, so the Linux build never waits for them. apt waits for another install's
# lock instead of failing. SORAMI_JOBS sets the build's jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."

target=()
if [[ ${1:-} == --target ]]; then
  target=(--target "$2")
  shift 2
fi
presets=("${@:-dev}")

packages=(
  cmake ninja-build g++ clang libclang-rt-dev clang-tidy
  libgtest-dev libgmock-dev libbenchmark-dev
  # XML for the SVG import (the Linux backends, zlib for .svgz), and the SVG renderer of the
  # tracing's tests.
  libpugixml-dev zlib1g-dev librsvg2-bin
  # The SVG corpus report: real files from icon themes and clip art, librsvg as the reference.
  adwaita-icon-theme hicolor-icon-theme tango-icon-theme papirus-icon-theme openclipart-svg
  python3-numpy
  # The Linux desktop backend: window, menus and dialogs (with Qt's Japanese texts), key state
  # and pointer injection, the beep, PNG files read a row at a time, the Japanese font.
  qt6-base-dev qt6-translations-l10n libx11-dev libxtst-dev libxi-dev libxrandr-dev libsdl2-dev
  libpng-dev fonts-ipafont-gothic
  # Its Wayland side: the client library with wayland-scanner, the protocols' XML (KWin's fake
  # input among them), the keymap, Qt's wayland platform, and a JSON reader for sway's IPC.
  libwayland-dev libwayland-bin wayland-protocols plasma-wayland-protocols libxkbcommon-dev
  qt6-wayland nlohmann-json3-dev
  # Its tests, the end-to-end runs and the demonstration: a virtual X server, a window manager,
  # input and screenshots, the paint program the replay draws into, and the scripts' Python.
  xvfb openbox xdotool x11-utils imagemagick mtpaint python3
  # The Wayland end-to-end runs: headless compositors (sway; KWin; mutter with PipeWire for its
  # screen-cast streams), run as an unprivileged user, a virtual keyboard, screenshots on sway,
  # a browser on its Wayland platform as a target, and the session bus they and the desktop
  # portal's tests run on.
  sway kwin-wayland mutter pipewire wtype grim chromium dbus-daemon
  # The Debian package (its dependencies found by dpkg-shlibdeps and its hardening flags by
  # dpkg-buildflags) and its checks, the MIME database among them.
  dpkg-dev lintian desktop-file-utils appstream shared-mime-info
)
windows_packages=(
  # The cross compiler for the Windows program with zlib for it (.svgz), Wine with a Japanese
  # locale for its smoke test and exiftool for its photographs turned by their EXIF orientation.
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 libz-mingw-w64-dev wine wine64 locales
  libimage-exiftool-perl
  # The installer (makensis, driven by CPack).
  nsis
)
wants_windows=0
for preset in "${presets[@]}"; do
  if [[ $preset == mingw ]]; then wants_windows=1; fi
done
if ((wants_windows)); then packages+=("${windows_packages[@]}"); fi
sudo_cmd=()
[[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  apt_get=("${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -q -o DPkg::Lock::Timeout=600)
  "${apt_get[@]}" update
  "${apt_get[@]}" install -y "${missing[@]}"
fi
if ((wants_windows)) && ! locale -a 2>/dev/null | grep -qix 'ja_JP.utf-\?8'; then
  echo "Generating the ja_JP.UTF-8 locale"
  "${sudo_cmd[@]}" sed -i 's/^# *\(ja_JP.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  "${sudo_cmd[@]}" locale-gen
fi

jobs=${SORAMI_JOBS:-$(nproc)}
for preset in "${presets[@]}"; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs" "${target[@]}"
done
