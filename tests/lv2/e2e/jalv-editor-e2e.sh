#!/usr/bin/env bash
# The editor end to end in a real LV2 host: jalv.gtk3 embeds it (through suil's X11-in-GTK3
# wrapper) under an Xvfb and a JACK server of the script's own, and a JACK probe of ours plays
# noise through the effect and measures what it does. At 96 PPI and again at 192 PPI:
#   start: no mix, no lag; the window shows what `stervane snapshot` draws;
#   then, once the editor draws its controls, a person's steps: a wheel notch up on the volume,
#   a drag of 10 pixels up on the phase, a click on RIGHT, each changing only that control on
#   the screen; the pointer off, the picture of the three settings; at 96 PPI, jalv's Presets
#   menu loading a preset whose inversion the editor once wrote itself, which the editor shows,
#   and Ctrl+Q over the editor ending jalv;
#   a second start with -c volume=128 shows that volume at once. Then on a desktop scaled by
#   Xft.dpi 144 and 192 the editor comes up at 1.5x and 2x, drawn as `stervane snapshot --scale`
#   draws it; and on a server of depth 16, 15, 30 or 8 it shows the same picture within the
#   visual's steps.
# STERVANE_E2E_DISPLAY (a display number) and STERVANE_E2E_JACK_SERVER name the servers to start
# instead of a free display and a server named after the script's pid.
# Every process is stopped by its pid, however the script ends.
#
# Usage: jalv-editor-e2e.sh DIST_DIR PROBE
set -Eeuo pipefail
dist=$1
probe=$2
here=$(cd "$(dirname "$0")" && pwd)
uri=urn:stervane:pelto-stervane
client=stervane-e2e

source "$here/jalv-e2e-lib.sh"

controls_drawn() {
  snapshot plain 96
  snapshot silent 96 --set volume=0
  ! cmp -s "$scratch/plain.rgb" "$scratch/silent.rgb"
}

# ---- one run at a PPI

run() {
  local ppi=$1
  scale=$((ppi / 96))
  export STERVANE_REGISTRY
  STERVANE_REGISTRY=$(settings "$ppi")
  echo "== $ppi PPI"
  start_host
  move_host
  ((width == 400 * scale && height == 110 * scale)) || fail "the panel is ${width}x$height"
  ((panel_x >= 200 && panel_y >= 200)) || fail "the panel is at $panel_x,$panel_y after moving jalv's window"
  measure
  expect_mix c0 1
  expect_mix c1 1
  expect_mix c2 0
  expect_mix c3 0
  expect_mix lag 0 0
  sleep 0.3
  screen start
  snapshot start-expected "$ppi"
  same start start-expected

  if ((!drawn)); then
    stop_host
    return
  fi

  # Each step: the pointer onto the control, the last control's hover light left to fade (it
  # goes within 96 frames), a picture; then the action, and only that control may change.
  approach 367 74 wheel-before
  xdotool click 4
  sleep 0.4
  measure
  expect_mix c0 1.178
  expect_mix c1 1.178
  screen wheel
  only_changed wheel-before wheel 338 45 58 58

  # A drag of 10 pixels up on the phase; the pointer comes back to where it was pressed.
  approach 173 46 drag-before
  read -r press_x press_y <<<"$(at 173 46)"
  xdotool mousedown 1
  sleep 0.1
  # One pixel at a time, each taken in by the host's idle calls (30 a second in jalv) before the
  # next, as a hand moves.
  for _ in $(seq $((10 * scale))); do
    xdotool mousemove_relative -- 0 -1
    sleep 0.05
  done
  xdotool mouseup 1
  sleep 0.4
  measure
  expect_mix lag 17 0
  eval "$(xdotool getmouselocation --shell)"
  ((X == press_x && Y == press_y)) || fail "the pointer is at $X,$Y after the drag, not $press_x,$press_y"
  screen drag
  # The phase knob's drawn extent: its pause dot reaches 6 pixels beyond its 62 x 62 bounds.
  only_changed drag-before drag 136 9 74 74

  # RIGHT of the inversion lamps.
  approach 237 57 right-before
  xdotool click 1
  sleep 0.6
  measure
  expect_mix c1 -1.178
  expect_mix c3 0
  screen right
  only_changed right-before right 216 17 54 48

  xdotool mousemove 0 0
  sleep 2
  screen settled
  snapshot settled-expected "$ppi" --set volume=272 --set phase=40 --set inversion=2
  same settled settled-expected
  if ((ppi == 96)); then
    preset_step
    host_key_step
  fi
  stop_host

  # Values the host sets before the editor appears are there at once.
  start_host -c volume=128
  move_host
  sleep 0.1
  screen preset
  snapshot preset-expected "$ppi" --set volume=128
  same preset preset-expected
  stop_host
}

# ---- a preset that brings back a value the editor wrote earlier

# LEFT, then NONE from the editor; a second later jalv's Presets menu loads "Left polarity fix",
# whose LEFT the editor once wrote itself. jalv does not echo the editor's writes, so that LEFT
# is the host's own change: the editor must show it, as the effect plays it. jalv lists the
# presets in an order of its own that changes from run to run, so the step walks the menu's
# rows until the effect plays the preset, writing LEFT and NONE again before each row.
preset_step() {
  local row
  read -r host_x host_y <<<"$(xwininfo -id "$host_window" | awk '/Absolute upper-left/ {printf "%s ", $4}')"
  for row in $(seq 0 $(($("$dist/bin/stervane" presets | wc -l) - 1))); do
    xdotool mousemove $(at 237 41) click 1
    sleep 0.4
    xdotool mousemove $(at 237 24) click 1
    sleep 1
    xdotool mousemove $((host_x + 70)) $((host_y + 12)) click 1
    sleep 0.5
    # Save and Delete come first, then the presets.
    for _ in $(seq $((row + 3))); do
      xdotool key Down
      sleep 0.05
    done
    xdotool key Return
    xdotool mousemove 0 0
    sleep 2
    measure
    python3 -c "import sys; sys.exit(0 if abs($(mix_of c0) + 1) < 0.01 else 1)" && break
  done
  expect_mix c0 -1
  expect_mix c1 1
  screen preset-loaded
  snapshot preset-loaded-expected 96 --preset left-polarity-fix
  same preset-loaded preset-loaded-expected
}

# A key the editor does not use, typed with the pointer over it after clicks on it, is the
# host's: jalv's Ctrl+Q ends jalv.
host_key_step() {
  xdotool mousemove $(at 300 60) key ctrl+q
  for _ in $(seq 150); do
    kill -0 "$jalv_pid" 2>/dev/null || return 0
    sleep 0.02
  done
  fail "Ctrl+Q with the pointer over the editor did not reach jalv"
}

# ---- the desktop's density (Xft.dpi, as desktops set it when a person scales them)

# run_desktop_density DPI SCALE: no "Main PPI" in the settings, so the editor follows the screen,
# whose density becomes known only when the editor connects to the display.
run_desktop_density() {
  local dpi=$1 zoom=$2 want_width want_height
  want_width=$(python3 -c "print(round(400 * $zoom))")
  want_height=$(python3 -c "print(round(110 * $zoom))")
  echo "== Xft.dpi $dpi"
  echo "Xft.dpi: $dpi" | xrdb -merge
  STERVANE_REGISTRY=$(settings 0)
  start_host
  for _ in $(seq 250); do
    read_panel_place
    ((width == want_width && height == want_height)) && break
    sleep 0.02
  done
  ((width == want_width && height == want_height)) || fail "at Xft.dpi $dpi the panel is ${width}x$height"
  sleep 0.5
  screen "desktop-$dpi"
  "$dist/bin/stervane" snapshot "$scratch/desktop-$dpi-expected.png" --scale "$zoom" >/dev/null
  raw "$scratch/desktop-$dpi-expected.png"
  same "desktop-$dpi" "desktop-$dpi-expected"
  stop_host
  echo "Xft.dpi: 96" | xrdb -merge
}

# ---- another screen depth (old thin clients, some remote desktops)

# run_screen_depth DEPTH LIMIT: on a server of that depth the editor shows what `stervane
# snapshot` draws, every channel within LIMIT (the visual's steps).
run_screen_depth() {
  local depth=$1 limit=$2 main_display=$DISPLAY
  echo "== depth $depth"
  Xvfb -displayfd 4 -screen 0 "1280x1024x$depth" -nolisten tcp -noreset 4>"$scratch/display-$depth" \
    >"$scratch/xvfb-$depth.log" 2>&1 &
  depth_xvfb_pid=$!
  for _ in $(seq 100); do [[ -s $scratch/display-$depth ]] && break; sleep 0.05; done
  [[ -s $scratch/display-$depth ]] || fail "Xvfb at depth $depth did not start"
  export DISPLAY=:$(head -n1 "$scratch/display-$depth")
  STERVANE_REGISTRY=$(settings 96)
  start_host
  for _ in $(seq 250); do
    read_panel_place
    ((width == 400 && height == 110)) && break
    sleep 0.02
  done
  ((width == 400 && height == 110)) || fail "at depth $depth the panel is ${width}x$height"
  sleep 0.5
  screen "depth-$depth"
  snapshot "depth-$depth-expected" 96
  python3 "$here/compare-pictures.py" within "$scratch/depth-$depth.rgb" "$scratch/depth-$depth-expected.rgb" \
    "$width" "$height" "$limit" || fail "at depth $depth the screen is not what stervane snapshot draws"
  stop_host
  stop "$depth_xvfb_pid"
  depth_xvfb_pid=""
  export DISPLAY=$main_display
}

drawn=0
if controls_drawn; then
  drawn=1
else
  echo "The editor draws no controls yet: the steps that use them (wheel, drag, RIGHT, -c) are skipped"
fi
started=$SECONDS
run 96
run 192
run_desktop_density 144 1.5
run_desktop_density 192 2
# A channel of 5 bits read back to 8 is within 5 of what was drawn, of 10 bits within 1; an 8-bit
# screen shows a colour cube of five levels beside the cells the server holds, within 32.
run_screen_depth 16 5
run_screen_depth 15 5
run_screen_depth 30 1
run_screen_depth 8 32
echo "jalv showed the editor and the effect followed it ($((SECONDS - started)) s)"
