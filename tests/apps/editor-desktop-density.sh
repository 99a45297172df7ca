#!/usr/bin/env bash
# `stervane editor` on a desktop a person scaled (Xft.dpi 144 and 192, as desktops set it), under
# an Xvfb of the script's own: the window comes up at 1.5x and 2x, showing what
# `stervane snapshot --scale` draws, and Escape ends it with the settings line.
# Every process is stopped by its pid, however the script ends.
#
# Usage: editor-desktop-density.sh DIST_DIR
set -Eeuo pipefail
dist=$1
compare=$(cd "$(dirname "$0")/../lv2/e2e" && pwd)/compare-pictures.py

for needed in Xvfb xrdb xdotool xwininfo import convert python3; do
  if ! command -v "$needed" >/dev/null; then
    echo "$needed is not installed (scripts/install-deps.sh installs it)"
    exit 77
  fi
done

scratch=$(mktemp -d)
xvfb_pid="" editor_pid=""
stop() {
  [[ -n $1 ]] || return 0
  kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}
cleanup() {
  stop "$editor_pid"
  stop "$xvfb_pid"
  rm -rf "$scratch"
}
trap cleanup EXIT
trap 'echo "FAILED: line $LINENO: $BASH_COMMAND"' ERR
fail() {
  echo "FAILED: $*"
  [[ -s $scratch/editor.log ]] && { echo "--- stervane editor:"; cat "$scratch/editor.log"; }
  exit 1
}

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$scratch/display" >"$scratch/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s $scratch/display ]] && break; sleep 0.05; done
[[ -s $scratch/display ]] || fail "Xvfb did not start"
export DISPLAY=:$(head -n1 "$scratch/display")
# A store without "Main PPI": the editor follows the screen.
export STERVANE_REGISTRY=$scratch/settings.reg
printf 'REGEDIT4\n' >"$STERVANE_REGISTRY"

# run DPI ZOOM
run() {
  local dpi=$1 zoom=$2 want_width want_height window="" info width=0 height=0
  want_width=$(python3 -c "print(round(400 * $zoom))")
  want_height=$(python3 -c "print(round(110 * $zoom))")
  echo "== Xft.dpi $dpi"
  echo "Xft.dpi: $dpi" | xrdb -merge
  "$dist/bin/stervane" editor </dev/null >"$scratch/editor.log" 2>&1 &
  editor_pid=$!
  for _ in $(seq 250); do
    window=$(xdotool search --name '^Stervane' 2>/dev/null | head -n1 || true)
    if [[ -n $window ]]; then
      info=$(xwininfo -id "$window")
      width=$(awk '/Width:/ {print $2}' <<<"$info")
      height=$(awk '/Height:/ {print $2}' <<<"$info")
      ((width == want_width && height == want_height)) && break
    fi
    kill -0 "$editor_pid" 2>/dev/null || fail "stervane editor ended early"
    sleep 0.02
  done
  ((width == want_width && height == want_height)) || fail "at Xft.dpi $dpi the window is ${width}x$height"
  sleep 0.5
  import -window "$window" "$scratch/shown.png"
  convert "$scratch/shown.png" -depth 8 "rgb:$scratch/shown.rgb"
  "$dist/bin/stervane" snapshot "$scratch/expected.png" --scale "$zoom" >/dev/null
  convert "$scratch/expected.png" -depth 8 "rgb:$scratch/expected.rgb"
  python3 "$compare" same "$scratch/shown.rgb" "$scratch/expected.rgb" "$width" "$height" ||
    fail "at Xft.dpi $dpi the window is not what stervane snapshot --scale $zoom draws"
  xdotool windowfocus "$window" key Escape
  wait "$editor_pid" || fail "stervane editor ended with an error"
  editor_pid=""
  grep -q '^pan ' "$scratch/editor.log" || fail "no settings line"
}

run 144 1.5
run 192 2
echo "stervane editor follows the desktop's density"
