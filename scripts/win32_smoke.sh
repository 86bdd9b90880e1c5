#!/usr/bin/env bash
# Smoke test of the Windows program under Wine: a private Xvfb with a window manager (not Wine's
# virtual desktop), a Wine prefix made once for this run, and sorami.exe started on a system.ini
# of X 1024 / Y 600. Checks that the client area measures 1124 x 700, found from the canvas
# frame's lines in a screenshot (Wine's frame and menu bar differ from Qt's), and that the menu
# opens; that a box drawn in the box tool and saved through the save dialog as a .dat has the
# bytes the Linux build writes for the same drag; that a replay triggered by Pause reaches a
# logging canvas of the test's own in the same prefix, press, moves and release as sent, and
# that the replay's read-back of the screen says in the title how much of it the canvas inked;
# that `--trigger drawout` starts a replay, and says so when no Sorami runs; that pictures
# import and trace as the Linux build's do (SVG, .svgz, PNG, photographs in each EXIF
# orientation); and the menu bar's Japanese titles are glyphs, not boxes or question marks. The
# screenshots are left in the run's folder, which it prints.
#
#   scripts/win32_smoke.sh [path/to/sorami.exe]    (default: build/mingw/src/sorami.exe; the
#   logging canvas beside it in build/mingw/e2e/win32/, the Linux build from SORAMI_BIN or
#   build/release/src/sorami)
set -euo pipefail
cd "$(dirname "$0")/.."

exe=$(realpath "${1:-build/mingw/src/sorami.exe}")
[[ -f $exe ]] || { echo "no $exe: build it with scripts/setup.sh mingw" >&2; exit 1; }
canvas_exe=$(realpath "$(dirname "$exe")/../e2e/win32/logging_canvas.exe")
[[ -f $canvas_exe ]] || { echo "no $canvas_exe: build it with scripts/setup.sh mingw" >&2; exit 1; }
linux_bin=$(realpath "${SORAMI_BIN:-build/release/src/sorami}")
[[ -x $linux_bin ]] || {
  echo "no $linux_bin: build it with scripts/setup.sh --target sorami release" >&2
  exit 1
}

run=$(mktemp -d /tmp/sorami-win32-smoke.XXXXXX)
echo "Run folder: $run"
export WINEPREFIX=$run/prefix WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=-all
export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8

pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  wineserver -k 2>/dev/null || true
}
trap cleanup EXIT

# A display of our own: the server picks a free number and writes it, with a newline, once it
# accepts connections.
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$run/display" >"$run/xvfb.log" 2>&1 &
pids+=($!)
reported() { [[ -s $run/display && -z $(tail -c 1 "$run/display") ]]; }
for _ in $(seq 600); do
  reported && break
  kill -0 "${pids[-1]}" 2>/dev/null || { echo "FAIL: Xvfb ended: $(tail -3 "$run/xvfb.log")"; exit 1; }
  sleep 0.1
done
reported || { echo "FAIL: Xvfb reported no display"; exit 1; }
export DISPLAY=:$(<"$run/display")
openbox >"$run/openbox.log" 2>&1 &
pids+=($!)

step() { printf '%-40s' "$1"; }
started=$SECONDS

# The same box drawn and saved by the Linux build, on an X server of its own, while the prefix
# is made. Client coordinates of the drag's press and release.
box=(100 100 200 180)
SORAMI_BIN=$linux_bin \
  python3 e2e/win32/linux_box.py "$run/linux_box.dat" "${box[@]}" >"$run/linux_box.log" 2>&1 &
linux_box=$!
pids+=($linux_box)

step "Wine prefix"
wineboot -i >"$run/wineboot.log" 2>&1
wineserver -w
echo "made in $((SECONDS - started)) s"

step "--trigger without a running Sorami"
cli_exe=$(dirname "$exe")/sorami-cli.exe
if wine "$cli_exe" --trigger drawout >"$run/no_instance.log" 2>&1 ||
  ! grep -q "no Sorami is running" "$run/no_instance.log"; then
  echo "FAIL: $(cat "$run/no_instance.log")"
  exit 1
fi
echo "ok ($(tr -d '\r' <"$run/no_instance.log"))"

# The settings file as the program writes it (CP932, CRLF; these lines are ASCII).
mkdir -p "$run/work/wav"
cp wav/beep1.wav "$run/work/wav/"  # as beside an installed sorami.exe: no note about a missing beep
printf '[field]\r\nX=1024\r\nY=600\r\n' >"$run/work/system.ini"

step "sorami.exe starts"
(cd "$run/work" && exec wine "$exe" >"$run/sorami.log" 2>&1) &
pids+=($!)
window=""
for _ in $(seq 200); do
  window=$(xdotool search --name '^Sorami' 2>/dev/null | head -1 || true)
  [[ -n $window ]] && break
  sleep 0.1
done
[[ -n $window ]] || { echo "FAIL: no window named Sorami"; exit 1; }
sleep 2  # the start-up's fit and first paint
echo "window $window"

shot() { import -window root "$run/$1.png"; convert "$run/$1.png" "$run/$1.ppm"; }
shot started

# The canvas frame: the longest one-pixel black lines between white pixels (the desktop
# around the window is black too, the texts' strokes are short). The frame runs from (50, 50)
# to (W + 50, H + 50) of the client area, both corners drawn (W + 1 by H + 1 pixels), so the client's
# top lies 50 pixels above the frame's top line; its left, right and bottom edges are where the
# surface's white ends, in the margins around the frame (Wine's menu bar is white as well, so
# the top edge cannot be read that way).
measure() {
  python3 - "$1" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
magic, width, height, depth, pixels = data.split(maxsplit=4)
width, height = int(width), int(height)
def px(x, y):
    if not (0 <= x < width and 0 <= y < height):
        return None
    i = (y * width + x) * 3
    return pixels[i:i + 3]
black, white = b"\0\0\0", b"\xff\xff\xff"
def longest_line(horizontal):
    best = (0, 0, 0)  # length, line, start
    outer, inner = (height, width) if horizontal else (width, height)
    for line in range(outer):
        length = 0
        for pos in range(inner):
            x, y = (pos, line) if horizontal else (line, pos)
            sides = (px(x, y - 1), px(x, y + 1)) if horizontal else (px(x - 1, y), px(x + 1, y))
            if px(x, y) == black and white in sides:
                length += 1
                if length > best[0]:
                    best = (length, line, pos - length + 1)
            else:
                length = 0
    return best
frame_width, top, left = longest_line(True)
frame_height, _, _ = longest_line(False)
def white_end(x, y, dx, dy):
    while px(x + dx, y + dy) == white:
        x, y = x + dx, y + dy
    return x, y
middle = top + frame_height // 2
client_left, _ = white_end(left - 1, middle, -1, 0)
client_right, _ = white_end(left + frame_width, middle, 1, 0)
_, client_bottom = white_end(left - 25, top + frame_height, 0, 1)
client_top = top - 50
print(f"frame {frame_width} x {frame_height} at ({left}, {top}); client from ({client_left}, "
      f"{client_top}) to ({client_right}, {client_bottom})")
print(client_left, client_top, client_right - client_left + 1, client_bottom - client_top + 1,
      frame_width, frame_height, left - client_left)
PY
}

step "client area 1124 x 700"
report=$(measure "$run/started.ppm")
read -r client_left client_top client_width client_height frame_width frame_height margin \
  <<<"$(tail -1 <<<"$report")"
if [[ $client_width -ne 1124 || $client_height -ne 700 || $frame_width -ne 1025 ||
  $frame_height -ne 601 || $margin -ne 50 ]]; then
  echo "FAIL: $(head -1 <<<"$report")"
  exit 1
fi
echo "ok (client at $client_left, $client_top)"

step "the menu titles are glyphs"
python3 e2e/win32/menu_glyphs.py "$run/started.ppm" "$client_left" "$client_top" || exit 1

step "the menu opens"
# The first title of the menu bar lies just above the client area, at its left.
before=$(convert "$run/started.png" -crop "200x200+$client_left+$client_top" -format '%#' info:)
xdotool mousemove $((client_left + 20)) $((client_top - 8)) click 1
sleep 1
shot menu
after=$(convert "$run/menu.png" -crop "200x200+$client_left+$client_top" -format '%#' info:)
if [[ $before == "$after" ]]; then
  echo "FAIL: nothing opened below the first menu title"
  exit 1
fi
# The first Esc closes the menu, the second leaves the menu bar, so keys reach the window again.
xdotool key Escape
sleep 0.2
xdotool key Escape
echo "ok"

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
# The file dialogs start in the user's Pictures folder: a name is typed with the work folder's
# whole path, as Wine's Z: drive shows it.
work_path() {
  local path="$run/work/$1"
  printf 'Z:%s' "${path//\//\\}"
}
hold_key() { xdotool keydown "$1"; sleep 0.25; xdotool keyup "$1"; }

step "a box saved as the Linux build saves it"
xdotool windowactivate --sync "$window"
hold_key r
press=($((client_left + box[0])) $((client_top + box[1])))
release=($((client_left + box[2])) $((client_top + box[3])))
xdotool mousemove --sync "${press[@]}" mousedown 1
sleep 0.05
xdotool mousemove --sync $(((press[0] + release[0]) / 2)) $(((press[1] + release[1]) / 2))
sleep 0.05
xdotool mousemove --sync "${release[@]}"
sleep 0.05
xdotool mouseup 1
sleep 0.3
# File menu, the third item (the first is highlighted), the name typed into Wine's dialog.
xdotool key alt+f
sleep 0.5
xdotool key Down Down Return
save_dialog() { xdotool search --name '^とっととファイルを選べ。$' >/dev/null 2>&1; }
wait_for 100 save_dialog || { echo "FAIL: no save dialog"; exit 1; }
sleep 0.5
xdotool type --delay 20 "$(work_path box.dat)"
xdotool key Return
wait_for 100 test -s "$run/work/box.dat" || { echo "FAIL: box.dat was not written"; exit 1; }
wait_for 100 eval '! save_dialog' || { echo "FAIL: the save dialog stays open"; exit 1; }
wait "$linux_box" || { echo "FAIL: the Linux build's box: $(tail -3 "$run/linux_box.log")"; exit 1; }
if ! cmp "$run/work/box.dat" "$run/linux_box.dat"; then
  echo "FAIL: box.dat differs from the Linux build's"
  exit 1
fi
echo "ok ($(stat -c %s "$run/work/box.dat") bytes)"

step "a replay reaches the logging canvas"
(cd "$run/work" && exec wine "$canvas_exe" canvas.log >"$run/canvas.out" 2>&1) &
pids+=($!)
canvas_window() { canvas=$(xdotool search --name '^logging canvas$' 2>/dev/null | head -1); [[ -n $canvas ]]; }
wait_for 200 canvas_window || { echo "FAIL: no logging canvas"; exit 1; }
# Right of and below Sorami's window; the drawing lands with its origin under the pointer as it
# was when the draw-out key (Pause) went down, so the pointer is put where the box falls inside
# the canvas.
xdotool windowmove --sync "$canvas" 1150 600
xdotool windowactivate --sync "$canvas"
sleep 0.5
read -r canvas_x canvas_y <<<"$(xdotool getwindowgeometry --shell "$canvas" | sed -n 's/^[XY]=//p' | xargs)"
pointer=($((canvas_x + 20 - box[0])) $((canvas_y + 20 - box[1])))
xdotool mousemove --sync "${pointer[@]}"
sleep 0.3
: >"$run/work/canvas.log"
hold_key Pause
shrunk() { [[ $(xdotool getwindowgeometry --shell "$window" | sed -n 's/^WIDTH=//p') -le 120 ]]; }
restored() { ! shrunk; }
wait_for 50 shrunk || { echo "FAIL: the replay did not start"; exit 1; }
wait_for 300 restored || { echo "FAIL: the replay did not end"; exit 1; }
sleep 0.3
shot replayed
python3 e2e/win32/replay_log.py "$run/work/box.dat" "${pointer[@]}" "$run/work/canvas.log" || exit 1

step "the replay reads its fidelity back"
# The canvas inks what it receives; the replay reads the screen back through BitBlt and says
# in the title and in log.txt how much of the drawing the target shows.
finished() { title=$(xdotool getwindowname "$window"); [[ $title == *描き出し完了* ]]; }
# The replays' figures in log.txt, one a line, when there are as many as asked for and each is
# at least 99.5 %.
fidelities() { grep -o '描き出し完了　[0-9.]*%' "$run/work/log.txt" 2>/dev/null; }
logged_fidelities() {
  local count=$1 figures
  figures=$(fidelities | grep -o '[0-9.]*%' | tr -d %)
  [[ $(wc -l <<<"$figures") -eq $count ]] &&
    awk '$1 < 99.5 { low = 1 } END { exit low }' <<<"$figures"
}
wait_for 50 finished || { echo "FAIL: the title says no end of the replay: $title"; exit 1; }
fidelity=$(grep -o '描き出し完了　[0-9.]*%[^ ]*' <<<"$title" || true)
percent=$(grep -o '[0-9.]*%' <<<"$fidelity" | tr -d %)
if [[ -z $percent ]] || ! awk -v p="$percent" 'BEGIN { exit !(p >= 99.5) }'; then
  echo "FAIL: the title says $title"
  exit 1
fi
wait_for 20 logged_fidelities 1 || { echo "FAIL: log.txt says $(fidelities)"; exit 1; }
echo "ok ($fidelity)"

step "--trigger drawout replays"
# Elsewhere on the canvas, so that the read-back sees the new lines; the log from here on. A
# draw-out within 4 s of the last one's end is refused.
pointer=($((canvas_x + 220 - box[0])) $((canvas_y + 20 - box[1])))
xdotool mousemove --sync "${pointer[@]}"
sleep 4
logged=$(stat -c %s "$run/work/canvas.log")
(cd "$run/work" && wine "$exe" --trigger drawout) >"$run/trigger.log" 2>&1 ||
  { echo "FAIL: sorami.exe --trigger drawout: $(cat "$run/trigger.log")"; exit 1; }
wait_for 50 shrunk || { echo "FAIL: the trigger started no replay"; exit 1; }
wait_for 300 restored || { echo "FAIL: the replay did not end"; exit 1; }
wait_for 50 finished || { echo "FAIL: the title says no end of the replay: $title"; exit 1; }
tail -c +$((logged + 1)) "$run/work/canvas.log" >"$run/triggered.log"
python3 e2e/win32/replay_log.py "$run/work/box.dat" "${pointer[@]}" "$run/triggered.log" || exit 1
wait_for 20 logged_fidelities 2 || { echo "FAIL: log.txt says $(fidelities)"; exit 1; }
echo "  $(fidelities | tail -1)"

step "an SVG imported as the Linux build does"
# Lines, a polygon, a plain rectangle and Bezier curves: arithmetic the same on both
# builds (no sine or cosine from two different C libraries).
cat >"$run/work/shapes.svg" <<'SVG'
<svg xmlns="http://www.w3.org/2000/svg" width="512" height="300" viewBox="0 0 512 300">
  <g transform="translate(10 20)"><line x1="0" y1="0" x2="200" y2="120"/>
    <polygon points="250,10 400,40 300,200"/><rect x="20" y="150" width="120" height="90"/></g>
  <path d="M 300 250 C 350 150 450 350 500 250 Q 480 100 420 90"/>
</svg>
SVG
"$linux_bin" --convert "$run/work/shapes.svg" "$run/linux_shapes.srm" --canvas 1024x600 \
  >"$run/linux_shapes.log" 2>&1 || { echo "FAIL: the Linux build: $(cat "$run/linux_shapes.log")"; exit 1; }
xdotool windowactivate --sync "$window"
sleep 0.3
# Opens the picture through the File menu's item reached with that many Down keys, replaces the
# layer's points when asked, and saves the drawing under the name given.
question() { xdotool search --name '^注意$' >/dev/null 2>&1; }
trace_dialog() { xdotool search --name '^画像から線画を作る$' >/dev/null 2>&1; }
# The trace's own dialog comes before the question: its preview is taken as a screenshot,
# and OK traces with the values it opened with (automatic, 0.5 px), as the command line does.
accept_trace_dialog() {
  wait_for 100 trace_dialog || { echo "FAIL: no trace dialog"; exit 1; }
  sleep 2
  import -window root "$run/trace_dialog.png" 2>/dev/null || true
  xdotool key Return
  wait_for 100 eval '! trace_dialog' || { echo "FAIL: the trace dialog stays open"; exit 1; }
}
load_picture_and_save() {
  local downs=$1 picture=$2 saved=$3
  xdotool key alt+f
  sleep 0.5
  # shellcheck disable=SC2046
  xdotool key $(printf 'Down %.0s' $(seq "$downs")) Return
  wait_for 100 save_dialog || { echo "FAIL: no open dialog"; exit 1; }
  sleep 0.5
  xdotool type --delay 20 "$(work_path "$picture")"
  xdotool key Return
  [[ $picture == *.svg* ]] || accept_trace_dialog
  # The layer holds points already: replace them.
  wait_for 100 question || { echo "FAIL: no question whether to add or replace"; exit 1; }
  sleep 0.3
  xdotool key n
  wait_for 50 eval '! question' || { echo "FAIL: the question stays open"; exit 1; }
  sleep 0.3
  xdotool key alt+f
  sleep 0.5
  xdotool key Down Down Return
  wait_for 100 save_dialog || { echo "FAIL: no save dialog"; exit 1; }
  sleep 0.5
  xdotool type --delay 20 "$(work_path "$saved")"
  xdotool key Return
  wait_for 100 test -s "$run/work/$saved" || { echo "FAIL: $saved was not written"; exit 1; }
  wait_for 100 eval '! save_dialog' || { echo "FAIL: the save dialog stays open"; exit 1; }
}
# File menu, the ninth item past the separators: "SVGを読み込む".
load_picture_and_save 8 shapes.svg shapes.srm
if ! cmp "$run/work/shapes.srm" "$run/linux_shapes.srm"; then
  echo "FAIL: shapes.srm differs from the Linux build's"
  exit 1
fi
echo "ok ($(stat -c %s "$run/work/shapes.srm") bytes)"

# The same pixels traced: the same points, give or take a pixel where two C libraries round
# a square root differently.
same_points() {
  python3 - "$1" "$2" <<'PY'
import struct, sys
def points(path):
    blob = open(path, "rb").read()
    (n,) = struct.unpack_from("<i", blob, 4)
    return [struct.unpack_from("<B3xii", blob, 8 + 12 * i) for i in range(n)]
win, lin = points(sys.argv[1]), points(sys.argv[2])
far = [(a, b) for a, b in zip(win, lin) if a[0] != b[0] or abs(a[1] - b[1]) > 1 or abs(a[2] - b[2]) > 1]
if len(win) != len(lin) or far:
    print(f"FAIL: {sys.argv[1]}: {len(win)} points against the Linux build's {len(lin)}, apart: {far[:3]}")
    sys.exit(1)
PY
}

step "an image traced as the Linux build does"
# The shapes stroked 3 px wide and rendered by rsvg-convert, traced through WIC's decoder.
sed 's|<svg |<svg fill="none" stroke="black" stroke-width="3" |' "$run/work/shapes.svg" \
  >"$run/stroked.svg"
rsvg-convert -b white -o "$run/work/shapes.png" "$run/stroked.svg"
"$linux_bin" --trace "$run/work/shapes.png" "$run/linux_traced.srm" --canvas 1024x600 \
  >"$run/linux_traced.log" 2>&1 || { echo "FAIL: the Linux build: $(cat "$run/linux_traced.log")"; exit 1; }
xdotool windowactivate --sync "$window"
sleep 0.3
# File menu, "画像から線画を作る".
load_picture_and_save 7 shapes.png traced.srm
same_points "$run/work/traced.srm" "$run/linux_traced.srm" || exit 1
echo "ok ($(( ($(stat -c %s "$run/work/traced.srm") - 8) / 12 )) points)"

step "a PNG exported through WIC"
# File menu, "PNGで書き出す".
xdotool key alt+f
sleep 0.5
xdotool key Down Down Down Down Down Down Down Down Down Down Return
wait_for 100 save_dialog || { echo "FAIL: no save dialog"; exit 1; }
sleep 0.5
xdotool type --delay 20 "$(work_path traced.png)"
xdotool key Return
wait_for 100 test -s "$run/work/traced.png" || { echo "FAIL: traced.png was not written"; exit 1; }
size=$(identify -format '%m %wx%h' "$run/work/traced.png")
[[ $size == "PNG 1024x600" ]] || { echo "FAIL: traced.png is $size"; exit 1; }
echo "ok ($size)"

step "sorami-cli.exe converts as Linux does"
(cd "$run/work" && wine "$cli_exe" --convert shapes.svg cli.srm --canvas 1024x600) \
  >"$run/cli.log" 2>&1 || { echo "FAIL: $(cat "$run/cli.log")"; exit 1; }
cmp "$run/work/cli.srm" "$run/linux_shapes.srm" || { echo "FAIL: cli.srm differs"; exit 1; }
if (cd "$run/work" && wine "$cli_exe" --convert missing.svg none.srm) >"$run/cli_fail.log" 2>&1 ||
  [[ -e $run/work/none.srm ]] || ! grep -q "missing.svg" "$run/cli_fail.log"; then
  echo "FAIL: a missing input: $(cat "$run/cli_fail.log")"
  exit 1
fi
echo "ok"

step "sorami-cli.exe opens .svgz"
# Compressed as editors save it, and one that inflates past what a document may hold.
gzip -c "$run/work/shapes.svg" >"$run/work/shapes.svgz"
(cat "$run/work/shapes.svg"; head -c 70000000 /dev/zero | tr '\0' ' ') | gzip -c >"$run/work/bomb.svgz"
(cd "$run/work" && wine "$cli_exe" --convert shapes.svgz svgz.srm --canvas 1024x600) \
  >"$run/svgz.log" 2>&1 || { echo "FAIL: $(cat "$run/svgz.log")"; exit 1; }
cmp "$run/work/svgz.srm" "$run/linux_shapes.srm" || { echo "FAIL: svgz.srm differs"; exit 1; }
if (cd "$run/work" && wine "$cli_exe" --convert bomb.svgz bomb.srm) >"$run/bomb.log" 2>&1 ||
  [[ -e $run/work/bomb.srm ]]; then
  echo "FAIL: the inflating document was read: $(cat "$run/bomb.log")"
  exit 1
fi
echo "ok ($(stat -c %s "$run/work/shapes.svgz") bytes; $(stat -c %s "$run/work/bomb.svgz") refused)"

step "photographs traced upright"
# A line drawing shot as a camera stores it: the pixels as the sensor saw them and the EXIF
# orientation that turns them upright, for each of the eight (little- and big-endian EXIF, as
# phones of both kinds write it, after the make and model), traced by sorami-cli.exe and by
# the Linux build, whose reader turns photographs too.
cat >"$run/sketch.svg" <<'SVG'
<svg xmlns="http://www.w3.org/2000/svg" width="360" height="240" fill="none" stroke="black"
  stroke-width="4"><path d="M 40 200 L 40 40 L 200 40 M 40 110 L 150 110"/>
  <path d="M 240 200 L 320 60"/></svg>
SVG
rsvg-convert -b white -o "$run/sketch.png" "$run/sketch.svg"
stored=("" -flop "-rotate 180" -flip -transpose "-rotate 270" -transverse "-rotate 90")
for orientation in 1 2 3 4 5 6 7 8; do
  photo=$run/work/photo$orientation.jpg
  # shellcheck disable=SC2086
  convert "$run/sketch.png" ${stored[orientation - 1]} -quality 92 "$photo"
  order=$([[ $((orientation % 2)) -eq 0 ]] && echo MM || echo II)
  exiftool -q -overwrite_original -ExifByteOrder=$order -Make=Phone -Model=Sketcher \
    -Orientation=$orientation -n "$photo"
  "$linux_bin" --trace "$photo" "$run/linux_photo$orientation.srm" --canvas 1024x600 \
    >"$run/linux_photo.log" 2>&1 || { echo "FAIL: the Linux build: $(cat "$run/linux_photo.log")"; exit 1; }
  (cd "$run/work" && wine "$cli_exe" --trace "photo$orientation.jpg" "photo$orientation.srm" \
    --canvas 1024x600) >"$run/photo.log" 2>&1 || { echo "FAIL: $(cat "$run/photo.log")"; exit 1; }
  same_points "$run/work/photo$orientation.srm" "$run/linux_photo$orientation.srm" || exit 1
done
echo "ok (8 orientations)"

echo "Windows smoke test passed in $((SECONDS - started)) s (screenshots in $run)."
