#!/usr/bin/env bash
# Checks the packages users install, as they install them. The packages are made by the package
# script alone, from a copy of the sources as they stand, in fresh build folders, so a step it
# forgets fails here instead of hiding behind an earlier build. The Debian package: it installs
# with apt (its dependencies resolved), /usr/bin/sorami answers --version and --help, the
# installed program starts under a private Xvfb with --user-folder and makes the user's folder
# with the installed beep (the working directory stays untouched), the program is hardened
# (fortified, bound at start-up), .srm files are known as Sorami drawings with their icon, the
# desktop entry and the AppStream metainfo validate, and lintian finds no error (its warnings
# are shown). The Windows installer: it runs silently under Wine and installs both programs and
# the licence, the Start-menu entry starts the installed sorami.exe in the user's folder
# (%APPDATA%\Sorami, made with the beep) and its window shows, and the uninstaller removes the
# program, the entry and the folder. The package is removed again at the end, whatever
# happened, so the machine stays as it was. Screenshots are left in the run's folder, which it
# prints.
#
#   scripts/package_test.sh [deb|windows|all]    (default: all; builds the packages first)
set -euo pipefail
cd "$(dirname "$0")/.."

what=${1:-all}
run=$(mktemp -d /tmp/sorami-package-test.XXXXXX)
echo "Run folder: $run"
sources=$run/sources
mkdir "$sources"
git ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' file; do [[ -e $file ]] && printf '%s\0' "$file"; done |
  tar --null -T - -cf - | tar -xf - -C "$sources"
printf '%-52s' "scripts/package.sh $what in a fresh copy"
(cd "$sources" && scripts/package.sh "$what") >"$run/package.log" 2>&1 ||
  { echo "FAIL: $(tail -5 "$run/package.log")"; exit 1; }
echo "ok"
sudo_cmd=()
[[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
apt_get=("${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -y -q -o DPkg::Lock::Timeout=600)

pids=()
installed=0
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  [[ -n ${WINEPREFIX:-} ]] && wineserver -k 2>/dev/null || true
  if ((installed)); then "${apt_get[@]}" purge sorami >"$run/purge.log" 2>&1 || true; fi
  rm -rf "$sources"
}
trap cleanup EXIT

step() { printf '%-52s' "$1"; }
fail() { echo "FAIL: $*"; exit 1; }
# Polls a command for up to $1 tenths of a second.
wait_for() {
  local tenths=$1
  shift
  for _ in $(seq "$tenths"); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# A private X server with a window manager; its display number is the one it picked.
start_display() {
  local fifo=$run/displayfd
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$fifo" >"$run/xvfb.log" 2>&1 &
  pids+=($!)
  read -r display <"$fifo"
  export DISPLAY=:$display
  wait_for 50 xdpyinfo >/dev/null 2>&1 || fail "no Xvfb"
  openbox >"$run/openbox.log" 2>&1 &
  pids+=($!)
}
window_named() { xdotool search --name "$1" 2>/dev/null | head -1; }
shot() { import -window root "$run/$1.png"; }

started=$SECONDS
start_display

if [[ $what != windows ]]; then
  deb=$(ls "$sources"/build/release/sorami_*_amd64.deb)
  step "the Debian package installs"
  installed=1
  "${apt_get[@]}" install --reinstall "$deb" >"$run/apt.log" 2>&1 ||
    fail "apt-get install: $(tail -3 "$run/apt.log")"
  [[ $(dpkg-query -W -f='${Status}' sorami) == "install ok installed" ]] || fail "not installed"
  echo "ok ($(basename "$deb"))"

  step "sorami --version and --help"
  [[ $(command -v sorami) == /usr/bin/sorami ]] || fail "sorami is $(command -v sorami)"
  version=$(cd "$run" && HOME=$run/home XDG_CONFIG_HOME= /usr/bin/sorami --version)
  grep -q '^Sorami Version 6.0$' <<<"$version" || fail "--version says: $version"
  grep -qF -- "--user-folder   $run/home/.config/sorami" <<<"$version" || fail "--version says: $version"
  help=$(cd "$run" && /usr/bin/sorami --help)
  grep -q '^Usage: sorami \[--user-folder\] \[DRAWING\]' <<<"$help" || fail "--help says: $help"
  grep -qF "the working directory, now $run" <<<"$help" || fail "--help says: $help"
  echo "ok"

  step "the installed files"
  for size in 16 32 48 128 256; do
    icon=/usr/share/icons/hicolor/${size}x${size}/apps/sorami.png
    [[ $(identify -format '%wx%h' "$icon") == "${size}x${size}" ]] || fail "$icon"
  done
  for size in 16 32 48 128 256; do
    icon=/usr/share/icons/hicolor/${size}x${size}/mimetypes/application-x-sorami-drawing.png
    [[ $(identify -format '%wx%h' "$icon") == "${size}x${size}" ]] || fail "$icon"
  done
  cmp -s /usr/share/sorami/wav/beep1.wav wav/beep1.wav || fail "the installed beep"
  cmp -s /usr/share/sorami/sample.srm samples/sample.srm || fail "the installed sample"
  man -w sorami >/dev/null || fail "no man page"
  echo "ok"

  step "--user-folder makes the folder with the beep"
  mkdir -p "$run/home" "$run/elsewhere"
  (cd "$run/elsewhere" && HOME=$run/home XDG_CONFIG_HOME= exec /usr/bin/sorami --user-folder \
    /usr/share/sorami/sample.srm >"$run/sorami.log" 2>&1) &
  sorami_pid=$!
  pids+=($sorami_pid)
  wait_for 150 eval '[[ -n $(window_named "^Sorami") ]]' || fail "no window: $(tail -3 "$run/sorami.log")"
  sleep 1
  shot linux
  cmp -s "$run/home/.config/sorami/wav/beep1.wav" /usr/share/sorami/wav/beep1.wav ||
    fail "no beep in $run/home/.config/sorami"
  [[ -z $(ls -A "$run/elsewhere") ]] || fail "files in the working directory: $(ls -A "$run/elsewhere")"
  kill "$sorami_pid"
  wait "$sorami_pid" 2>/dev/null || true
  echo "ok"

  step "hardened: fortified, bound at start-up"
  grep -q 'BIND_NOW' <<<"$(readelf -d /usr/bin/sorami)" || fail "no BIND_NOW in /usr/bin/sorami"
  grep -q '__[a-z_]*_chk@' <<<"$(readelf -W --dyn-syms /usr/bin/sorami)" ||
    fail "no fortified calls in /usr/bin/sorami"
  echo "ok"

  step ".srm files are Sorami drawings"
  grep -q '^50:application/x-sorami-drawing:\*\.srm$' /usr/share/mime/globs2 ||
    fail "the MIME database does not know *.srm"
  grep -q '^MimeType=application/x-sorami-drawing;$' \
    /usr/share/applications/org.sorami.sorami.desktop || fail "the desktop entry opens no drawings"
  echo "ok"

  step "desktop-file-validate, appstreamcli validate"
  desktop-file-validate /usr/share/applications/org.sorami.sorami.desktop >"$run/desktop.log" 2>&1 ||
    fail "$(cat "$run/desktop.log")"
  grep -q '^Exec=/usr/bin/sorami --user-folder' /usr/share/applications/org.sorami.sorami.desktop ||
    fail "the desktop entry starts without --user-folder or not by the installed path"
  grep -q '^X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input$' \
    /usr/share/applications/org.sorami.sorami.desktop ||
    fail "the desktop entry does not ask KWin for its fake input"
  appstreamcli validate --no-net /usr/share/metainfo/org.sorami.sorami.metainfo.xml \
    >"$run/appstream.log" 2>&1 || fail "$(cat "$run/appstream.log")"
  echo "ok"

  step "lintian"
  lintian --fail-on error "$deb" >"$run/lintian.log" 2>&1 || fail "$(cat "$run/lintian.log")"
  warnings=$(grep -c '^W: ' "$run/lintian.log" || true)
  echo "ok ($warnings warnings)"
  grep '^W: ' "$run/lintian.log" || true

  step "the package is removed"
  "${apt_get[@]}" purge sorami >"$run/purge.log" 2>&1 || fail "$(tail -3 "$run/purge.log")"
  installed=0
  [[ ! -e /usr/bin/sorami && ! -e /usr/share/sorami ]] || fail "files stay behind"
  echo "ok"
fi

if [[ $what != deb ]]; then
  installer=$(realpath "$sources"/build/mingw/sorami-*-win64.exe)
  export WINEPREFIX=$run/prefix WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=-all
  export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
  step "Wine prefix"
  wineboot -i >"$run/wineboot.log" 2>&1
  wineserver -w
  echo "ok"

  program_files="$WINEPREFIX/drive_c/Program Files/Sorami"
  step "the installer runs silently"
  wine "$installer" /S >"$run/installer.log" 2>&1 || fail "the installer: $(tail -3 "$run/installer.log")"
  wineserver -w
  for file in sorami.exe sorami-cli.exe wav/beep1.wav sample.srm LICENSE.txt Uninstall.exe; do
    [[ -f $program_files/$file ]] || fail "no $file in $program_files"
  done
  shortcut=$(find "$WINEPREFIX/drive_c" -name Sorami.lnk -path '*Start Menu*' | head -1)
  [[ -n $shortcut ]] || fail "no Start-menu entry"
  grep -q -- '--user-folder' <<<"$(strings -el "$shortcut")" || fail "the Start-menu entry lacks --user-folder"
  echo "ok"

  step "the Start-menu entry starts sorami.exe"
  appdata=$(find "$WINEPREFIX/drive_c/users" -maxdepth 3 -type d -path '*/AppData/Roaming' | head -1)
  [[ -n $appdata ]] || fail "no AppData\\Roaming in the prefix"
  (cd "$run" && exec wine start /unix "$shortcut" >"$run/sorami-win32.log" 2>&1) &
  wait_for 300 eval '[[ -n $(window_named "^Sorami") ]]' || fail "no window named Sorami"
  sleep 2
  shot windows
  cmp -s "$appdata/Sorami/wav/beep1.wav" wav/beep1.wav || fail "no beep in $appdata/Sorami"
  wineserver -k
  wineserver -w
  echo "ok"

  step "the uninstaller removes it"
  wine "$program_files/Uninstall.exe" /S >"$run/uninstaller.log" 2>&1 || fail "the uninstaller"
  # The uninstaller runs from a copy of itself and returns at once.
  wait_for 300 eval '[[ ! -e "$program_files/sorami.exe" ]]' || fail "sorami.exe stays"
  wineserver -w
  [[ ! -e $program_files && ! -e $shortcut ]] || fail "left behind: $(ls -R "$program_files" "$shortcut" 2>&1)"
  echo "ok"
fi

echo "Package tests passed in $((SECONDS - started)) s (screenshots in $run)."
